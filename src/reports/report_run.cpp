/*
 * Builds report runs for three destinations, each a ReportPrinter over a SurfaceRun: a PDF file, a
 * page spool or a printer surface. The constructor is private, so these factories are the only way
 * to make a run. Only toPrinter passes true as the printer flag.
 */
#include "reports/report_run.h"

namespace numora::reports {

ReportRun::ReportRun(ReportJob job, ReportSources sources,
                     std::unique_ptr<print::PrintSurface> surface, bool toPrinter)
    : SurfaceRun(std::move(surface), toPrinter), printer_(std::move(job), std::move(sources))
{}

std::unique_ptr<ReportRun> ReportRun::toPdf(ReportJob job, ReportSources sources,
                                            const QString &path)
{
    // std::make_unique cannot reach the private constructor, so the run is made with new and
    // wrapped directly.
    return std::unique_ptr<ReportRun>(
        new ReportRun(std::move(job), std::move(sources), pdfSurface(path), false));
}

std::unique_ptr<ReportRun> ReportRun::toSpool(ReportJob job, ReportSources sources)
{
    return std::unique_ptr<ReportRun>(
        new ReportRun(std::move(job), std::move(sources), spoolSurface(), false));
}

std::unique_ptr<ReportRun> ReportRun::toPrinter(ReportJob job, ReportSources sources,
                                                std::unique_ptr<print::PrintSurface> printer)
{
    return std::unique_ptr<ReportRun>(
        new ReportRun(std::move(job), std::move(sources), std::move(printer), true));
}

} // namespace numora::reports
