#include "reports/surface_run.h"

#include "print/pdf_surface.h"

namespace numora::reports {

SurfaceRun::SurfaceRun(std::unique_ptr<print::PrintSurface> surface, bool toPrinter)
    : surface_(std::move(surface)), toPrinter_(toPrinter)
{}

SurfaceRun::~SurfaceRun() = default;

std::unique_ptr<print::PrintSurface> SurfaceRun::pdfSurface(const QString &path)
{
    return std::make_unique<print::PdfSurface>(path);
}

std::unique_ptr<print::PrintSurface> SurfaceRun::spoolSurface()
{
    return std::make_unique<print::PageSpool>();
}

print::PrintResult SurfaceRun::run(const print::RunControl &control)
{
    print::PageWriter writer(*surface_, pageSetup());
    writer_ = &writer;
    const print::PrintResult result = print(writer, control);
    writer_ = nullptr;
    return result;
}

void SurfaceRun::abort()
{
    if (writer_)
        writer_->abort();
}

print::PageSpool *SurfaceRun::spool() const { return dynamic_cast<print::PageSpool *>(surface_.get()); }

std::unique_ptr<print::PageSpool> SurfaceRun::takeSpool()
{
    if (!dynamic_cast<print::PageSpool *>(surface_.get()))
        return nullptr;
    return std::unique_ptr<print::PageSpool>(static_cast<print::PageSpool *>(surface_.release()));
}

} // namespace numora::reports
