// Measures report printing on a generated collection: the columns report of a coin list
// (Description, Country, Catalog #, Cost, Market Value and the notes, filling a Letter
// sheet across, with grid, field names and totals in Arial 10) laid out alone with the
// pages dropped, into the preview's spool and into a PDF file; and the rows report of
// 10,000 records into a PDF file. Each run prints its pages, time, pages a second, the
// size of what it wrote and the peak memory the process reached during the run.
//
// Usage: report_bench [--records N] [--dir D] [--only layout|spool|pdf|rows]
//   Compare the peak memory of "--only pdf" at 10,000 and at 100,000 records.

#include "bench_support.h"
#include "print_destinations.h"
#include "report_bench_definition.h"
#include "print/page_writer.h"
#include "reports/report_printer.h"
#include "store/table.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>

#include <cstdio>
#include <fstream>
#include <string>

using namespace numora;
using bench::millisecondsOf;
using bench::require;

namespace {

constexpr quint32 kRowsRecords = 10000;

using bench::benchDefinition;
using bench::fieldNames;

// Linux keeps the peak resident size since the last reset of the counters.
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double peakMemoryMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

void runReport(const char *what, const settings::RunSettings &settings,
               reports::ReportLayout layout, const bench::PrintDestination &destination, const char *target)
{
    store::Table table;
    table.open({.folder = settings.folders.databaseFolder, .fileName = "data.dbf"});
    const reports::ReportSources sources{
        .table = table,
        .fieldNames = fieldNames(),
        .dateFormatOf = [](int) { return settings::DateFormat::MonthDayYear; },
        .dateSeparator = u'/',
        .decimalSeparator = u'.',
        .thousandsSeparator = u',',
        .today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat),
        .printStart = {},
        .printEnd = {},
    };
    reports::ReportPrinter printer({.definition = benchDefinition(layout), .oneRecord = false},
                                   sources);
    const std::unique_ptr<print::PrintSurface> surface = destination.make();
    print::PageWriter writer(*surface, printer.pageSetup());

    resetPeakMemory();
    print::PrintResult result;
    const double ms = millisecondsOf([&] { result = printer.print(writer); });
    require(result.outcome == print::PrintOutcome::Completed, "the report");
    std::printf(
        "%-28s %7d pages %9.1f ms %9.0f pages/s %8.1f MB written %7.1f MB peak   (target %s)\n",
        what, result.pages, ms, result.pages / (ms / 1000), destination.megabytes(), peakMemoryMb(),
        target);
}

int run(quint32 records, const QString &root, const QString &only)
{
    const auto wanted = [&](const char *name) {
        return only.isEmpty() || only == QLatin1String(name);
    };
    const bench::PrintDestinations destinations(QDir(root).filePath("report.pdf"));
    const bench::PrintDestination &dropped = destinations.dropped;
    const bench::PrintDestination &spooled = destinations.spooled;
    const bench::PrintDestination &pdf = destinations.pdf;

    if (wanted("layout") || wanted("spool") || wanted("pdf")) {
        const settings::RunSettings settings =
            bench::generatedCollection(QDir(root).filePath("columns"), records);
        const bool full = records >= 100000;
        if (wanted("layout"))
            runReport("columns, layout alone", settings, reports::ReportLayout::Columns, dropped,
                      full ? "< 3 s" : "< 3 s at 100,000");
        if (wanted("spool"))
            runReport("columns, to the spool", settings, reports::ReportLayout::Columns, spooled,
                      full ? "< 4 s" : "< 4 s at 100,000");
        if (wanted("pdf"))
            runReport("columns, to PDF", settings, reports::ReportLayout::Columns, pdf,
                      full ? "< 10 s, peak <= 50 MB above 10,000" : "< 10 s at 100,000");
    }
    if (wanted("rows")) {
        const settings::RunSettings settings =
            bench::generatedCollection(QDir(root).filePath("rows"), kRowsRecords);
        runReport("rows, 10,000 to PDF", settings, reports::ReportLayout::Rows, pdf, "< 3 s");
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts
    QString only;
    const QStringList args = QCoreApplication::arguments();
    const qsizetype onlyAt = args.indexOf("--only");
    if (onlyAt >= 0 && onlyAt + 1 < args.size())
        only = args[onlyAt + 1];
    try {
        return bench::runBench(
            args, [&](quint32 records, const QString &root) { return run(records, root, only); });
    } catch (const std::exception &error) {
        std::fprintf(stderr, "report_bench: %s\n", error.what());
        return 1;
    }
}
