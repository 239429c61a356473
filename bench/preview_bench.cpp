// Measures the report preview on a generated collection: the columns report of
// report_bench into the preview's spool, under the status window and the preview as
// "Pre&view" runs them (offscreen). Prints when page 1 was on screen after the start,
// how long showing a page took (loading it from the spool and painting it whole at
// 100 %) while the run went on and after it, and the page count.
//
// Usage: preview_bench [--records N] [--dir D]

#include "bench_support.h"
#include "report_bench_definition.h"
#include "reports/report_formats.h"
#include "reports/report_run.h"
#include "reports/widgets/preview_session.h"
#include "reports/widgets/report_preview.h"
#include "store/table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTimer>

#include <cstdio>

using namespace numora;
using bench::millisecondsOf;
using bench::require;

namespace {

reports::TRptPreviewForm *shownPreview()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *preview = qobject_cast<reports::TRptPreviewForm *>(window);
            preview && preview->isVisible())
            return preview;
    return nullptr;
}

// Loads page `page` and paints the whole of it, as the preview does when it comes into view.
double showPageMs(reports::TRptPreviewForm &preview, int page)
{
    return millisecondsOf([&] {
        preview.showPage(page);
        (void)preview.findChild<QScrollArea *>()->widget()->grab();
    });
}

struct PageTimes {
    std::vector<double> ms;
    void add(double value) { ms.push_back(value); }
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

int run(quint32 records, const QString &root)
{
    const settings::RunSettings settings =
        bench::generatedCollection(QDir(root).filePath("preview"), records);
    store::Table table;
    table.open({.folder = settings.folders.databaseFolder, .fileName = "data.dbf"});
    const std::unique_ptr<reports::ReportRun> report = reports::ReportRun::toSpool(
        {.definition = bench::benchDefinition(reports::ReportLayout::Columns), .oneRecord = false},
        reports::sourcesInLocale(
            table, bench::fieldNames(), [](int) { return settings::DateFormat::MonthDayYear; },
            QLocale::system(), QDate::currentDate()));
    bench::ReportingPrompt prompt;

    QElapsedTimer clock;
    double firstPageMs = -1;
    PageTimes during;
    PageTimes after;
    int pages = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        reports::TRptPreviewForm *preview = shownPreview();
        if (!preview)
            return;
        if (firstPageMs < 0) {
            (void)preview->findChild<QScrollArea *>()->widget()->grab();
            firstPageMs = double(clock.nsecsElapsed()) / 1e6;
            return;
        }
        if (preview->running()) {
            // The newest page, while the run spools the next ones.
            during.add(showPageMs(*preview, preview->pageCount()));
            return;
        }
        pages = preview->pageCount();
        for (const int page : {1, pages / 4, pages / 2, 3 * pages / 4, pages - 1, pages})
            after.add(showPageMs(*preview, std::max(page, 1)));
        preview->reject();
    });
    look.start(0);
    clock.start();
    const double totalMs = millisecondsOf([&] {
        reports::runPreview({*report, *report->spool(), reports::preview::RulerUnit::Inches, {}},
                            prompt, nullptr);
    });
    require(firstPageMs >= 0 && pages > 0, "the preview");
    std::printf("%u records, %d pages, spooled and previewed in %.0f ms\n", records, pages,
                totalMs);
    std::printf("page 1 on screen after Pre&view   %8.1f ms   (target < 1000 ms)\n", firstPageMs);
    std::printf("a page shown while spooling       %8.1f ms worst of %zu   (target < 100 ms)\n",
                during.worst(), during.ms.size());
    std::printf("a page shown after the run        %8.1f ms worst of %zu   (target < 100 ms)\n",
                after.worst(), after.ms.size());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        return bench::runBench(QCoreApplication::arguments(), run);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "preview_bench: %s\n", error.what());
        return 1;
    }
}
