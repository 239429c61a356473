#include "reports/report_records.h"

#include "store/table.h"

namespace numora::reports {

void ReportRecords::start()
{
    if (oneRecord_)
        oneRecordDone_ = table_.recNo() == 0; // a table standing on no record prints none
    else
        table_.first();
}

bool ReportRecords::atEnd() const { return oneRecord_ ? oneRecordDone_ : table_.eof(); }

void ReportRecords::next()
{
    if (oneRecord_)
        oneRecordDone_ = true;
    else
        table_.next();
}

} // namespace numora::reports
