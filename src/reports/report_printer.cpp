/*
 * Runs one report job. ReportPrinter keeps the job, its sources and the settings read from the
 * definition. print() builds the entries, fits them to the page width for the column layout, and
 * sets up the record walk, value formatting and totals. It then hands the page writer a set of
 * events: beforePrint starts the walk, header, body and footer run for each page, and afterPrint
 * ends the job. Every per-run object lives on print()'s stack, and the lambdas capture them by
 * reference only for the duration of writer.run.
 */
#include "reports/report_printer.h"

#include "reports/column_fitting.h"
#include "reports/columns_layout.h"
#include "reports/print_run.h"
#include "reports/report_context.h"
#include "reports/report_page_frame.h"
#include "reports/rows_layout.h"
#include "store/table.h"

#include <variant>

namespace numora::reports {

struct ReportPrinter::Job {
    ReportJob job;
    ReportSources sources;
    ReportSettings settings;
};

ReportPrinter::ReportPrinter(ReportJob job, ReportSources sources)
    : job_(std::make_unique<Job>(Job{std::move(job), std::move(sources), {}}))
{
    // The settings are read once, here, so pageSetup() can answer before print() is ever called.
    job_->settings = ReportSettings::of(job_->job.definition);
}

ReportPrinter::~ReportPrinter() = default;

print::PageSetup ReportPrinter::pageSetup() const { return job_->settings.page; }

print::PrintResult ReportPrinter::print(print::PageWriter &writer, const print::RunControl &control)
{
    const ReportSettings &settings = job_->settings;
    ReportSources &sources = job_->sources;
    store::Table &table = sources.table;

    ReportEntries entries = reportEntries(job_->job.definition, settings.inchesPerUnit,
                                          sources.fieldNames, table.fields());
    if (settings.layout == ReportLayout::Columns)
        fitColumns(entries, writer.pageWidth() - writer.margins().left - writer.margins().right);

    ReportRecords records(table, job_->job.oneRecord, sources.printStart, sources.printEnd);
    const ValueText values(table, {.dateFormatOf = sources.dateFormatOf,
                                   .dateSeparator = sources.dateSeparator,
                                   .decimalSeparator = sources.decimalSeparator,
                                   .thousandsSeparator = sources.thousandsSeparator});
    ReportTotals totals(entries, values);
    // clear() sizes the sums to the entries as they are after fitting, so it must come after
    // fitColumns.
    totals.clear();
    const ReportContext context{writer, table, settings, entries, records, values, totals};
    const ReportPageFrame frame(context, sources.today);
    // The layout is chosen once per run; std::visit later calls body() on whichever layout the
    // variant holds.
    std::variant<RowsLayout, ColumnsLayout> layout =
        settings.layout == ReportLayout::Rows
            ? std::variant<RowsLayout, ColumnsLayout>(RowsLayout(context))
            : std::variant<RowsLayout, ColumnsLayout>(ColumnsLayout(context));

    print::PageEvents events;
    events.beforePrint = [&] {
        writer.setStatusFormat(QString::fromLatin1(kPrintStatusFormat));
        writer.setStatusLine(0, QString());
        writer.setStatusLine(1, QString());
        records.start();
    };
    events.header = [&] { frame.header(); };
    events.footer = [&] { frame.footer(); };
    events.body = [&] {
        // Puts the table back on the record being printed before the layout reads it, in case the
        // table moved between pages.
        records.resume();
        return std::visit([](auto &body) { return body.body(); }, layout);
    };
    // afterPrint runs on every path, so the letter range lifted before the first page is
    // put back whether the job completes, is cancelled or fails.
    events.afterPrint = [&] { records.finish(); };
    return writer.run(events, control);
}

} // namespace numora::reports
