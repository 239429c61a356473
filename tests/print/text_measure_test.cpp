/*
 * Checks how TextMeasure measures and cuts text: the font a spec resolves to, that cutToWidth
 * gives the longest prefix that fits without splitting a grapheme cluster, what empty or
 * degenerate widths give, and that widths scale with point size. fontOf builds the font specs and
 * clusterEnds lists the legal cut points. expectLongestFittingPrefix checks one cut against both:
 * the prefix must fit, must end on a boundary, and must stop fitting once one more cluster is
 * added.
 */
#include "print/qt_font.h"
#include "print/text_measure.h"
#include "support/qt_printers.h"

#include <QFontInfo>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

using namespace numora::print;

namespace {

// Sets only family, size, bold and italic; any other FontSpec field keeps its default.
FontSpec fontOf(const QString &family, double points, bool bold = false, bool italic = false)
{
    FontSpec font;
    font.family = family;
    font.pointSize = points;
    font.bold = bold;
    font.italic = italic;
    return font;
}

std::vector<qsizetype> clusterEnds(const QString &text)
{
    std::vector<qsizetype> ends{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary())
        ends.push_back(end);
    return ends;
}

// The cut must fit, must be a prefix ending between clusters, and one cluster more must
// not fit: the longest prefix, not just some prefix.
void expectLongestFittingPrefix(const TextMeasure &measure, const FontSpec &font,
                                const QString &text, double width)
{
    // The checks run inside nested loops, so each failure is labelled with the font, the width and
    // the text that caused it.
    SCOPED_TRACE(testing::Message()
                 << font.family.toStdString() << ' ' << font.pointSize << "pt, width " << width
                 << ", \"" << text.toStdString() << '"');
    const QString cut = measure.cutToWidth(font, text, width);
    // ASSERT rather than EXPECT: the checks below assume the cut is a prefix of the text.
    ASSERT_TRUE(text.startsWith(cut));
    EXPECT_LE(measure.textWidth(font, cut), width);
    const std::vector<qsizetype> ends = clusterEnds(text);
    // A cut that ends inside a cluster has a length that is not in the list of boundaries.
    const auto end = std::find(ends.begin(), ends.end(), cut.size());
    ASSERT_NE(end, ends.end()) << "cut inside a grapheme cluster at " << cut.size();
    // When the cut is the whole text there is no next cluster, so only the "fits" half can be
    // checked.
    if (std::next(end) != ends.end()) {
        EXPECT_GT(measure.textWidth(font, text.left(*std::next(end))), width);
    }
}

TEST(TextMeasure, ArialIsPrintedWithItsMetricCompatibleSubstitute)
{
    // QFontInfo reports the family the font system actually matched, so this passes only where
    // Liberation Sans is installed and chosen for Arial.
    EXPECT_EQ(QFontInfo(qtFontOf(fontOf(QStringLiteral("Arial"), 10))).family(),
              QStringLiteral("Liberation Sans"));
}

TEST(TextMeasure, CutTextIsTheLongestPrefixThatFits)
{
    const TextMeasure measure;
    // Covers plain, bold, italic and a fractional point size across three families.
    const std::vector<FontSpec> fonts{fontOf(QStringLiteral("Arial"), 10),
                                      fontOf(QStringLiteral("Arial"), 24, true),
                                      fontOf(QStringLiteral("Times New Roman"), 8, false, true),
                                      fontOf(QStringLiteral("Courier New"), 12.5)};
    // Ordinary words, a run of wide letters before narrow ones where the cut position depends on
    // the glyph widths, and non-ASCII Latin letters.
    const QStringList texts{QStringLiteral("Silver dollar, 1921 Morgan, Philadelphia mint"),
                            QStringLiteral("WWWWWWWWWWiiiiiiiiii"),
                            QStringLiteral("Ærøskøbing 1½ øre Ŧ")};
    for (const FontSpec &font : fonts) {
        for (const QString &text : texts) {
            // Widths run from far below one glyph to well above a line of text, so cuts that keep
            // nothing, part of the text and all of it are all tried.
            for (double width : {0.01, 0.08, 0.3, 1.0, 2.7, 40.0})
                expectLongestFittingPrefix(measure, font, text, width);
        }
    }
}

TEST(TextMeasure, GraphemeClustersAreNeverSplit)
{
    const TextMeasure measure;
    const FontSpec font = fontOf(QStringLiteral("Arial"), 10);
    // Each e is followed by a combining acute accent, the middle text holds three flags made of
    // regional-indicator pairs (four UTF-16 units each), and the last puts a thumbs-up with a
    // skin-tone modifier between two letters.
    const QStringList texts{
        QStringLiteral("e\u0301e\u0301e\u0301e\u0301e\u0301"),
        QStringLiteral("\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\U0001F1EE\U0001F1F9"),
        QStringLiteral("a\U0001F44D\U0001F3FDb")};
    for (const QString &text : texts) {
        const double full = measure.textWidth(font, text);
        // Steps through 38 widths from 0 to the full width. The extra 0.01 keeps the last step
        // even when the added-up fractions of full land slightly above it.
        for (double width = 0; width <= full + 0.01; width += full / 37)
            expectLongestFittingPrefix(measure, font, text, width);
    }
}

TEST(TextMeasure, NothingFitsInNoWidth)
{
    const TextMeasure measure;
    const FontSpec font = fontOf(QStringLiteral("Arial"), 10);
    // Empty text, zero, negative and NaN widths all give an empty cut. Every comparison with NaN
    // is false, so NaN cannot pass as a fitting width.
    EXPECT_EQ(measure.cutToWidth(font, QString(), 5), QString());
    EXPECT_EQ(measure.cutToWidth(font, QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(measure.cutToWidth(font, QStringLiteral("abc"), -1), QString());
    EXPECT_EQ(measure.cutToWidth(font, QStringLiteral("abc"), qQNaN()), QString());
    EXPECT_EQ(measure.textWidth(font, QString()), 0);
}

// Unhinted outlines scale linearly: the same text is twice as wide at twice the size, up
// to the engine's 1/64 dot per glyph (hinted advances would be off by up to half a dot
// each), which is what keeps a measured width true on every device.
TEST(TextMeasure, WidthsScaleWithTheFontSize)
{
    const TextMeasure measure;
    const QString text = QStringLiteral("Lincoln cent, wheat ears, 1909-S VDB");
    const double small = measure.textWidth(fontOf(QStringLiteral("Arial"), 10), text);
    // The tolerance is 1/64 dot for each of the text's 36 UTF-16 units, that is 36/64 dots,
    // divided by kFontDotsPerInch, so widths are compared in inches.
    EXPECT_NEAR(measure.textWidth(fontOf(QStringLiteral("Arial"), 20), text), 2 * small,
                double(text.size()) / 64 / kFontDotsPerInch);
    // Rough bounds for 36 characters of 10-point Arial in inches; widths measured in points or
    // dots would fall far outside them.
    EXPECT_GT(small, 1.5);
    EXPECT_LT(small, 3.5);
    const FontSpec font = fontOf(QStringLiteral("Arial"), 10);
    // The descent must be positive and smaller than half the line height.
    EXPECT_GT(measure.descent(font), 0);
    EXPECT_LT(measure.descent(font), TextMeasure::lineHeight(font) / 2);
}

} // namespace
