// Measures label printing on a generated collection: a 30-up stock sheet (AV 30_160 of
// the shipped av_na.ini) with a header line and three fields a label (Description,
// Country, Cost), laid out alone with the pages dropped, into the preview's spool and
// into a PDF file. Each run prints its sheets, time, sheets a second and the size of what
// it wrote.
//
// Usage: label_bench [--records N] [--dir D]   (10,000 records unless given)

#include "bench_support.h"
#include "print_destinations.h"
#include "print/page_writer.h"
#include "reports/label_printer.h"
#include "reports/label_stock.h"
#include "store/table.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

using namespace numora;
using bench::millisecondsOf;
using bench::require;

namespace {

constexpr quint32 kDefaultRecords = 10000;
constexpr char kSheet[] = "AV 30_160";
// Field indexes (field number - 1) of Description, Country and Cost.
constexpr int kFields[] = {0, 1, 7};

reports::LabelDefinition benchDefinition()
{
    const std::optional<reports::LabelStockFile> stock =
        reports::LabelStockFile::read(reports::stockFilePath(reports::LabelType::AveryNorthAmerica,
                                                             QStringLiteral(STOCK_FOLDER)));
    require(stock.has_value(), "reading av_na.ini");
    const std::optional<reports::StockSheet> sheet = stock->sheet(QString::fromLatin1(kSheet));
    require(sheet.has_value(), "finding the 30-up sheet");

    reports::LabelDefinition definition;
    definition.stockName = QString::fromLatin1(kSheet);
    sheet->applyTo(definition);
    definition.bodyLeftMargin = definition.bodyTopMargin = QStringLiteral("0.1");
    definition.bodyFontStyle = 0;
    definition.headerLines = {QStringLiteral("Numora coin collection")};
    definition.headerTopMargin = QStringLiteral("0.05");
    definition.bodyTopMargin = QStringLiteral("0.25");
    for (const int field : kFields)
        definition.entries.push_back({field, false});
    return definition;
}

void runLabels(const settings::RunSettings &settings, const bench::PrintDestination &destination,
               const char *target)
{
    store::Table table;
    table.open({.folder = settings.folders.databaseFolder, .fileName = "data.dbf"});
    QStringList fieldNames;
    for (int field = 1; field <= 26; ++field)
        fieldNames << QStringLiteral("Field %1").arg(field);
    reports::LabelPrinter printer(
        {.definition = benchDefinition(), .copies = 1, .oneRecord = false},
        {.table = table,
         .fieldNames = fieldNames,
         .dateFormatOf = [](int) { return settings::DateFormat::MonthDayYear; },
         .today = {},
         .printStart = {},
         .printEnd = {}});
    require(printer.refusal().isEmpty(), "the sheet");
    const std::unique_ptr<print::PrintSurface> surface = destination.make();
    print::PageWriter writer(*surface, printer.pageSetup());
    print::PrintResult result;
    const double ms = millisecondsOf([&] { result = printer.print(writer); });
    require(result.outcome == print::PrintOutcome::Completed, "the labels");
    std::printf("labels, %-14s %7d sheets %9.1f ms %9.0f sheets/s %8.1f MB written   (target %s)\n",
                destination.name, result.pages, ms, result.pages / (ms / 1000),
                destination.megabytes(), target);
}

int run(quint32 records, const QString &root)
{
    const bench::PrintDestinations destinations(QDir(root).filePath("labels.pdf"));
    const bench::PrintDestination &dropped = destinations.dropped;
    const bench::PrintDestination &spooled = destinations.spooled;
    const bench::PrintDestination &pdf = destinations.pdf;

    const settings::RunSettings settings = bench::generatedCollection(root, records);
    const bool full = records == kDefaultRecords;
    runLabels(settings, dropped, "-");
    runLabels(settings, spooled, "-");
    runLabels(settings, pdf, full ? "< 2 s" : "< 2 s at 10,000");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts
    QStringList args = QCoreApplication::arguments();
    if (!args.contains(QStringLiteral("--records")))
        args << QStringLiteral("--records") << QString::number(kDefaultRecords);
    try {
        return bench::runBench(args, run);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "label_bench: %s\n", error.what());
        return 1;
    }
}
