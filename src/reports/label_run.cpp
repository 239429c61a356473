#include "reports/label_run.h"

#include "print/label_sheet.h"

namespace numora::reports {

LabelRun::LabelRun(LabelJob job, LabelSources sources, std::unique_ptr<print::PrintSurface> surface,
                   bool toPrinter)
    : SurfaceRun(std::move(surface), toPrinter), printer_(std::move(job), std::move(sources))
{}

std::unique_ptr<LabelRun> LabelRun::toPdf(LabelJob job, LabelSources sources, const QString &path)
{
    return std::unique_ptr<LabelRun>(
        new LabelRun(std::move(job), std::move(sources), pdfSurface(path), false));
}

std::unique_ptr<LabelRun> LabelRun::toSpool(LabelJob job, LabelSources sources)
{
    return std::unique_ptr<LabelRun>(
        new LabelRun(std::move(job), std::move(sources), spoolSurface(), false));
}

std::unique_ptr<LabelRun> LabelRun::toPrinter(LabelJob job, LabelSources sources,
                                              std::unique_ptr<print::PrintSurface> printer)
{
    return std::unique_ptr<LabelRun>(
        new LabelRun(std::move(job), std::move(sources), std::move(printer), true));
}

LabelRun::OutlinePainter LabelRun::outlinePainter() const
{
    return [sheet = printer_.sheet()](QPainter &painter, QSizeF sheetInches, double dotsPerInch) {
        print::paintLabelOutlines(painter, sheet, sheetInches, dotsPerInch);
    };
}

} // namespace numora::reports
