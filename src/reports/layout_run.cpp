/*
 * Runs a layout function on the page writer of a SurfaceRun and hands the run its page setup
 * through pageSetup. toSpool and toPdf build it on a spool or PDF surface, never as a printer's.
 */
#include "reports/layout_run.h"

namespace numora::reports {

LayoutRun::LayoutRun(std::unique_ptr<print::PrintSurface> surface, bool toPrinter, print::PageSetup setup,
                     Layout layout)
    : SurfaceRun(std::move(surface), toPrinter), setup_(setup), layout_(std::move(layout))
{}

std::unique_ptr<LayoutRun> LayoutRun::toSpool(print::PageSetup setup, Layout layout)
{
    return std::make_unique<LayoutRun>(spoolSurface(), false, setup, std::move(layout));
}

std::unique_ptr<LayoutRun> LayoutRun::toPdf(print::PageSetup setup, Layout layout, const QString &path)
{
    return std::make_unique<LayoutRun>(pdfSurface(path), false, setup, std::move(layout));
}

print::PrintResult LayoutRun::print(print::PageWriter &writer, const print::RunControl &control)
{
    // Set before the layout runs, so its pages use the same status text as the other printouts.
    writer.setStatusFormat(QString::fromLatin1(kPrintStatusFormat));
    return layout_(writer, control);
}

} // namespace numora::reports
