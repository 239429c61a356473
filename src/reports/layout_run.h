#pragma once
// A printout whose pages come from a layout of its own rather than from a report
// definition: the summary's table and the summary graph. It runs like the report's and
// the label's (status window, preview spool, PDF file or printer), with the same status
// text.

#include "reports/surface_run.h"

#include <functional>
#include <memory>

namespace numora::reports {

class LayoutRun : public SurfaceRun {
public:
    // Lays the pages out on the writer and runs it; whatever the layout needs lives in it.
    using Layout = std::function<print::PrintResult(print::PageWriter &, const print::RunControl &)>;

    // Onto `surface`, a printer's when `toPrinter`.
    LayoutRun(std::unique_ptr<print::PrintSurface> surface, bool toPrinter, print::PageSetup setup, Layout layout);
    // Into a page spool for the preview.
    static std::unique_ptr<LayoutRun> toSpool(print::PageSetup setup, Layout layout);
    static std::unique_ptr<LayoutRun> toPdf(print::PageSetup setup, Layout layout, const QString &path);

private:
    print::PageSetup pageSetup() const override { return setup_; }
    print::PrintResult print(print::PageWriter &writer, const print::RunControl &control) override;

    print::PageSetup setup_;
    Layout layout_;
};

} // namespace numora::reports
