#pragma once
// The records a pass over the record list walks (a print job, an export): the whole
// table from its first record in its order and range, or, in one-record mode, only the
// record the table stands on.
//
// The table is usually the record list's own handle, and the pass lets the window system
// in now and then: a list that pages or resizes then moves the handle. The walk keeps
// where it stands and goes back there (resume), so no record is skipped or written twice.

#include "store/table.h"

#include <QString>

#include <functional>

namespace numora::database {

class RecordWalk {
public:
    // `liftRange` and `restoreRange` run around an all-records walk (the letter tab's
    // range lifted, then put back); one-record mode calls neither.
    RecordWalk(store::Table &table, bool oneRecord, std::function<void()> liftRange = {},
               std::function<void()> restoreRange = {})
        : table_(table), oneRecord_(oneRecord), liftRange_(std::move(liftRange)),
          restoreRange_(std::move(restoreRange))
    {}

    // What the pass does with the records, for the message of resume(): "printed".
    void setActivity(const QString &pastParticiple) { activity_ = pastParticiple; }

    bool oneRecord() const { return oneRecord_; }
    // Lifts the range, then to the first record; in one-record mode the table stays
    // where it stands.
    void start();
    // Puts a lifted range back. Runs on every path once start() began, even when lifting
    // the range failed half-way, since the range may already be gone.
    void finish();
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
    std::function<void()> liftRange_;
    std::function<void()> restoreRange_;
    bool rangeLifted_ = false;
    bool ended_ = false;
    store::Bookmark place_;
    QString activity_ = QStringLiteral("printed");
};

} // namespace numora::database
