#pragma once
// The report printer (TReportForm without its window): lays the records of a table out on
// pages by a report definition, in rows (a block of labelled lines per record) or in
// columns (a table row per record, with headings, grid and totals), through the page
// writer's events. The status window and the numora-report tool run it; so will the
// report dialog's Print and Preview.

#include "print/page_writer.h"
#include "reports/report_definition.h"
#include "settings/date_formats.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace numora::store {
class Table;
}

namespace numora::reports {

// What the report dialog fills in before a job starts.
struct ReportJob {
    ReportDefinition definition; // a copy: fitting columns narrows and drops entries of it
    bool oneRecord = false;      // print only the record the table stands on
};

// Where the records and their texts come from; all must outlive the printer.
struct ReportSources {
    // The record list's table in its order and range, or the form's table standing on
    // the record to print (one-record mode).
    store::Table &table;
    QStringList fieldNames; // labels.dat: the name of field i + 1 (column i + 2) at index i
    // The date order of a date column (its date field's code in date.dat).
    std::function<settings::DateFormat(int column)> dateFormatOf;
    QChar dateSeparator = u'/';
    QChar decimalSeparator = u'.';
    QChar thousandsSeparator = u',';
    QString today; // the header and footer date, already formatted
    // Around an all-records job: lift the letter tab's range, and put it back. Never
    // called in one-record mode.
    std::function<void()> printStart;
    std::function<void()> printEnd;
};

class ReportPrinter {
public:
    ReportPrinter(ReportJob job, ReportSources sources);
    ~ReportPrinter();

    // The page setup of the job: paper, orientation and margins in inches.
    print::PageSetup pageSetup() const;
    // Lays out the whole job through `writer` (made on pageSetup()).
    print::PrintResult print(print::PageWriter &writer, const print::RunControl &control = {});

private:
    struct Job;
    std::unique_ptr<Job> job_;
};

} // namespace numora::reports
