// Measures the maintenance operations on a generated collection with three sort tags:
// reindex, pack with a tenth of the records deleted, backup, repair, restore, and
// deleting the 10,000 records a filter selected. Prints one figure a line with its
// target.
//
// Usage: maintenance_bench [--records N] [--dir D]

#include "bench_support.h"
#include "collection_generator.h"
#include "core/progress.h"
#include "database/database_manager.h"
#include "database/record_schema.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <ctime>

using namespace numora;
using namespace numora::database;
using bench::millisecondsOf;
using bench::ReportingPrompt;
using bench::require;

namespace {

constexpr quint32 SelectedRecords = 10000;

// The wall-clock time and, since the machines we measure on are often shared, the
// processor time the run took.
void measure(const char *what, const char *target, const std::function<void()> &work)
{
    const std::clock_t cpuStart = std::clock();
    const double wall = millisecondsOf(work);
    const double cpu = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("%-28s %8.1f ms  (processor %8.1f ms)   (target %s)\n", what, wall, cpu, target);
}

// Every `step`-th record of the table, in entry order, gets `change`; one bulk pass.
void changeEvery(DatabaseManager &manager, quint32 step, quint32 limit, const std::function<void(store::Table &)> &change)
{
    store::Table rows;
    rows.open({.folder = manager.location.folder, .fileName = manager.location.tableFileName});
    store::BulkUpdate bulk(rows);
    quint32 seen = 0;
    quint32 changed = 0;
    for (rows.first(); !rows.eof() && changed < limit; rows.next()) {
        if (seen++ % step != 0)
            continue;
        change(rows);
        ++changed;
    }
}

int run(quint32 records, const QString &root)
{
    const settings::RunSettings settings = bench::generatedCollection(root, records);
    ReportingPrompt prompt;
    NoProgress progress;
    DatabaseManager manager(prompt, progress);
    manager.programFolder = settings.folders.programFolder;
    manager.location.folder = settings.folders.databaseFolder;
    require(manager.openDatabase(), "open database");
    // IDX0 comes with the template; two sorts add the other two tags.
    require(manager.view().changeSort({record_column::fieldColumn(1), false, 0, false}), "sort by description");
    require(manager.view().changeSort({record_column::fieldColumn(2), false, record_column::fieldColumn(1), false}), "sort by country");
    std::printf("%u records, tags:", manager.recordCount());
    for (const store::TagDefinition &tag : manager.recordTable().tags())
        std::printf(" %s", qPrintable(tag.name));
    std::printf("\n");

    measure("reindex", "< 1000 ms", [&] { require(manager.maintenance().reindex(), "reindex"); });

    changeEvery(manager, 10, records, [](store::Table &rows) { rows.remove(); });
    measure("pack (10% deleted)", "< 1000 ms", [&] { require(manager.maintenance().pack(), "pack"); });

    measure("backup", "< 1500 ms", [&] { require(manager.copies().backup().ok, "backup"); });
    measure("repair", "< 2000 ms", [&] { require(manager.copies().repair().ok, "repair"); });
    measure("restore (with lists)", "< 2000 ms", [&] { require(manager.copies().restore(true).ok, "restore"); });

    changeEvery(manager, 9, SelectedRecords, [](store::Table &rows) {
        rows.edit();
        rows.setText(record_column::Mark, "2");
        rows.post();
    });
    require(manager.view().setFilterState(FilterState::Normal), "normal filter");
    RangeDeletion deletion;
    measure("delete selected (10,000)", "< 1000 ms", [&] { deletion = manager.maintenance().deleteRangeRecords(); });
    require(deletion.deleted == int(SelectedRecords) && deletion.notDeleted == 0, "delete selected");
    return prompt.messages == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    try {
        return bench::runBench(app.arguments(), run);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
