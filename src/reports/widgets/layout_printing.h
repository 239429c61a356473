#pragma once
// Printing a LayoutRun from a window: to the run's chosen destination under the status
// window, or into the preview, whose Print replays the pages to that destination. The
// summary and its graph print this way; the report and label commands share
// replayTarget for their previews.

#include "print/page_writer.h"
#include "reports/layout_run.h"
#include "reports/widgets/preview_session.h"

#include <optional>

namespace numora::reports {

class PrintDestinations;
struct PrintTarget;

// The surface of a chosen target; nothing when the user gave up (no file named).
ReplayTarget replayTarget(const std::optional<PrintTarget> &target);

struct LayoutPrinting {
    PrintDestinations &destinations;
    Prompt &prompt;
    QWidget *parent;

    // The setup's paper is the destination's (print::onPaper, PrintDestinations::paper).
    // To the chosen destination (a PDF file is named first) under the status window.
    void print(const print::PageSetup &setup, const LayoutRun::Layout &layout) const;
    // Into the preview.
    void preview(const print::PageSetup &setup, const LayoutRun::Layout &layout) const;
};

} // namespace numora::reports
