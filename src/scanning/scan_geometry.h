#pragma once
// The arithmetic between the scan window and the scanner: the user drags a rectangle on
// a preview of the whole bed shown at some scale, the scanner wants the area in
// millimetres from the bed's top left corner, and the picture it returns is the area
// times the resolution.

#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace numora::scanning {

// Millimetres from the bed's top left corner.
struct ScanArea {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    bool isEmpty() const { return width() <= 0 || height() <= 0; }
    bool operator==(const ScanArea &) const = default;
};

// The area a rectangle dragged on the preview stands for. The preview shows the whole
// bed (`bed`, in mm) as `shown` pixels; the rectangle may be drawn either way round and
// past the picture's edges, and is cut to the bed.
ScanArea areaFromPreview(const QRectF &dragged, const QSizeF &shown, const QSizeF &bed);
// Where `area` lies on a preview shown at `shown` pixels: to draw it again after the
// preview was resized or scanned afresh.
QRectF previewRectOf(const ScanArea &area, const QSizeF &shown, const QSizeF &bed);

// Pixels a scan of `area` at `dpi` gives, rounded as scanners round.
QSize pixelSizeOf(const ScanArea &area, int dpi);

// The resolutions offered for a device that takes any value from `minimum` to
// `maximum` in steps of `step` (0: any): the usual ones inside that range, or the two
// ends when none of them is.
QList<int> resolutionsInRange(double minimum, double maximum, double step);
// `wanted` when offered, else the nearest offered (the lower of two as near); 0 for none.
int nearestResolution(const QList<int> &offered, int wanted);
// What a scan starts at: 300 dpi or the nearest, enough for a coin's detail.
inline int defaultResolution(const QList<int> &offered) { return nearestResolution(offered, 300); }
// What a preview of the whole bed is scanned at: quick, and enough to find the coins.
inline int previewResolution(const QList<int> &offered) { return nearestResolution(offered, 75); }

} // namespace numora::scanning
