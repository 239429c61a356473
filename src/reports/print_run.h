#pragma once
// One printout as the status window drives it: it runs on the UI thread, lets the window
// system in through its RunControl's serveEvents, and may be aborted from there (the
// status window's Cancel). ReportRun is the report's; tests bring small fakes.

#include "print/page_writer.h"

namespace numora::reports {

// The status window's text while a printout runs: "%p" the page, "%0" and "%1" the
// printout's two status lines.
inline constexpr char kPrintStatusFormat[] = "Printing Page %p\r%0\r%1";

class PrintRun {
public:
    virtual ~PrintRun() = default;
    // Whether the pages go to a printer, which must then be installed before it starts.
    virtual bool needsPrinter() const = 0;
    virtual print::PrintResult run(const print::RunControl &control) = 0;
    // Asks a run in progress to stop after the current page; harmless otherwise.
    virtual void abort() = 0;
};

} // namespace numora::reports
