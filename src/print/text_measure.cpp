#include "print/text_measure.h"

#include "print/qt_font.h"

#include <QTextBoundaryFinder>

#include <vector>

namespace numora::print {

const QFontMetricsF &TextMeasure::metricsOf(const FontSpec &font) const
{
    for (const CachedFont &cached : fonts_) {
        if (cached.spec == font)
            return cached.metrics;
    }
    fonts_.push_back({font, QFontMetricsF(qtFontOf(font))});
    return fonts_.back().metrics;
}

double TextMeasure::textWidth(const FontSpec &font, const QString &text) const
{
    if (text.isEmpty())
        return 0;
    return metricsOf(font).horizontalAdvance(text) / kFontDotsPerInch;
}

double TextMeasure::descent(const FontSpec &font) const
{
    return metricsOf(font).descent() / kFontDotsPerInch;
}

QString TextMeasure::cutToWidth(const FontSpec &font, const QString &text, double width) const
{
    if (text.isEmpty() || !(width > 0))
        return {};
    const QFontMetricsF &metrics = metricsOf(font);
    const double widthInDots = width * kFontDotsPerInch;
    const auto fits = [&](qsizetype length) { return metrics.horizontalAdvance(text.left(length)) <= widthInDots; };

    // Cluster ends are found only as far as the search needs them: a long memo paragraph
    // is cut a line at a time, and each cut must cost about the line, not the paragraph.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    std::vector<qsizetype> clusterEnds;
    const auto clustersUpTo = [&](size_t wanted) {
        while (clusterEnds.size() < wanted) {
            const qsizetype next = finder.toNextBoundary();
            if (next <= 0)
                break;
            clusterEnds.push_back(next);
        }
        return std::min(wanted, clusterEnds.size());
    };

    // Grow the prefix until it no longer fits, then bisect between the last fit and it.
    size_t fitting = 0;
    size_t tooLong = 0;
    for (size_t probe = 8;; probe *= 2) {
        const size_t available = clustersUpTo(probe);
        if (!fits(clusterEnds[available - 1])) {
            tooLong = available;
            break;
        }
        fitting = available;
        if (available < probe)
            return text;
    }
    while (tooLong - fitting > 1) {
        const size_t middle = fitting + (tooLong - fitting) / 2;
        if (fits(clusterEnds[middle - 1]))
            fitting = middle;
        else
            tooLong = middle;
    }
    return fitting == 0 ? QString() : text.left(clusterEnds[fitting - 1]);
}

} // namespace numora::print
