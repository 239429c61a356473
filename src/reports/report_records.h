#pragma once
// The records a print job walks: the whole table from its first record in its order and
// range, or, in one-record mode, only the record the table stands on.
//
// The table is usually the record list's own handle, and between pages the printout lets
// the window system in: a list that pages or resizes then moves the handle. The walk
// keeps where it stands and goes back there before each page (resume), so no record is
// skipped or printed twice.

#include "store/table.h"

namespace numora::reports {

class ReportRecords {
public:
    ReportRecords(store::Table &table, bool oneRecord) : table_(table), oneRecord_(oneRecord) {}

    bool oneRecord() const { return oneRecord_; }
    // To the first record; in one-record mode the table stays where it stands.
    void start();
    bool atEnd() const { return ended_; }
    void next();
    // Back to the record the walk stands on, if something else moved the table. Throws
    // DatabaseError when that record is gone (another user deleted it, or changed it out
    // of the range), since the walk cannot tell where it would go on.
    void resume();

private:
    void keepPlace();

    store::Table &table_;
    bool oneRecord_;
    bool ended_ = false;
    store::Bookmark place_;
};

} // namespace numora::reports
