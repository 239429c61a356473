/*
 * Window-free preview calculations. Zooms are clamped to 10–800 at one decimal and step through
 * kZoomSteps, while fitted zooms round down. The page is centred on a canvas at least as large as
 * the viewport, and ruler marks are spaced as finely as their pixel gaps allow.
 */
#include "reports/preview_rules.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace numora::reports::preview {

namespace {

// Marks closer than this run together into a grey band.
constexpr double kSmallestMarkGap = 4;
// Room for a label's digits between two labelled marks.
constexpr double kSmallestLabelGap = 24;

// For example 123.45 becomes 1234.5, rounds to 1235 and gives 123.5.
double oneDecimal(double percent) { return std::round(percent * 10) / 10; }

// Fitted zooms round down, so the page still fits at the zoom the field shows.
double fitted(double percent)
{
    // Floor rather than round: 123.48 gives 123.4, not 123.5, so the sheet still fits.
    return std::clamp(std::floor(percent * 10) / 10, kSmallestZoom, kLargestZoom);
}

} // namespace

double clampZoom(double percent)
{
    // NaN fails every comparison and std::clamp would pass it through, so it is caught first;
    // infinities clamp to the ends.
    if (std::isnan(percent))
        return kStartZoom;
    return oneDecimal(std::clamp(percent, kSmallestZoom, kLargestZoom));
}

double zoomIn(double percent)
{
    // upper_bound finds the first step strictly above: 100 gives 125, a fitted 87.3 gives 100, and
    // 800 runs off the end and stays 800.
    const auto next =
        std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), clampZoom(percent));
    return next == std::end(kZoomSteps) ? kLargestZoom : *next;
}

double zoomOut(double percent)
{
    // lower_bound finds the first step at or above the value, and the one before it lies strictly
    // below: 100 gives 75, 87.3 gives 75, and 10 stays 10.
    const auto first =
        std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), clampZoom(percent));
    return first == std::begin(kZoomSteps) ? kSmallestZoom : *std::prev(first);
}

QString zoomText(double percent, QChar decimalPoint)
{
    // Always one decimal: 150 with ',' shows "150,0".
    return QString::number(oneDecimal(percent), 'f', 1).replace(u'.', decimalPoint);
}

std::optional<double> readZoom(const QString &text)
{
    QString number = text.trimmed();
    if (number.endsWith(u'%'))
        number.chop(1);
    number.replace(u',', u'.');
    bool ok = false;
    const double percent = number.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(percent))
        return std::nullopt;
    return clampZoom(percent);
}

std::optional<int> readPageNumber(const QString &text, int pageCount)
{
    bool ok = false;
    // As a double, so a number past any int still reads, as the last page.
    const double page = text.trimmed().toDouble(&ok);
    if (!ok || std::isnan(page) || pageCount < 1)
        return std::nullopt;
    // Truncates, then clamps: "3.9" gives 3, "0" gives 1, and "1e12" with 5 pages gives 5.
    return int(std::clamp(std::trunc(page), 1.0, double(pageCount)));
}

PagePlacement placePage(QSizeF sheetInches, double pixelsPerInch, QSize viewport)
{
    const QSize page(qRound(sheetInches.width() * pixelsPerInch),
                     qRound(sheetInches.height() * pixelsPerInch));
    // For example, an 8.5 × 11 inch sheet at 96 pixels per inch is 816 × 1056; in a 1000 × 600
    // viewport the canvas is 1000 × 1080 and the page sits at (92, 12).
    const QSize canvas = (page + QSize(2 * kPageGap, 2 * kPageGap)).expandedTo(viewport);
    return {canvas, QRect(QPoint((canvas.width() - page.width()) / 2,
                                 (canvas.height() - page.height()) / 2),
                          page)};
}

double pageWidthZoom(QSizeF sheetInches, double screenDotsPerInch, int viewportWidth)
{
    // Guards the division. A viewport 840 wide shows 8.5 inches at 96 dpi at (840 − 24) / 816 ×
    // 100 = 100.
    if (sheetInches.width() <= 0 || screenDotsPerInch <= 0)
        return kStartZoom;
    return fitted((viewportWidth - 2 * kPageGap) / (sheetInches.width() * screenDotsPerInch) * 100);
}

double wholePageZoom(QSizeF sheetInches, double screenDotsPerInch, QSize viewport)
{
    if (sheetInches.height() <= 0 || screenDotsPerInch <= 0)
        return pageWidthZoom(sheetInches, screenDotsPerInch, viewport.width());
    const double heightZoom =
        (viewport.height() - 2 * kPageGap) / (sheetInches.height() * screenDotsPerInch) * 100;
    // The smaller of the two fits, so both dimensions fit.
    return std::min(pageWidthZoom(sheetInches, screenDotsPerInch, viewport.width()),
                    fitted(heightZoom));
}

std::vector<RulerMark> rulerMarks(RulerUnit unit, double pixelsPerInch, double from, double to)
{
    std::vector<RulerMark> marks;
    const double pixelsPerUnit = unit == RulerUnit::Inches ? pixelsPerInch : pixelsPerInch / 2.54;
    // Negated comparisons, so a NaN scale or bound also returns no marks.
    if (!(pixelsPerUnit > 0) || !(to >= from))
        return marks;
    // Inches halve down to eighths, centimetres go to halves and millimetres.
    const std::vector<int> divisionChoices =
        unit == RulerUnit::Inches ? std::vector<int>{8, 4, 2, 1} : std::vector<int>{10, 2, 1};
    int divisions = 1;
    // The finest division leaving at least 4 pixels wins. At 96 pixels per inch, 12-pixel eighths
    // are chosen; a centimetre of 37.8 pixels gets halves, because millimetres would be 3.78
    // pixels apart.
    for (const int choice : divisionChoices)
        if (pixelsPerUnit / choice >= kSmallestMarkGap) {
            divisions = choice;
            break;
        }
    int labelEvery = 1;
    // Labels stay at least 24 pixels apart; at 9.6 pixels per inch every fifth inch is labelled,
    // and 50 is taken even when still too close.
    for (const int choice : {1, 2, 5, 10, 20, 50})
        if (pixelsPerUnit * choice >= kSmallestLabelGap || choice == 50) {
            labelEvery = choice;
            break;
        }
    const double step = pixelsPerUnit / divisions;
    // Marks lie within from and to, so indices may be negative when the range starts off the
    // sheet.
    const long long first = (long long)std::ceil(from / step);
    const long long last = (long long)std::floor(to / step);
    for (long long i = first; i <= last; ++i) {
        RulerMark mark;
        mark.offset = double(i) * step;
        // Non-negative remainder even for negative indices: i = −3 with 8 divisions gives 5, not
        // −3.
        const long long within = ((i % divisions) + divisions) % divisions;
        if (within == 0) {
            const long long unitNumber = i / divisions;
            if (unitNumber % labelEvery == 0)
                mark.label = QString::number(unitNumber);
        } else {
            // Only an even division count has a half mark: with eighths, within 4 is the half
            // (depth 1), and quarters and eighths are depth 2.
            mark.depth = divisions % 2 == 0 && within == divisions / 2 ? 1 : 2;
        }
        marks.push_back(mark);
    }
    return marks;
}

} // namespace numora::reports::preview
