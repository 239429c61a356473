#include "reports/widgets/layout_printing.h"

#include "print/pdf_surface.h"
#include "print/widgets/printer_surface.h"
#include "reports/widgets/destination_chooser.h"
#include "reports/widgets/report_form.h"

namespace numora::reports {

ReplayTarget replayTarget(const std::optional<PrintTarget> &target)
{
    if (!target)
        return {};
    if (target->printer)
        return {std::make_unique<print::PrinterSurface>(*target->printer), true};
    return {std::make_unique<print::PdfSurface>(target->pdfPath), false};
}

void LayoutPrinting::print(const print::PageSetup &setup, const LayoutRun::Layout &layout) const
{
    ReplayTarget target = replayTarget(destinations.target(parent));
    if (!target.surface)
        return;
    LayoutRun run(std::move(target.surface), target.toPrinter, setup, layout);
    TReportForm status(run, prompt, parent);
    status.exec();
}

void LayoutPrinting::preview(const print::PageSetup &setup, const LayoutRun::Layout &layout) const
{
    const std::unique_ptr<LayoutRun> run = LayoutRun::toSpool(setup, layout);
    runPreview({*run, *run->spool(), preview::RulerUnit::Inches,
                [this] { return replayTarget(destinations.target(parent)); }},
               prompt, parent);
}

} // namespace numora::reports
