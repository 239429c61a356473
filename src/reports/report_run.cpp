#include "reports/report_run.h"

#include "print/pdf_surface.h"

namespace numora::reports {

ReportRun::ReportRun(ReportJob job, ReportSources sources, std::unique_ptr<print::PrintSurface> surface,
                     bool toPrinter)
    : printer_(std::move(job), std::move(sources)), surface_(std::move(surface)), toPrinter_(toPrinter)
{
}

ReportRun::~ReportRun() = default;

std::unique_ptr<ReportRun> ReportRun::toPdf(ReportJob job, ReportSources sources, const QString &path)
{
    return std::unique_ptr<ReportRun>(
        new ReportRun(std::move(job), std::move(sources), std::make_unique<print::PdfSurface>(path), false));
}

std::unique_ptr<ReportRun> ReportRun::toSpool(ReportJob job, ReportSources sources)
{
    return std::unique_ptr<ReportRun>(
        new ReportRun(std::move(job), std::move(sources), std::make_unique<print::PageSpool>(), false));
}

std::unique_ptr<ReportRun> ReportRun::toPrinter(ReportJob job, ReportSources sources,
                                                std::unique_ptr<print::PrintSurface> printer)
{
    return std::unique_ptr<ReportRun>(new ReportRun(std::move(job), std::move(sources), std::move(printer), true));
}

print::PrintResult ReportRun::run(const print::RunControl &control)
{
    print::PageWriter writer(*surface_, printer_.pageSetup());
    writer_ = &writer;
    const print::PrintResult result = printer_.print(writer, control);
    writer_ = nullptr;
    return result;
}

void ReportRun::abort()
{
    if (writer_)
        writer_->abort();
}

print::PageSpool *ReportRun::spool() const { return dynamic_cast<print::PageSpool *>(surface_.get()); }

std::unique_ptr<print::PageSpool> ReportRun::takeSpool()
{
    if (!dynamic_cast<print::PageSpool *>(surface_.get()))
        return nullptr;
    return std::unique_ptr<print::PageSpool>(static_cast<print::PageSpool *>(surface_.release()));
}

} // namespace numora::reports
