#pragma once
// Prints the pages a preview shows: the spooled pages replayed, item by item, onto another
// surface (a PDF file, a printer), so what is printed is exactly what was previewed and
// nothing is laid out a second time. It runs under the status window like any printout.

#include "reports/print_run.h"

#include <memory>

namespace numora::print {
class PageSpool;
}

namespace numora::reports {

class SpoolReplay : public PrintRun {
public:
    // `spool` must outlive the run and hold a finished document.
    SpoolReplay(print::PageSpool &spool, std::unique_ptr<print::PrintSurface> target,
                bool toPrinter);
    ~SpoolReplay() override;

    bool needsPrinter() const override { return toPrinter_; }
    print::PrintResult run(const print::RunControl &control) override;
    void abort() override { aborted_ = true; }

private:
    print::PageSpool &spool_;
    std::unique_ptr<print::PrintSurface> target_;
    bool toPrinter_;
    bool aborted_ = false;
};

} // namespace numora::reports
