#pragma once
// What the report preview (TRptPreviewForm) decides without a window: the zoom steps and
// their range, reading its "Zoom %" and "Page #" fields, the zooms that fit a sheet to the
// view, where the page sits on its canvas, and the marks of its ruler. The window applies
// the results.
//
// A zoom is a percentage of the sheet's natural size on the screen: at 100 an inch of
// paper is an inch of the screen's logical resolution.

#include <QChar>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace numora::reports::preview {

// Below a tenth the page is a smudge; above eight times a page image of a full sheet
// reaches thousands of pixels a side and nobody reads it any better.
inline constexpr double kSmallestZoom = 10;
inline constexpr double kLargestZoom = 800;
inline constexpr double kZoomSteps[] = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 600, 800};
inline constexpr double kStartZoom = 100;

// Into the range, at the field's one decimal.
double clampZoom(double percent);
// The next step above or below `percent`, which need not be a step itself (a fitted zoom);
// the range's end stays where it is.
double zoomIn(double percent);
double zoomOut(double percent);

// The "Zoom %" field shows one decimal with the system's decimal point.
QString zoomText(double percent, QChar decimalPoint);
// A number typed into "Zoom %" (either decimal point, a trailing "%" allowed), clamped
// into the range; nothing when it is no number.
std::optional<double> readZoom(const QString &text);
// A page typed into "Page #", clamped to 1 ... pageCount; nothing when it is no number or
// there are no pages.
std::optional<int> readPageNumber(const QString &text, int pageCount);

// Grey border around the page on its canvas, in pixels.
inline constexpr int kPageGap = 12;

struct PagePlacement {
    QSize canvas; // at least the viewport, so a small page sits in its middle
    QRect page;
};
PagePlacement placePage(QSizeF sheetInches, double pixelsPerInch, QSize viewport);
// The zoom at which the sheet's width, or the whole sheet, fits the viewport with its gap.
double pageWidthZoom(QSizeF sheetInches, double screenDotsPerInch, int viewportWidth);
double wholePageZoom(QSizeF sheetInches, double screenDotsPerInch, QSize viewport);

enum class RulerUnit { Inches, Centimetres };

struct RulerMark {
    double offset = 0; // pixels from the sheet's edge
    int depth = 0;     // 0 a whole unit, 1 a half, 2 a finer division
    QString label;     // the unit's number on labelled whole units
    friend bool operator==(const RulerMark &, const RulerMark &) = default;
};
// The marks between `from` and `to` (pixels from the sheet's edge, either may lie off the
// sheet), as fine as the zoom lets them stand apart.
std::vector<RulerMark> rulerMarks(RulerUnit unit, double pixelsPerInch, double from, double to);

} // namespace numora::reports::preview
