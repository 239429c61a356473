#pragma once
// Where the summary's pieces go, as pure arithmetic: the widths of the four table
// columns (the window's grid in pixels, the printout in inches) and the rectangle the
// summary graph is printed into.

#include <QRectF>
#include <QSizeF>

#include <array>

namespace numora::statistics {

// Name, count, total, share.
using SummaryColumnWidths = std::array<double, 4>;

// Each number column widened to what its widest text `needed` asks, so "Count", a
// five-digit count or a long value field name is never cut; the width they gain comes
// out of the name column, which keeps at least `minimumName`. Needed widths of the
// name column are not looked at.
SummaryColumnWidths widenNumberColumns(const SummaryColumnWidths &widths, const SummaryColumnWidths &needed,
                                       double minimumName);

// The printed chart: inside the page less a tenth of its width on the left and right and
// a tenth of its height at the top and bottom, as large as fits with the aspect ratio of
// `chart`, at the top and centred across. Empty when either size is empty.
QRectF chartPrintRect(QSizeF page, QSizeF chart);

} // namespace numora::statistics
