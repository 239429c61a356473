/*
 * Implements the record walk a print job uses. start() positions it, next() advances it, and
 * keepPlace() bookmarks the current record. resume() goes back to that bookmark before each page's
 * body. start() must come before the other calls, and finish() undoes the range lift that start()
 * made.
 */
#include "reports/report_records.h"

#include "store/store_error.h"

#include <QCoreApplication>

namespace numora::reports {

void ReportRecords::start()
{
    if (oneRecord_) {
        // In one-record mode the walk is just the current record, and next() then ends it.
        ended_ = table_.recNo() == 0; // a table standing on no record prints none
    } else {
        // The flag is set even when no hook was given, so finish() knows a restore is due.
        rangeLifted_ = true;
        if (liftRange_)
            liftRange_();
        table_.first();
        ended_ = table_.eof();
    }
    keepPlace();
}

void ReportRecords::finish()
{
    if (rangeLifted_ && restoreRange_)
        restoreRange_();
    rangeLifted_ = false;
}

void ReportRecords::next()
{
    if (oneRecord_) {
        ended_ = true;
    } else {
        table_.next();
        ended_ = table_.eof();
        keepPlace();
    }
}

void ReportRecords::keepPlace() { place_ = ended_ ? store::Bookmark{} : table_.bookmark(); }

void ReportRecords::resume()
{
    // No move is needed once the walk has ended or when the table already stands on the bookmarked
    // record. If the jump fails, the job stops with a DatabaseError rather than printing some
    // other record.
    if (ended_ || table_.recNo() == place_.recno)
        return;
    if (!table_.gotoBookmark(place_))
        throw store::DatabaseError(QCoreApplication::translate(
            "ReportRecords", "Record %1, which was being printed, is no longer there: another "
                             "user has deleted it or changed it.")
                                       .arg(place_.recno));
}

} // namespace numora::reports
