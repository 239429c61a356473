/*
 * Places the summary graph's texts using plain geometry, with angles measured clockwise from
 * twelve o'clock. pieLabelsShown boxes each slice's label with pieLabelRect and admits the boxes
 * greedily, largest value first, while none overlap. legendColumns splits legend entries into rows
 * and columns. barNames decides whether the names under the bars lie down.
 */
#include "statistics/chart_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace numora::statistics {

namespace {

// Room kept free around a label and between the names under the bars.
constexpr double kLabelGap = 2;

QPointF offset(double degrees, double length)
{
    // Screen y grows downward, so 0 degrees gives (0, -length), straight up, and 90 degrees gives
    // (length, 0), to the right.
    const double radians = degrees * std::numbers::pi / 180;
    return {std::sin(radians) * length, -std::cos(radians) * length};
}

} // namespace

QRectF pieLabelRect(double startAngle, double spanAngle, QSizeF size, double radius, double armLength)
{
    const double middle = std::fmod(startAngle + spanAngle / 2, 360.0);
    double arm = middle;
    // An arm within 10 degrees of straight down is bent to 170 or 190, so its label clearly takes
    // one side. An arm at exactly 180 stays as it is and counts as the left half.
    if (arm > 170 && arm < 180)
        arm = 170;
    else if (arm > 180 && arm < 190)
        arm = 190;
    const QPointF armEnd = offset(middle, radius) + offset(arm, armLength);
    QRectF rect(QPointF(), size);
    rect.moveBottomLeft(arm < 180 ? armEnd : armEnd - QPointF(size.width(), 0));
    return rect;
}

std::vector<bool> pieLabelsShown(const std::vector<PieLabel> &slices, double radius, double armLength)
{
    std::vector<bool> shown(slices.size(), false);
    const double sum = std::accumulate(slices.begin(), slices.end(), 0.0, [](double total, const PieLabel &slice) {
        return total + std::max(slice.value, 0.0);
    });
    // With no positive value there is no total to share 360 degrees by, so no label shows.
    if (sum <= 0)
        return shown;
    std::vector<QRectF> rects;
    double start = 0;
    for (const PieLabel &slice : slices) {
        const double span = 360 * std::max(slice.value, 0.0) / sum;
        rects.push_back(pieLabelRect(start, span, slice.size, radius, armLength)
                            .adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap));
        start += span;
    }
    std::vector<size_t> bySize(slices.size());
    std::iota(bySize.begin(), bySize.end(), size_t(0));
    // The sort is stable, so between slices of equal value the earlier slice claims room first.
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&](size_t a, size_t b) { return slices[a].value > slices[b].value; });
    std::vector<QRectF> taken;
    for (size_t slice : bySize) {
        if (slices[slice].value <= 0)
            continue;
        const QRectF &rect = rects[slice];
        if (std::none_of(taken.begin(), taken.end(), [&](const QRectF &other) { return other.intersects(rect); })) {
            taken.push_back(rect);
            shown[slice] = true;
        }
    }
    return shown;
}

LegendColumns legendColumns(int entries, double entryHeight, double height)
{
    if (entries <= 0)
        return {};
    // For example, 7 entries of height 10 in a height of 35 give 3 rows and (7+2)/3 = 3 columns.
    // An entry height of zero or less puts every entry in one column.
    const int rows = entryHeight > 0 ? std::clamp(int(height / entryHeight), 1, entries) : entries;
    return {rows, (entries + rows - 1) / rows};
}

BarNames barNames(bool lieDown, double widestName, double nameHeight, double plotWidth, int bars)
{
    if (bars <= 0)
        return {lieDown, 0};
    if (lieDown && widestName + kLabelGap <= plotWidth / bars)
        return {true, 0};
    return {false, bars * (nameHeight + kLabelGap)};
}

} // namespace numora::statistics
