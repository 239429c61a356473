#pragma once
// The summary graph printed as one page: the chart's picture drawn into chartPrintRect,
// so it keeps the proportions it has on screen and stays inside the page.

#include "print/page_writer.h"

#include <QImage>

namespace numora::statistics {

// The page events of one page holding `chart` (painted at any resolution, in the
// proportions of the window's chart). `chart` must outlive the run.
print::PageEvents chartPageEvents(print::PageWriter &writer, const QImage &chart);

} // namespace numora::statistics
