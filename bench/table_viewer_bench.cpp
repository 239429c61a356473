// Measures the Table Viewer on a generated collection, offscreen: opening the viewer
// (model, grid, navigator) until its first screen of rows is painted, and jumping to the
// last row with the navigator, painted. Prints one figure a line with its target.
//
// Usage: table_viewer_bench [--records N] [--dir D]

#include "bench_support.h"
#include "core/progress.h"
#include "database/database_manager.h"
#include "database/record_grid_model.h"
#include "database/widgets/table_viewer.h"

#include <QAction>
#include <QApplication>
#include <QTableView>

#include <cstdio>
#include <memory>

using namespace numora;
using bench::millisecondsOf;
using bench::require;
using bench::ReportingPrompt;

namespace {

constexpr int kRepeats = 5;

void printFigure(const char *what, double ms, const char *target)
{
    std::printf("%-40s %9.2f ms   (target %s)\n", what, ms, target);
}

int run(quint32 records, const QString &root)
{
    const settings::RunSettings settings = bench::generatedCollection(root, records);
    ReportingPrompt prompt;
    NoProgress progress;
    database::DatabaseManager manager(prompt, progress);
    manager.programFolder = settings.folders.programFolder;
    manager.location.folder = settings.folders.databaseFolder;
    require(manager.openDatabase(), "opening the database");

    std::vector<double> opens;
    std::vector<double> jumps;
    int rowsRead = 0;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        std::unique_ptr<database::TTableViewerForm> viewer;
        opens.push_back(millisecondsOf([&] {
            viewer = std::make_unique<database::TTableViewerForm>(manager, false, prompt);
            viewer->resize(1280, 1000);
            (void)viewer->grab();
        }));
        QAction *last = viewer->navigatorAction(database::NavigatorButton::Last);
        require(last != nullptr, "the navigator's Last button");
        jumps.push_back(millisecondsOf([&] {
            last->trigger();
            (void)viewer->grab();
        }));
        require(viewer->grid()->currentIndex().row() == viewer->model().rowCount() - 1, "landing on the last row");
        rowsRead = viewer->model().rowsRead();
    }
    std::printf("records: %u, rows read by one viewer: %d\n", records, rowsRead);
    printFigure("open viewer + first rows painted, median", bench::median(opens), "< 300 ms");
    printFigure("jump to last row + painted, median", bench::median(jumps), "< 100 ms");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBench(QCoreApplication::arguments(), run);
}
