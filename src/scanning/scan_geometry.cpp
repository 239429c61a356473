#include "scanning/scan_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace numora::scanning {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr int kUsualResolutions[] = {75, 100, 150, 200, 300, 400, 600, 1200, 2400, 4800};

} // namespace

ScanArea areaFromPreview(const QRectF &dragged, const QSizeF &shown, const QSizeF &bed)
{
    if (shown.width() <= 0 || shown.height() <= 0)
        return {};
    const QRectF rect = dragged.normalized();
    const double xScale = bed.width() / shown.width();
    const double yScale = bed.height() / shown.height();
    auto across = [&](double x) { return std::clamp(x * xScale, 0.0, bed.width()); };
    auto down = [&](double y) { return std::clamp(y * yScale, 0.0, bed.height()); };
    return {across(rect.left()), down(rect.top()), across(rect.right()), down(rect.bottom())};
}

QRectF previewRectOf(const ScanArea &area, const QSizeF &shown, const QSizeF &bed)
{
    if (bed.width() <= 0 || bed.height() <= 0)
        return {};
    const double xScale = shown.width() / bed.width();
    const double yScale = shown.height() / bed.height();
    return QRectF(QPointF(area.left * xScale, area.top * yScale), QPointF(area.right * xScale, area.bottom * yScale));
}

QSize pixelSizeOf(const ScanArea &area, int dpi)
{
    auto pixels = [dpi](double millimetres) { return int(std::lround(millimetres * dpi / kMillimetresPerInch)); };
    return {pixels(area.width()), pixels(area.height())};
}

QList<int> resolutionsInRange(double minimum, double maximum, double step)
{
    QList<int> offered;
    for (int dpi : kUsualResolutions) {
        const bool onStep = step <= 0 || std::abs(std::remainder(dpi - minimum, step)) < 1e-6;
        if (dpi >= minimum && dpi <= maximum && onStep)
            offered.append(dpi);
    }
    if (offered.isEmpty()) {
        offered.append(int(std::ceil(minimum)));
        if (int(maximum) > offered.front())
            offered.append(int(maximum));
    }
    return offered;
}

int nearestResolution(const QList<int> &offered, int wanted)
{
    int best = 0;
    for (int dpi : offered) {
        const int distance = std::abs(dpi - wanted);
        if (best == 0 || distance < std::abs(best - wanted) || (distance == std::abs(best - wanted) && dpi < best))
            best = dpi;
    }
    return best;
}

} // namespace numora::scanning
