// Measures the filter pass on a generated collection against the store's bare mark pass
// of the same run, which writes every record's mark and evaluates nothing. The filter
// has three conditions (text =, number Between, date >=) and every record's mark is set
// beforehand to the opposite of the filter's verdict, so the pass writes every record:
// its worst case. Each figure is the median of five rounds. Prints one figure a line with
// its target.
//
// Usage: filter_bench [--records N] [--dir D]

#include "bench_support.h"
#include "core/progress.h"
#include "database/record_schema.h"
#include "search/filter_marking.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace numora;
using bench::millisecondsOf;
using bench::require;
using database::record_column::Mark;
using database::record_column::fieldColumn;

namespace {

constexpr int Category = fieldColumn(12);
constexpr int Cost = fieldColumn(8);
constexpr int Bought = fieldColumn(20);

void printFigure(const char *what, double ms, const char *target)
{
    std::printf("%-40s %9.1f ms   (target %s)\n", what, ms, target);
}

// Writes `markOf(table)` into every record, as the filter pass would with nothing to decide.
void writeEveryMark(store::Table &table, const std::function<QString(const store::Table &)> &markOf)
{
    store::BulkUpdate bulk(table);
    for (table.first(); !table.eof(); table.next()) {
        const QString mark = markOf(table);
        table.edit();
        table.setText(Mark, mark);
        table.post();
    }
    table.flush();
}

void setUpFilter(search::FilterList &filter, const store::Table &table)
{
    using search::FilterOperator;
    filter.setRecordFields(table.fields());
    const auto condition = [&](int column, quint8 kind, FilterOperator op, const QString &v1, const QString &v2) {
        require(filter.edit(filter.add(column), kind, op, v1, v2, {}), "filter condition");
    };
    condition(Category, search::field_kind::Text, FilterOperator::Equal, "circulating", {});
    condition(Cost, search::field_kind::Number, FilterOperator::Between, "1.5", "5,000");
    condition(Bought, search::field_kind::Date, FilterOperator::GreaterOrEqual, "01/01/1995", {});
}

int run(quint32 records, const QString &root)
{
    const settings::RunSettings settings = bench::generatedCollection(root, records);
    store::Table table;
    table.open({.folder = settings.folders.databaseFolder, .fileName = "data.dbf"});

    search::SearchState state;
    setUpFilter(state.filter, table);
    const auto opposite = [&](const store::Table &row) {
        return QString::fromLatin1(state.filter.accepts(row) ? search::kMarkFails : search::kMarkPasses);
    };
    writeEveryMark(table, opposite);

    // The machine's disk and cache make single runs of either pass vary by half; the
    // median of a few rounds, each pass right after the other, compares like with like.
    constexpr int kRounds = 5;
    std::vector<double> passes, bares;
    for (int round = 0; round < kRounds; ++round) {
        writeEveryMark(table, opposite);
        NoProgress progress;
        search::FilterPassResult result;
        passes.push_back(millisecondsOf([&] { result = runFilterPass(state, table, progress); }));
        require(result.failure.ok() && result.changed == int(records), "filter pass flipping every mark");
        bares.push_back(millisecondsOf([&] {
            writeEveryMark(table, [](const store::Table &row) {
                return QString::fromLatin1(row.text(Mark) == QLatin1StringView(search::kMarkPasses)
                                               ? search::kMarkFails
                                               : search::kMarkPasses);
            });
        }));
    }
    const double pass = bench::median(passes);
    const double bare = bench::median(bares);

    printFigure("store bare mark pass (every mark)", bare, "reference");
    printFigure("filter pass, 3 conditions (every mark)", pass, "< 500 ms, 5 s at 1,000,000; < 1.5x the bare pass");
    std::printf("%-40s %9.2f x\n", "filter pass / bare pass", pass / bare);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        return bench::runBench(QCoreApplication::arguments(), run);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "filter_bench: %s\n", error.what());
        return 1;
    }
}
