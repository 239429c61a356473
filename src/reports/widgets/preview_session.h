#pragma once
// Pre&view: runs a printout into a page spool under the status window and opens the
// preview as soon as the first page is spooled, while the rest follow. The run keeps the
// thread and lets the window system in about every 30 ms; each turn first tells the
// preview of the pages added, so the preview pages, zooms and paints between the run's
// slices. Done before the end cancels the run (its end hooks still run); Print waits for
// the end. The spool belongs to the run and goes with it.

#include "reports/preview_rules.h"
#include "reports/widgets/report_form.h"

#include <QSizeF>

#include <functional>
#include <memory>

class QPainter;
class QWidget;

namespace numora {
class Prompt;
}

namespace numora::print {
class PageSpool;
class PrintSurface;
} // namespace numora::print

namespace numora::reports {

class PrintRun;

// Where the preview's Print sends the pages: a surface, or nothing when the user gave up
// (no file named). A printer's surface needs a printer installed.
struct ReplayTarget {
    std::unique_ptr<print::PrintSurface> surface;
    bool toPrinter = false;
};

struct PreviewJob {
    PrintRun &run;           // spooling into `spool`
    print::PageSpool &spool; // owned by the run
    preview::RulerUnit unit = preview::RulerUnit::Inches;
    std::function<ReplayTarget()> printTarget;
    // Painted over the pages on screen only; see TRptPreviewForm::setOverlay.
    std::function<void(QPainter &, QSizeF sheetInches, double dotsPerInch)> overlay = {};
    // Of the status windows the run and the preview's Print show.
    QString statusCaption = QString::fromLatin1(kReportStatusCaption);
};

// Returns once the preview is closed, or at once when the run ends without pages to show
// (cancelled in the status window, failed).
void runPreview(const PreviewJob &job, Prompt &prompt, QWidget *parent);

// The preview's Print: the spooled pages replayed to `target` under the status window.
void printSpool(print::PageSpool &spool, ReplayTarget target, Prompt &prompt, QWidget *parent,
                const QString &statusCaption = QString::fromLatin1(kReportStatusCaption));

} // namespace numora::reports
