#pragma once
// What a report prints around the body of every page: the date and page number line at
// the top or the bottom, and the title on the first or every page. The date is the
// caller's text of today, so the header never reads a process-wide date format.

#include "reports/report_context.h"

#include <QString>

namespace numora::reports {

class ReportPageFrame {
public:
    ReportPageFrame(const ReportContext &context, QString today)
        : context_(context), today_(std::move(today))
    {}

    void header() const;
    void footer() const;

private:
    void useSmallFont() const;
    QString dateText() const;
    QString pageText() const;

    const ReportContext &context_;
    QString today_;
};

} // namespace numora::reports
