#pragma once
// The record marks of a user who may not change the shared record table (an account
// that may only read the public database, a folder he may not write). His filter pass
// or non-stop search keeps its verdicts here, for this run, instead of in the records
// every user reads; his filtered list is made from them. Until his first pass, and for
// a record his pass did not see, the record's own mark holds.

#include "store/record_buffer.h"

#include <QtGlobal>
#include <vector>

namespace numora::database {

class MemoryMarks {
public:
    // A pass begins: what an earlier one kept is dropped.
    void begin()
    {
        marks_.clear();
        active_ = true;
    }
    void set(quint32 recno, bool marked);
    // The database closed: the records' own marks hold again.
    void clear()
    {
        marks_.clear();
        active_ = false;
    }
    bool active() const { return active_; }
    // '2' (passes) or '0' (fails) as a pass of this run judged the record, else the
    // first byte of its own mark.
    char markOf(quint32 recno, const store::RecordBuffer &record) const;

private:
    std::vector<char> marks_; // by record number; 0 where no pass of this run judged it
    bool active_ = false;
};

} // namespace numora::database
