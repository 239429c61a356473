#pragma once
// Where the printing benchmarks send their pages: dropped (the layout alone), into the
// preview's spool, or into a PDF file; each says how much it wrote.

#include "print/discarding_surface.h"
#include "print/page_spool.h"
#include "print/pdf_surface.h"

#include <QFileInfo>
#include <QString>

#include <functional>
#include <memory>

namespace numora::bench {

struct PrintDestination {
    const char *name;
    std::function<std::unique_ptr<print::PrintSurface>()> make;
    std::function<double()> megabytes; // what the run wrote
};

// The three destinations; the PDF goes to `pdfPath`. Must outlive the runs it serves.
class PrintDestinations {
public:
    explicit PrintDestinations(QString pdfPath) : pdfPath_(std::move(pdfPath)) {}

    const PrintDestination dropped{"layout alone",
                                   [] { return std::make_unique<print::DiscardingSurface>(); },
                                   [] { return 0.0; }};
    const PrintDestination spooled{"to the spool",
                                   [this] {
                                       auto made = std::make_unique<print::PageSpool>();
                                       spool_ = made.get();
                                       return made;
                                   },
                                   [this] { return QFileInfo(spool_->fileName()).size() / 1e6; }};
    const PrintDestination pdf{"to PDF",
                               [this] { return std::make_unique<print::PdfSurface>(pdfPath_); },
                               [this] { return QFileInfo(pdfPath_).size() / 1e6; }};

private:
    QString pdfPath_;
    print::PageSpool *spool_ = nullptr;
};

} // namespace numora::bench
