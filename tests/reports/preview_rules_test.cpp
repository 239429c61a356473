/*
 * Tests the preview's pure rules: zoom stepping and reading, page-number reading, where a page
 * sits in the view, the fitted zooms, and ruler marks. Each function takes plain numbers, so every
 * case calls it directly.
 */
#include "reports/preview_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace numora::reports::preview {
namespace {

TEST(PreviewZoomTest, StepsGoToTheNextStepAndStopAtTheRangeEnds)
{
    const struct {
        double from;
        double in;
        double out;
    } cases[] = {
        {100, 125, 75},     {87.3, 100, 75}, // a fitted zoom between steps
        {10, 25, 10},                        // the smallest stays
        {800, 800, 600},                     // the largest stays
        {5, 25, 10},                         // outside the range first comes into it
        {100000, 800, 600},
    };
    // 5 is first brought up to 10, so one step in lands on 25 and one step out stays at 10. 100000
    // comes down to 800, which zooming in keeps and zooming out lowers to 600.
    for (const auto &c : cases) {
        EXPECT_EQ(zoomIn(c.from), c.in) << c.from;
        EXPECT_EQ(zoomOut(c.from), c.out) << c.from;
    }
}

TEST(PreviewZoomTest, TheZoomFieldReadsAnyNumberIntoTheRangeAtOneDecimal)
{
    const struct {
        const char *typed;
        std::optional<double> zoom;
    } cases[] = {
        {"150", 150},
        {" 87.25 ", 87.3},
        {"87,25", 87.3},
        {"120%", 120},
        {"0", kSmallestZoom},
        {"-40", kSmallestZoom},
        {"100000", kLargestZoom},
        {"1e300", kLargestZoom},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
    };
    // 87.25 rounds to 87.3. Spaces, a comma decimal and a trailing % are accepted. Zero, negatives
    // and huge finite numbers clamp to the range ends, while empty text, letters, inf and nan give
    // no zoom.
    for (const auto &c : cases)
        EXPECT_EQ(readZoom(QString::fromLatin1(c.typed)), c.zoom) << c.typed;
    EXPECT_EQ(zoomText(87.25, u','), QStringLiteral("87,3"));
    EXPECT_EQ(zoomText(100, u'.'), QStringLiteral("100.0"));
}

TEST(PreviewPageFieldTest, AnyNumberLandsOnAPageThatExists)
{
    const struct {
        const char *typed;
        int pages;
        std::optional<int> page;
    } cases[] = {
        {"3", 5, 3},
        {"0", 5, 1},
        {"-7", 5, 1},
        {"99", 5, 5},
        {"99999999999999999999", 5, 5},
        {"2.9", 5, 2},
        {"x", 5, std::nullopt},
        {"", 5, std::nullopt},
        {"1", 0, std::nullopt},
    };
    // Numbers clamp to 1..pages and 2.9 truncates to 2. A number too large for an int still lands
    // on the last page, and zero pages accept nothing.
    for (const auto &c : cases)
        EXPECT_EQ(readPageNumber(QString::fromLatin1(c.typed), c.pages), c.page)
            << c.typed << " of " << c.pages;
}

TEST(PreviewPlacementTest, APageSmallerThanTheViewSitsInItsMiddleALargerOneKeepsItsGap)
{
    // At 10 pixels an inch the page is 85 × 110. Centred in 400 × 300, it starts at (400 − 85) / 2
    // = 157.5, kept as 157, and at (300 − 110) / 2 = 95.
    const PagePlacement small = placePage({8.5, 11}, 10, {400, 300}); // 85 x 110 pixels
    EXPECT_EQ(small.canvas, QSize(400, 300));
    EXPECT_EQ(small.page, QRect(157, 95, 85, 110));

    const PagePlacement large = placePage({8.5, 11}, 96, {400, 300});
    // At 816 × 1056 the page is larger than the view, so it sits kPageGap from the corner and the
    // canvas grows by one gap on each side.
    EXPECT_EQ(large.page, QRect(kPageGap, kPageGap, 816, 1056));
    EXPECT_EQ(large.canvas, QSize(816 + 2 * kPageGap, 1056 + 2 * kPageGap));
}

TEST(PreviewPlacementTest, FittedZoomsFitTheSheetWithItsGap)
{
    const QSizeF letter(8.5, 11);
    // The zoom is a percentage of 96 pixels an inch; it fits the 840-pixel width, and 0.2 more
    // would not.
    const double width = pageWidthZoom(letter, 96, 840);
    EXPECT_LE(placePage(letter, 96 * width / 100, {840, 100}).canvas.width(), 840);
    EXPECT_GT(placePage(letter, 96 * (width + 0.2) / 100, {840, 100}).canvas.width(), 840);

    const double whole = wholePageZoom(letter, 96, {2000, 600});
    // The 600-pixel height limits the page, so the canvas is exactly the view and this zoom is
    // below the width zoom.
    EXPECT_EQ(placePage(letter, 96 * whole / 100, {2000, 600}).canvas, QSize(2000, 600));
    EXPECT_LT(whole, width);
    // A view too small for any page stays at the smallest zoom.
    EXPECT_EQ(wholePageZoom(letter, 96, {10, 10}), kSmallestZoom);
}

TEST(PreviewRulerTest, MarksFollowTheUnitAndThinOutAsTheZoomShrinks)
{
    // 96 pixels an inch: eighths, a label on every inch.
    const std::vector<RulerMark> inches = rulerMarks(RulerUnit::Inches, 96, -5, 100);
    // Eighths 12 pixels apart from 0 to 96 give nine marks; −5 and 100 add none.
    ASSERT_EQ(inches.size(), 9u);
    EXPECT_EQ(inches[0], (RulerMark{0, 0, QStringLiteral("0")}));
    EXPECT_EQ(inches[4], (RulerMark{48, 1, {}}));
    EXPECT_EQ(inches[1].depth, 2);
    EXPECT_EQ(inches[8], (RulerMark{96, 0, QStringLiteral("1")}));

    // Centimetres at 96 pixels an inch: 37.8 pixels a centimetre, millimetres are too
    // close, halves remain; labels every centimetre.
    const std::vector<RulerMark> centimetres = rulerMarks(RulerUnit::Centimetres, 96, 0, 96);
    ASSERT_EQ(centimetres.size(), 6u);
    EXPECT_NEAR(centimetres[1].offset, 96 / 2.54 / 2, 1e-9);
    EXPECT_EQ(centimetres[1].depth, 1);
    EXPECT_EQ(centimetres[2].label, QStringLiteral("1"));

    // At the smallest zoom halves only, a label on every fifth inch.
    const std::vector<RulerMark> far = rulerMarks(RulerUnit::Inches, 9.6, 0, 100);
    // Halves 4.8 pixels apart fit 21 times between 0 and 100, and mark 10 is the fifth inch.
    ASSERT_EQ(far.size(), 21u);
    EXPECT_EQ(far[1].depth, 1);
    EXPECT_EQ(far[2].label, QString());
    EXPECT_EQ(far[10].label, QStringLiteral("5"));
}

} // namespace
} // namespace numora::reports::preview
