#pragma once
// A report printout as the status window (and numora-report) runs it: the report printer
// on a page writer over the surface of its destination. A printout for the preview
// spools its pages, and the preview takes the spool once the run has completed.

#include "reports/report_printer.h"
#include "reports/surface_run.h"

#include <memory>

namespace numora::reports {

class ReportRun : public SurfaceRun {
public:
    // Into a PDF file, which appears only when the printout completes.
    static std::unique_ptr<ReportRun> toPdf(ReportJob job, ReportSources sources,
                                            const QString &path);
    // Into a page spool for the preview.
    static std::unique_ptr<ReportRun> toSpool(ReportJob job, ReportSources sources);
    // To a printer, through the surface the user interface made for it.
    static std::unique_ptr<ReportRun> toPrinter(ReportJob job, ReportSources sources,
                                                std::unique_ptr<print::PrintSurface> printer);

private:
    ReportRun(ReportJob job, ReportSources sources, std::unique_ptr<print::PrintSurface> surface,
              bool toPrinter);

    print::PageSetup pageSetup() const override { return printer_.pageSetup(); }
    print::PrintResult print(print::PageWriter &writer, const print::RunControl &control) override
    {
        return printer_.print(writer, control);
    }

    ReportPrinter printer_;
};

} // namespace numora::reports
