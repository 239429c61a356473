// Measures the summary on a generated collection: grouped by Country, by the purchase date
// (months) and by Country under a Normal Filter that admits a third of the records,
// beside a bare read pass that reads the same column of every record through the same
// kind of view and groups nothing. Then the Country summary printed to a PDF file, with
// the bytes written. Each figure is the median of five rounds. Prints one figure a line
// with its target.
//
// Usage: summary_bench [--records N] [--dir D]

#include "bench_support.h"
#include "database/record_schema.h"
#include "reports/layout_run.h"
#include "statistics/summary_model.h"
#include "statistics/summary_printout.h"
#include "statistics/summary_table.h"
#include "store/table.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <vector>

using namespace numora;
using bench::millisecondsOf;
using bench::require;
using database::record_column::Mark;
using database::record_column::fieldColumn;

namespace {

constexpr int Country = fieldColumn(2);
constexpr int MarketValue = fieldColumn(9);
constexpr int Bought = fieldColumn(20);
constexpr int kRounds = 5;

void printFigure(const char *what, double ms, const char *target)
{
    std::printf("%-44s %9.1f ms   (target %s)\n", what, ms, target);
}

// Every third record marked as a filter pass would leave it.
void markEveryThird(store::Table &table)
{
    store::BulkUpdate bulk(table);
    int n = 0;
    for (table.first(); !table.eof(); table.next(), ++n) {
        table.edit();
        table.setText(Mark, n % 3 == 0 ? QStringLiteral("2") : QStringLiteral("0"));
        table.post();
    }
    table.flush();
}

// What the summary cannot do without: every record's group column read through a
// read-only view in entry order, a chunk at a time.
qint64 bareRead(const store::TableBinding &binding)
{
    store::TableBinding readOnly = binding;
    readOnly.readOnly = true;
    store::Table view;
    view.open(readOnly);
    qint64 characters = 0;
    view.first();
    while (!view.eof()) {
        store::ReadPass pass(view);
        for (int n = 0; n < 4096 && !view.eof(); ++n, view.next())
            characters += view.text(Country).size();
    }
    return characters;
}

double medianOf(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round)
        times.push_back(millisecondsOf(work));
    return bench::median(times);
}

int run(quint32 records, const QString &root)
{
    const settings::RunSettings settings = bench::generatedCollection(root, records);
    store::Table table;
    table.open({.folder = settings.folders.databaseFolder, .fileName = "data.dbf"});
    markEveryThird(table);
    const store::TableBinding binding = table.binding();

    const auto summarise = [&](int group, database::FilterState scope) {
        statistics::SummaryResult result;
        const double ms = medianOf([&] {
            result = statistics::computeSummary(binding, {group, MarketValue, -1, Mark}, scope);
        });
        require(result.ok() && !result.groups.empty(), "summary");
        return std::pair(ms, result);
    };

    qint64 read = 0;
    const double bare = medianOf([&] { read = bareRead(binding); });
    require(read > 0, "bare read");
    const auto [byCountry, countries] = summarise(Country, database::FilterState::AllRecords);
    const auto [byMonth, months] = summarise(Bought, database::FilterState::AllRecords);
    const auto [filtered, filteredCountries] = summarise(Country, database::FilterState::Normal);

    printFigure("bare read pass (one column, read-only view)", bare, "reference");
    printFigure("summary by Country", byCountry, "< 500 ms");
    printFigure("summary by purchase date (months)", byMonth, "< 500 ms");
    printFigure("summary by Country, Normal Filter (1/3)", filtered, "< 500 ms");
    std::printf("%-44s %9.2f x\n", "summary by Country / bare read", byCountry / bare);
    std::printf("groups: %zu countries, %zu months, %zu countries filtered\n", countries.groups.size(),
                months.groups.size(), filteredCountries.groups.size());

    std::vector<statistics::SummaryGroup> groups = countries.groups;
    statistics::sortSummary(groups, statistics::SummaryOrder::Value);
    const statistics::SummaryTable shown = statistics::summaryTable(groups, "Country", "Market Value");
    const QString pdf = root + "/summary.pdf";
    print::PrintResult printed;
    const double printMs = millisecondsOf([&] {
        const auto run = reports::LayoutRun::toPdf(
            statistics::summaryPageSetup(),
            [&shown](print::PageWriter &writer, const print::RunControl &control) {
                statistics::SummaryPrintout printout(writer, shown);
                return writer.run(printout.events(), control);
            },
            pdf);
        printed = run->run({});
    });
    require(printed.outcome == print::PrintOutcome::Completed, "summary printout");
    printFigure("summary by Country printed to PDF", printMs, "reference");
    std::printf("printout: %d pages, %.3f MB written\n", printed.pages, QFileInfo(pdf).size() / 1e6);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The printout measures text, which needs fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        return bench::runBench(QCoreApplication::arguments(), run);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "summary_bench: %s\n", error.what());
        return 1;
    }
}
