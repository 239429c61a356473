#include "print/text_measure.h"

#include "print/qt_font.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace numora::print {

namespace {

// Texts up to this length are measured whole first: most values fit their column, and
// then one measurement is all the cut costs. Longer ones (memo paragraphs) are grown
// from the front, so a cut costs about the line, not the paragraph.
constexpr qsizetype kMeasuredWholeFirst = 256;
constexpr size_t kFirstGrowth = 16;
constexpr qsizetype kRememberedWidths = 4096;

} // namespace

size_t TextMeasure::fontIndexOf(const FontSpec &font) const
{
    for (size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i].wanted == font)
            return i;
    }
    fonts_.push_back({font, QFontMetricsF(qtFontOf(font))});
    return fonts_.size() - 1;
}

double TextMeasure::dotsOf(size_t font, const QString &text) const
{
    if (text.isEmpty())
        return 0;
    const std::pair key{font, text};
    if (const auto known = widths_.constFind(key); known != widths_.cend())
        return *known;
    // Forgetting everything now and then keeps the memory flat over any printout.
    if (widths_.size() >= kRememberedWidths)
        widths_.clear();
    const double dots = fonts_[font].metrics.horizontalAdvance(text);
    widths_.insert(key, dots);
    return dots;
}

double TextMeasure::textWidth(const FontSpec &font, const QString &text) const
{
    return dotsOf(fontIndexOf(font), text) / kFontDotsPerInch;
}

double TextMeasure::descent(const FontSpec &font) const
{
    return fonts_[fontIndexOf(font)].metrics.descent() / kFontDotsPerInch;
}

QString TextMeasure::cutToWidth(const FontSpec &font, const QString &text, double width) const
{
    if (text.isEmpty() || !(width > 0))
        return {};
    const size_t index = fontIndexOf(font);
    const double limit = width * kFontDotsPerInch;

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
    const auto dotsUpTo = [&](size_t clusters) {
        return dotsOf(index, text.left(clusterEnds[clusters - 1]));
    };

    // A bracket of cluster counts: `fitting` fits, `tooLong` does not.
    size_t fitting = 0;
    double fittingDots = 0;
    size_t tooLong = 0;
    double tooLongDots = 0;
    if (text.size() <= kMeasuredWholeFirst) {
        tooLongDots = dotsOf(index, text);
        if (tooLongDots <= limit)
            return text;
        tooLong = clustersUpTo(size_t(text.size()));
    } else {
        for (size_t probe = kFirstGrowth;; probe *= 2) {
            const size_t available = clustersUpTo(probe);
            const double dots = dotsUpTo(available);
            if (dots > limit) {
                tooLong = available;
                tooLongDots = dots;
                break;
            }
            if (available < probe)
                return text;
            fitting = available;
            fittingDots = dots;
        }
    }
    for (bool guided = true; tooLong - fitting > 1; guided = !guided) {
        // Widths grow about evenly with the clusters, so a guess from the widths at both
        // ends is usually within a cluster of the answer; plain halving in between keeps
        // the worst case logarithmic.
        size_t probe = fitting + (tooLong - fitting) / 2;
        if (guided && tooLongDots > fittingDots) {
            const double share = (limit - fittingDots) / (tooLongDots - fittingDots);
            probe = std::clamp(fitting + size_t(share * double(tooLong - fitting)), fitting + 1,
                               tooLong - 1);
        }
        const double dots = dotsUpTo(probe);
        if (dots <= limit) {
            fitting = probe;
            fittingDots = dots;
        } else {
            tooLong = probe;
            tooLongDots = dots;
        }
    }
    return fitting == 0 ? QString() : text.left(clusterEnds[fitting - 1]);
}

} // namespace numora::print
