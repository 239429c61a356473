/*
 * Tests the layout functions of the statistics charts: where a pie slice's label goes, which pie
 * labels are shown, how many columns a legend takes and whether bar names lie down. Each function
 * takes sizes, angles or counts and returns plain geometry or flags, so the tests feed fixed
 * numbers and compare the results directly.
 */
#include "statistics/chart_layout.h"

#include <gtest/gtest.h>

namespace numora::statistics {
namespace {

// All pie tests share one label size, radius and arm length.
constexpr QSizeF kLabel(48, 16);
constexpr double kRadius = 100;
constexpr double kArm = 15;

TEST(PieLabelsTest, ALabelHangsOutsideItsSliceOnItsSideOfThePie)
{
    struct Case {
        const char *what;
        double start, span;
        QRectF expected;
    };
    // The expected rectangles show angles measured clockwise from twelve o'clock with y growing
    // downward. A middle angle of 90 puts the left edge at radius plus arm, 115, with the bottom
    // on y = 0; at 270 the right edge sits at -115, so left is -163. Straight up gives a top of
    // -(100 + 15 + 16) = -131.
    const Case cases[] = {
        {"a slice round three o'clock reads rightwards from its arm", 45, 90, QRectF(115, -16, 48, 16)},
        {"a slice round nine o'clock reads leftwards to its arm", 225, 90, QRectF(-163, -16, 48, 16)},
        {"straight up", -10, 20, QRectF(0, -131, 48, 16)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRectF rect = pieLabelRect(c.start, c.span, kLabel, kRadius, kArm);
        EXPECT_NEAR(rect.left(), c.expected.left(), 1e-9);
        EXPECT_NEAR(rect.top(), c.expected.top(), 1e-9);
        EXPECT_EQ(rect.size(), c.expected.size());
    }
    // An arm nearly straight down is bent away from the other half's labels.
    const QRectF down = pieLabelRect(170, 10, kLabel, kRadius, kArm);
    EXPECT_GT(down.left(), 0);
}

TEST(PieLabelsTest, OnlyLabelsWithRoomShowAndTheLargerSlicesComeFirst)
{
    struct Case {
        const char *what;
        std::vector<double> values;
        std::vector<bool> shown;
    };
    // In the last case the total is 100, so the first three slices span 3.6, 7.2 and 3.6 degrees
    // from twelve o'clock, and only the middle one keeps its label.
    const Case cases[] = {
        {"two halves", {1, 1}, {true, true}},
        {"eight equal slices round a roomy pie", std::vector<double>(8, 1), std::vector<bool>(8, true)},
        {"slices of no positive value have no label", {0, -1, 5}, {false, false, true}},
        {"nothing positive: no labels", {0, 0}, {false, false}},
        // Three thin slices side by side near twelve o'clock: the larger middle one wins.
        {"neighbours crowding one another", {1, 2, 1, 96}, {false, true, false, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PieLabel> slices;
        for (double value : c.values)
            slices.push_back({value, kLabel});
        EXPECT_EQ(pieLabelsShown(slices, kRadius, kArm), c.shown);
    }
}

// The crowded pie a summary of many small groups makes: whatever is shown stands apart.
TEST(PieLabelsTest, NoTwoShownLabelsOfACrowdedPieOverlap)
{
    std::vector<PieLabel> slices{{300, kLabel}, {300, kLabel}, {300, kLabel}};
    // The three slices of 300 and 27 smaller ones from 40 to 66 add up to 2331.
    for (int n = 0; n < 27; ++n)
        slices.push_back({40.0 + n, kLabel});
    const std::vector<bool> shown = pieLabelsShown(slices, kRadius, kArm);
    double sum = 0;
    for (const PieLabel &slice : slices)
        sum += slice.value;
    std::vector<QRectF> rects;
    // The spans are laid out the way a pie is drawn, from angle 0 in slice order, so the
    // rectangles tested are those the chart would show.
    double start = 0;
    for (size_t n = 0; n < slices.size(); ++n) {
        const double span = 360 * slices[n].value / sum;
        if (shown[n])
            rects.push_back(pieLabelRect(start, span, kLabel, kRadius, kArm));
        start += span;
    }
    EXPECT_TRUE(shown[0] && shown[1] && shown[2]);
    // Some labels must be dropped, and more than the three large ones must stay.
    EXPECT_LT(rects.size(), slices.size());
    EXPECT_GT(rects.size(), 3u);
    for (size_t a = 0; a < rects.size(); ++a)
        for (size_t b = a + 1; b < rects.size(); ++b)
            EXPECT_FALSE(rects[a].intersects(rects[b])) << a << " and " << b;
}

TEST(LegendColumnsTest, ALegendTakesAsManyColumnsAsItsHeightNeeds)
{
    struct Case {
        int entries;
        double height;
        int rows, columns;
    };
    // Rows are 20 high, so 400 holds 20 rows: 99 entries take 20 rows and 5 columns. A height of
    // 10 still yields one row, so 3 entries spread over 3 columns.
    const Case cases[] = {
        {0, 400, 0, 0}, {14, 400, 14, 1}, {20, 400, 20, 1}, {99, 400, 20, 5}, {3, 10, 1, 3},
    };
    for (const Case &c : cases) {
        const LegendColumns grid = legendColumns(c.entries, 20, c.height);
        EXPECT_EQ(grid.rows, c.rows) << c.entries << " in " << c.height;
        EXPECT_EQ(grid.columns, c.columns) << c.entries << " in " << c.height;
    }
}

TEST(BarNamesTest, NamesLieDownOnlyWhereEachFitsItsBar)
{
    struct Case {
        const char *what;
        bool lieDown;
        double widest;
        int bars;
        BarNames expected;
    };
    // When names stand up, the expected least plot width is bars × (16 + 2), using the 16 passed
    // as the third argument; lying names need no least width, so they give 0.
    const Case cases[] = {
        {"ten short names", true, 40, 10, {true, 0}},
        {"a name wider than its bar stands up", true, 80, 10, {false, 10 * (16 + 2)}},
        {"standing names asked for", false, 10, 10, {false, 10 * (16 + 2)}},
        {"99 bars need more room than given", true, 40, 99, {false, 99 * (16 + 2)}},
        {"no bars", true, 40, 0, {true, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const BarNames names = barNames(c.lieDown, c.widest, 16, 600, c.bars);
        EXPECT_EQ(names.lyingDown, c.expected.lyingDown);
        EXPECT_EQ(names.leastPlotWidth, c.expected.leastPlotWidth);
    }
}

} // namespace
} // namespace numora::statistics
