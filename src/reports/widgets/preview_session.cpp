#include "reports/widgets/preview_session.h"

#include "print/page_spool.h"
#include "reports/print_run.h"
#include "reports/spool_replay.h"
#include "reports/widgets/report_form.h"
#include "reports/widgets/report_preview.h"

namespace numora::reports {

namespace {

// The printout as the status window runs it, with a word to the preview at each of the
// run's turns and at its end.
class WatchedRun : public PrintRun {
public:
    WatchedRun(PrintRun &run, std::function<void()> onTurn,
               std::function<void(const print::PrintResult &)> onEnd)
        : run_(run), onTurn_(std::move(onTurn)), onEnd_(std::move(onEnd))
    {}

    bool needsPrinter() const override { return run_.needsPrinter(); }
    void abort() override { run_.abort(); }

    print::PrintResult run(const print::RunControl &control) override
    {
        print::RunControl watched = control;
        watched.serveEvents = [this, &control] {
            onTurn_();
            if (control.serveEvents)
                control.serveEvents();
        };
        const print::PrintResult result = run_.run(watched);
        onEnd_(result);
        return result;
    }

private:
    PrintRun &run_;
    std::function<void()> onTurn_;
    std::function<void(const print::PrintResult &)> onEnd_;
};

} // namespace

void runPreview(const PreviewJob &job, Prompt &prompt, QWidget *parent)
{
    TRptPreviewForm preview(job.spool, job.unit, prompt, parent);
    // Shown while the status window's run holds the thread, so it must take the input
    // the status window would otherwise keep.
    preview.setWindowModality(Qt::ApplicationModal);
    preview.setOverlay(job.overlay);
    bool opened = false;
    const auto open = [&] {
        if (opened)
            return;
        opened = true;
        preview.show();
    };

    WatchedRun run(
        job.run,
        [&] {
            if (job.spool.pageCount() > 0)
                open();
            if (preview.isVisible())
                preview.pagesAdded();
        },
        [&](const print::PrintResult &result) {
            const bool completed = result.outcome == print::PrintOutcome::Completed;
            // A run shorter than one turn never opened the preview.
            if (completed)
                open();
            preview.pagesAdded();
            preview.runEnded(completed);
        });
    TReportForm form(run, prompt, parent, job.statusCaption);
    preview.setRunning([&form] { form.abandon(); });
    preview.setPrintAction([&] {
        if (job.printTarget)
            if (ReplayTarget target = job.printTarget(); target.surface)
                printSpool(job.spool, std::move(target), prompt, &preview, job.statusCaption);
    });
    form.exec();
    if (form.result().outcome == print::PrintOutcome::Completed && preview.isVisible())
        preview.exec();
    else
        preview.hide();
}

void printSpool(print::PageSpool &spool, ReplayTarget target, Prompt &prompt, QWidget *parent,
                const QString &statusCaption)
{
    SpoolReplay replay(spool, std::move(target.surface), target.toPrinter);
    TReportForm form(replay, prompt, parent, statusCaption);
    form.exec();
}

} // namespace numora::reports
