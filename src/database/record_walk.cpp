/*
 * Walks the records for a pass: either the whole table from its first record, or only the record
 * it stands on. After each step it keeps a bookmark so that resume() can go back to that record.
 * start() comes first, and finish() puts back any range that start() lifted.
 */
#include "database/record_walk.h"

#include "store/store_error.h"

#include <QCoreApplication>

namespace numora::database {

void RecordWalk::start()
{
    if (oneRecord_) {
        ended_ = table_.recNo() == 0; // a table standing on no record prints none
    } else {
        // This is set before the callback runs, so finish() still restores the range when lifting
        // it throws part-way.
        rangeLifted_ = true;
        if (liftRange_)
            liftRange_();
        table_.first();
        ended_ = table_.eof();
    }
    keepPlace();
}

void RecordWalk::finish()
{
    if (rangeLifted_ && restoreRange_)
        restoreRange_();
    rangeLifted_ = false;
}

void RecordWalk::next()
{
    if (oneRecord_) {
        ended_ = true;
    } else {
        table_.next();
        ended_ = table_.eof();
        keepPlace();
    }
}

void RecordWalk::keepPlace() { place_ = ended_ ? store::Bookmark{} : table_.bookmark(); }

void RecordWalk::resume()
{
    // An ended walk, or a table still on its record, needs no move.
    if (ended_ || table_.recNo() == place_.recno)
        return;
    if (!table_.gotoBookmark(place_))
        throw store::DatabaseError(QCoreApplication::translate(
            "RecordWalk", "Record %1, which was being %2, is no longer there: another "
                          "user has deleted it or changed it.")
                                       .arg(place_.recno)
                                       .arg(activity_));
}

} // namespace numora::database
