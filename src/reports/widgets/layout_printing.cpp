/*
 * Turns a chosen PrintTarget into a print surface and drives a LayoutRun to it: straight to the
 * destination under the status window, or spooled into the preview, whose Print asks for the
 * destination again through replayTarget.
 */
#include "reports/widgets/layout_printing.h"

#include "print/default_paper.h"
#include "print/pdf_surface.h"
#include "print/widgets/printer_surface.h"
#include "reports/widgets/destination_chooser.h"
#include "reports/widgets/report_form.h"

namespace numora::reports {

ReplayTarget replayTarget(const std::optional<PrintTarget> &target)
{
    // No target, when the user gave up, gives an empty surface, which callers read as nothing to
    // do.
    if (!target)
        return {};
    if (target->printer)
        return {std::make_unique<print::PrinterSurface>(*target->printer), true};
    // A target without a printer is the PDF file at pdfPath, and toPrinter stays false.
    return {std::make_unique<print::PdfSurface>(target->pdfPath), false};
}

void LayoutPrinting::print(const print::PageSetup &setup, const LayoutRun::Layout &layout) const
{
    ReplayTarget target = replayTarget(destinations.target(parent));
    if (!target.surface)
        return;
    // The page setup takes the destination's paper before the run is built, so the pages are laid
    // out on that paper.
    LayoutRun run(std::move(target.surface), target.toPrinter, print::onPaper(setup, destinations.paper()),
                  layout);
    TReportForm status(run, prompt, parent, QString::fromLatin1(kSummaryStatusCaption));
    status.exec();
}

void LayoutPrinting::preview(const print::PageSetup &setup, const LayoutRun::Layout &layout) const
{
    // The run owns its spool and lives until runPreview returns, which holds references to both.
    const std::unique_ptr<LayoutRun> run =
        LayoutRun::toSpool(print::onPaper(setup, destinations.paper()), layout);
    runPreview({.run = *run,
                .spool = *run->spool(),
                .unit = preview::RulerUnit::Inches,
                .printTarget = [this] { return replayTarget(destinations.target(parent)); },
                .statusCaption = QString::fromLatin1(kSummaryStatusCaption)},
               prompt, parent);
}

} // namespace numora::reports
