#pragma once
// A report printout as the status window (and numora-report) runs it: the report printer
// on a page writer over the surface of its destination. A printout for the preview
// spools its pages, and the preview takes the spool once the run has completed.

#include "print/page_spool.h"
#include "reports/print_run.h"
#include "reports/report_printer.h"

#include <memory>

namespace numora::reports {

class ReportRun : public PrintRun {
public:
    // Into a PDF file, which appears only when the printout completes.
    static std::unique_ptr<ReportRun> toPdf(ReportJob job, ReportSources sources, const QString &path);
    // Into a page spool for the preview.
    static std::unique_ptr<ReportRun> toSpool(ReportJob job, ReportSources sources);
    // To a printer, through the surface the user interface made for it.
    static std::unique_ptr<ReportRun> toPrinter(ReportJob job, ReportSources sources,
                                                std::unique_ptr<print::PrintSurface> printer);
    ~ReportRun() override;

    bool needsPrinter() const override { return toPrinter_; }
    print::PrintResult run(const print::RunControl &control) override;
    void abort() override;

    // The spool of a printout for the preview, which reads the pages spooled so far while
    // the run goes on; null for the other destinations. It lives as long as the run.
    print::PageSpool *spool() const;

    // The spooled pages, once the run has ended (the run cannot go again afterwards);
    // empty for the other destinations.
    std::unique_ptr<print::PageSpool> takeSpool();

private:
    ReportRun(ReportJob job, ReportSources sources, std::unique_ptr<print::PrintSurface> surface,
              bool toPrinter);

    ReportPrinter printer_;
    std::unique_ptr<print::PrintSurface> surface_;
    bool toPrinter_;
    print::PageWriter *writer_ = nullptr; // while run() runs
};

} // namespace numora::reports
