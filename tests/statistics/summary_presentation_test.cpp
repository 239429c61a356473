#include "database/record_schema.h"
#include "statistics/summary_fields.h"
#include "statistics/summary_layout.h"
#include "statistics/summary_table.h"
#include "support/coin_table.h"

#include <gtest/gtest.h>

namespace numora::statistics {
namespace {

TEST(SummaryFieldsTest, NotesAndPicturesCannotGroupAndOnlyAmountsAreTotalled)
{
    // The catalogue's own layout: field 10 is the small picture, 25 the notes, 26 the
    // picture; the amounts are cost, market value, weight, silver, gold and custom 1.
    const store::FieldList columns = database::recordTableFields();
    const std::vector<int> grouping = groupingFields(columns, 26);
    EXPECT_EQ(grouping.size(), 23u);
    for (int excluded : {9, 24, 25})
        EXPECT_EQ(std::count(grouping.begin(), grouping.end(), excluded), 0) << excluded;
    EXPECT_EQ(valueFields(columns, 26), (std::vector<int>{7, 8, 15, 16, 17, 18}));

    // Fewer names than columns: only named fields are offered.
    EXPECT_EQ(groupingFields(test::coinFields(), 2), (std::vector<int>{0, 1}));
    EXPECT_EQ(valueFields(test::coinFields(), 9), (std::vector<int>{1, 2}));
}

TEST(SummaryColumnsTest, NumberColumnsWidenToTheirTextsAtTheNameColumnsCost)
{
    struct Case {
        const char *what;
        SummaryColumnWidths needed;
        SummaryColumnWidths expected;
    };
    const SummaryColumnWidths base{255, 58, 83, 38};
    const Case cases[] = {
        {"everything fits", {999, 40, 60, 30}, {255, 58, 83, 38}},
        {"a five-digit count and a long value name", {0, 70, 120, 38}, {206, 70, 120, 38}},
        {"the name column keeps its minimum", {0, 158, 283, 38}, {100, 158, 283, 38}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(widenNumberColumns(base, c.needed, 100), c.expected);
    }
    // A name column already below the minimum is not widened by it.
    EXPECT_EQ(widenNumberColumns({50, 58, 83, 38}, {0, 60, 0, 0}, 100), (SummaryColumnWidths{50, 60, 83, 38}));
}

TEST(ChartPrintRectTest, KeepsTheChartsProportionsInsideTheMargins)
{
    struct Case {
        const char *what;
        QSizeF page;
        QSizeF chart;
        QRectF expected;
    };
    const Case cases[] = {
        // Letter portrait: the box is 0.85, 1.1 to 7.65, 9.9 (6.8 by 8.8 inches).
        {"a wide window fills the width", {8.5, 11}, {800, 400}, {0.85, 1.1, 6.8, 3.4}},
        {"a tall window fills the height, centred", {8.5, 11}, {400, 800}, {4.25 - 2.2, 1.1, 4.4, 8.8}},
        {"landscape, wide window", {11, 8.5}, {1000, 400}, {1.1, 0.85, 8.8, 3.52}},
        {"no chart", {8.5, 11}, {0, 0}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRectF rect = chartPrintRect(c.page, c.chart);
        EXPECT_NEAR(rect.left(), c.expected.left(), 1e-9);
        EXPECT_NEAR(rect.top(), c.expected.top(), 1e-9);
        EXPECT_NEAR(rect.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(rect.height(), c.expected.height(), 1e-9);
        if (!rect.isEmpty()) {
            EXPECT_LE(rect.bottom(), c.page.height() * 0.9 + 1e-9);
            EXPECT_LE(rect.right(), c.page.width() * 0.9 + 1e-9);
        }
    }
}

TEST(SummaryTableTextsTest, RowsTotalsAndHeaderFollowTheGroupsOrder)
{
    const std::vector<SummaryGroup> groups{
        {QStringLiteral("Peru"), 3, store::Decimal::parse("12.5").value()},
        {QStringLiteral("Chile"), 10000, store::Decimal::parse("-2.5").value()},
    };
    const SummaryTable table = summaryTable(groups, QStringLiteral("Country"), QStringLiteral("Market Value"));
    EXPECT_EQ(table.header, (QStringList{"Country", "Count", "Market Value", "   %"}));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0], (QStringList{"Peru", "3", "12.50", "125.0"}));
    EXPECT_EQ(table.rows[1], (QStringList{"Chile", "10000", "-2.50", "-25.0"}));
    EXPECT_EQ(table.totalCount, "10003");
    EXPECT_EQ(table.grandTotal, "10.00");
    EXPECT_EQ(summaryTitle(table.groupField), "Summary By Country");
}

} // namespace
} // namespace numora::statistics
