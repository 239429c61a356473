#pragma once
// A printout on the surface of its destination: a PDF file (which appears only when the
// printout completes), the preview's page spool, or a printer surface the user interface
// made. The report's and the label's runs differ only in what lays out the pages; the
// preview takes the spool once the run has ended.

#include "print/page_spool.h"
#include "reports/print_run.h"

#include <memory>

namespace numora::reports {

class SurfaceRun : public PrintRun {
public:
    ~SurfaceRun() override;

    bool needsPrinter() const override { return toPrinter_; }
    print::PrintResult run(const print::RunControl &control) override;
    void abort() override;

    // The spool of a printout for the preview, which reads the pages spooled so far while
    // the run goes on; null for the other destinations. It lives as long as the run.
    print::PageSpool *spool() const;

    // The spooled pages, once the run has ended (the run cannot go again afterwards);
    // empty for the other destinations.
    std::unique_ptr<print::PageSpool> takeSpool();

protected:
    SurfaceRun(std::unique_ptr<print::PrintSurface> surface, bool toPrinter);

    static std::unique_ptr<print::PrintSurface> pdfSurface(const QString &path);
    static std::unique_ptr<print::PrintSurface> spoolSurface();

    virtual print::PageSetup pageSetup() const = 0;
    virtual print::PrintResult print(print::PageWriter &writer,
                                     const print::RunControl &control) = 0;

private:
    std::unique_ptr<print::PrintSurface> surface_;
    bool toPrinter_;
    print::PageWriter *writer_ = nullptr; // while run() runs
};

} // namespace numora::reports
