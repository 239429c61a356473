/*
 * Tests computeSummary, which reads a coin table through its own view, groups the records by one
 * column and sums Cost per group, optionally multiplied by a quantity column and limited by the
 * Mark column to a filter scope. The test also covers the pure helpers that sort groups, total
 * them, compute percentage shares, build pie slices and page graphs. The fixture creates the table
 * in a temp folder; add appends coins and then edits each one's mark and weight. Totals are
 * Decimal, so sums compare exactly.
 */
#include "statistics/summary_model.h"

#include "store/table.h"
#include "support/coin_table.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace numora::statistics {
namespace {

using database::FilterState;
using store::Decimal;
namespace column = test::column;

// Only well-formed literals are passed here, so value() always has a result to return.
Decimal dec(const char *text) { return Decimal::parse(text).value(); }

// The default mark "0" leaves a record out of the Normal scope, as the filter test shows; a blank
// quantity means no value.
struct Row {
    QString descr;
    double cost;
    QString bought = {};
    QString mark = QStringLiteral("0");
    QString quantity = {}; // blank: no value
};

// A coin table in a temp folder; the summary reads it through its own view.
class SummaryTableTest : public ::testing::Test {
protected:
    SummaryTableTest()
    {
        test::createCoinTable(folder.path());
        test::openTable(table, folder.path());
    }

    // Numbering continues from recordCount, so a second add gives new numbers. Each coin is
    // appended, then edited and posted again because Coin carries no mark or weight.
    void add(const std::vector<Row> &rows)
    {
        int number = int(table.recordCount());
        for (const Row &row : rows) {
            test::appendCoin(table, ++number, test::Coin(row.descr, row.cost, row.bought));
            table.edit();
            table.setText(column::Mark, row.mark);
            table.setText(column::Weight, row.quantity);
            table.post();
        }
    }

    // A quantity of -1 means no quantity column; the value column is always Cost and the mark
    // column always Mark.
    SummaryResult summarise(int groupColumn, FilterState scope = FilterState::AllRecords, int quantity = -1)
    {
        return computeSummary(table.binding(), SummaryColumns{groupColumn, column::Cost, quantity, column::Mark},
                              scope);
    }

    test::TempFolder folder;
    store::Table table;
};

// Keeps each group's name, count and total in result order so whole results compare with one
// EXPECT_EQ.
std::vector<std::tuple<QString, qint64, Decimal>> flatten(const SummaryResult &result)
{
    std::vector<std::tuple<QString, qint64, Decimal>> out;
    for (const SummaryGroup &group : result.groups)
        out.emplace_back(group.name, group.count, group.total);
    return out;
}

using Groups = std::vector<std::tuple<QString, qint64, Decimal>>;

TEST_F(SummaryTableTest, GroupsIgnoreCaseAndTotalExactly)
{
    // Ten tenths: a double sum misses 1.00.
    std::vector<Row> rows;
    // The first row spells "Gold" and later ones alternate "GOLD" and "gold", and the group takes
    // the first spelling. Ten doubles of 0.1 add up to 0.9999999999999999, while the Decimal total
    // is exactly 1.00.
    for (int i = 0; i < 10; ++i)
        rows.push_back(Row{i == 0 ? QStringLiteral("Gold") : i % 2 ? QStringLiteral("GOLD") : QStringLiteral("gold"),
                           0.1});
    rows.push_back(Row{QStringLiteral("Silver"), 2.5});
    add(rows);

    const SummaryResult result = summarise(column::Descr);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(flatten(result), (Groups{{QStringLiteral("Gold"), 10, dec("1.00")},
                                       {QStringLiteral("Silver"), 1, dec("2.5")}}));
}

TEST_F(SummaryTableTest, DatesGroupByFourDigitYearAndMonthWithBlankDatesApart)
{
    add({{QStringLiteral("a"), 1, QStringLiteral("1925-05-03")},
         {QStringLiteral("b"), 2, QStringLiteral("2025-05-01")},
         {QStringLiteral("c"), 4, {}},
         {QStringLiteral("d"), 8, QStringLiteral("2025-05-31")},
         {QStringLiteral("e"), 16, QStringLiteral("1999-12-01")}});

    const SummaryResult result = summarise(column::Bought);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // Groups use a four-digit year and month, "yyyy/MM". The blank date forms its own group with
    // an empty name, and groups keep the order of first appearance rather than being sorted.
    EXPECT_EQ(flatten(result), (Groups{{QStringLiteral("1925/05"), 1, dec("1")},
                                       {QStringLiteral("2025/05"), 2, dec("10")},
                                       {QString(), 1, dec("4")},
                                       {QStringLiteral("1999/12"), 1, dec("16")}}));
}

TEST_F(SummaryTableTest, QuantityMultipliesTheValueAndAnUnreadableOneCountsZero)
{
    add({{QStringLiteral("Gold"), 1.10, {}, QStringLiteral("0"), QStringLiteral("3")},
         {QStringLiteral("Gold"), 0.01, {}, QStringLiteral("0"), QStringLiteral("100000")},
         {QStringLiteral("Gold"), 99, {}, QStringLiteral("0"), {}},
         {QStringLiteral("Copper"), 5, {}, QStringLiteral("0"), QStringLiteral("-2")}});

    const SummaryResult result = summarise(column::Descr, FilterState::AllRecords, column::Weight);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // Gold: 1.10 × 3 + 0.01 × 100000 + 99 × 0 = 1003.30, and the count adds up the quantities, 3 +
    // 100000 + 0 = 100003. Copper: 5 × -2 = -10, with a count of -2.
    EXPECT_EQ(flatten(result), (Groups{{QStringLiteral("Gold"), 100003, dec("1003.30")},
                                       {QStringLiteral("Copper"), -2, dec("-10")}}));
}

TEST_F(SummaryTableTest, FilterScopeTestsTheMarkOfEachRecord)
{
    // Normal keeps marks 2 and 3, Reversed keeps 0, 1 and blank, and AllRecords keeps all of them.
    add({{QStringLiteral("zero"), 1, {}, QStringLiteral("0")},
         {QStringLiteral("one"), 1, {}, QStringLiteral("1")},
         {QStringLiteral("two"), 1, {}, QStringLiteral("2")},
         {QStringLiteral("three"), 1, {}, QStringLiteral("3")},
         {QStringLiteral("blank"), 1, {}, QStringLiteral(" ")}});

    const struct {
        FilterState scope;
        QStringList names;
    } cases[] = {
        {FilterState::AllRecords, {"zero", "one", "two", "three", "blank"}},
        {FilterState::Normal, {"two", "three"}},
        {FilterState::Reversed, {"zero", "one", "blank"}},
    };
    for (const auto &c : cases) {
        const SummaryResult result = summarise(column::Descr, c.scope);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        QStringList names;
        for (const SummaryGroup &group : result.groups)
            names << group.name;
        EXPECT_EQ(names, c.names) << int(c.scope);
    }
}

TEST_F(SummaryTableTest, APassLongerThanOneChunkTakesEveryRecordOnce)
{
    // Past the read's chunk of records, so each boundary is crossed once.
    constexpr int Records = 9000;
    {
        // Appending inside one BulkUpdate keeps building 9000 records fast.
        store::BulkUpdate bulk(table);
        for (int i = 1; i <= Records; ++i) {
            test::appendCoin(table, i, test::Coin(i % 2 ? QStringLiteral("odd") : QStringLiteral("even"), i));
        }
    }
    const SummaryResult result = summarise(column::Descr);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // 1 + 3 + ... + 8999 and 2 + 4 + ... + 9000.
    EXPECT_EQ(flatten(result), (Groups{{QStringLiteral("odd"), Records / 2, Decimal::fromInteger(20250000)},
                                       {QStringLiteral("even"), Records / 2, Decimal::fromInteger(20254500)}}));
}

TEST_F(SummaryTableTest, LeavesTheListsHandleWhereItWas)
{
    add({{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}, {QStringLiteral("c"), 3}});
    table.first();
    table.next();
    // The table sits on the second record before the summary; since the summary reads through its
    // own view, that position and its text must stay.
    const quint32 before = table.recNo();

    ASSERT_TRUE(summarise(column::Descr).ok());
    EXPECT_EQ(table.recNo(), before);
    EXPECT_EQ(table.text(column::Descr).trimmed(), QStringLiteral("b"));
}

TEST_F(SummaryTableTest, AViewThatCannotBeOpenedOrReadIsAnError)
{
    add({{QStringLiteral("a"), 1}});

    store::TableBinding missing = table.binding();
    // A binding to a file that does not exist, like column 99 past the table's columns below,
    // gives an error and no groups.
    missing.fileName = QStringLiteral("gone.dbf");
    const SummaryResult notThere =
        computeSummary(missing, SummaryColumns{column::Descr, column::Cost, -1, column::Mark}, FilterState::AllRecords);
    EXPECT_FALSE(notThere.ok());
    EXPECT_TRUE(notThere.groups.empty());

    const SummaryResult noColumn = computeSummary(
        table.binding(), SummaryColumns{column::Descr, 99, -1, column::Mark}, FilterState::AllRecords);
    EXPECT_FALSE(noColumn.ok());
    EXPECT_TRUE(noColumn.groups.empty());
}

// Every group has a count of 1, since only the names and totals matter to sorting and shares.
SummaryGroup group(const char *name, const char *total) { return SummaryGroup{QString::fromLatin1(name), 1, dec(total)}; }

QStringList namesOf(const std::vector<SummaryGroup> &groups)
{
    QStringList names;
    for (const SummaryGroup &g : groups)
        names << g.name;
    return names;
}

// Value sorts totals from high to low, and among equal totals the later group comes first, so c
// comes before a. Name sorts ignoring case, with the empty name first.
TEST(SummaryOrderTest, SortsByNameOrByTotalWithLaterEqualTotalsFirst)
{
    const struct {
        std::vector<SummaryGroup> groups;
        SummaryOrder order;
        QStringList expected;
    } cases[] = {
        {{group("a", "50"), group("b", "100"), group("c", "50")}, SummaryOrder::Value, {"b", "c", "a"}},
        {{group("x", "-1"), group("y", "0"), group("z", "0"), group("w", "2")}, SummaryOrder::Value,
         {"w", "z", "y", "x"}},
        {{group("beta", "1"), group("Alpha", "2"), group("", "3"), group("gamma", "4")}, SummaryOrder::Name,
         {"", "Alpha", "beta", "gamma"}},
    };
    for (auto c : cases) {
        sortSummary(c.groups, c.order);
        EXPECT_EQ(namesOf(c.groups), c.expected);
    }
}

// Each share is a percentage of the grand total, rounded on its own to one place, half away from
// zero, and not adjusted to add up to 100. A grand total of 0 gives all zeros, and a negative
// group can push the others past 100.
TEST(SummarySharesTest, EachShareIsRoundedOnItsOwnAndAZeroTotalGivesZero)
{
    const struct {
        std::vector<const char *> totals;
        std::vector<const char *> shares;
    } cases[] = {
        {{"1", "1", "1"}, {"33.3", "33.3", "33.3"}},       // sums to 99.9, each right
        {{"1", "15"}, {"6.3", "93.8"}},                    // 6.25 and 93.75 round away from zero
        {{"0.01", "19.99"}, {"0.1", "100.0"}},             // 0.05 % is not lost; 99.95 rounds up
        {{"0", "0"}, {"0.0", "0.0"}},
        {{"5", "-5"}, {"0.0", "0.0"}},                     // grand total 0
        {{"30", "-10"}, {"150.0", "-50.0"}},
    };
    for (const auto &c : cases) {
        std::vector<SummaryGroup> groups;
        for (const char *total : c.totals)
            groups.push_back(group("g", total));
        QStringList texts;
        for (const Decimal &share : summaryShares(groups, summaryTotals(groups).total))
            texts << fixedText(share, 1);
        QStringList expected;
        for (const char *share : c.shares)
            expected << QString::fromLatin1(share);
        EXPECT_EQ(texts, expected) << c.totals.front();
    }
}

TEST(SummarySharesTest, TotalsAndTextsAreExactAndUngrouped)
{
    const std::vector<SummaryGroup> groups{SummaryGroup{"a", 3, dec("1234567.125")},
                                           SummaryGroup{"b", 4, dec("-0.005")}};
    const SummaryTotals totals = summaryTotals(groups);
    // 1234567.125 - 0.005 = 1234567.120 exactly. fixedText rounds half away from zero, giving
    // 1234567.13 and -0.01, without thousands separators.
    EXPECT_EQ(totals.count, 7);
    EXPECT_EQ(totals.total, dec("1234567.12"));
    EXPECT_EQ(fixedText(groups[0].total, 2), QStringLiteral("1234567.13"));
    EXPECT_EQ(fixedText(groups[1].total, 2), QStringLiteral("-0.01"));
}

// Names the groups a, b, c… in order and renders each slice as name=value with two decimals.
QStringList slicesOf(const std::vector<const char *> &totals)
{
    std::vector<SummaryGroup> groups;
    char name = 'a';
    for (const char *total : totals)
        groups.push_back(SummaryGroup{QString(QChar(name++)), 1, dec(total)});
    QStringList slices;
    for (const PieSlice &slice : pieSlices(groups))
        slices << slice.name + '=' + fixedText(slice.value, 2);
    return slices;
}

// Positive totals make up the whole. A share of at most 2 % joins a trailing OTHER slice: in {1,
// 50, 1, 48} the two 1 % groups become OTHER=2.00 and the rest keep their input order.
TEST(PieSlicesTest, SmallSharesFoldIntoOtherAndOnlyPositiveTotalsAreSlices)
{
    const struct {
        std::vector<const char *> totals;
        QStringList slices;
    } cases[] = {
        {{"99", "1"}, {"a=99.00", "OTHER=1.00"}},
        {{"98", "2"}, {"a=98.00", "OTHER=2.00"}},          // exactly 2 % folds
        {{"97", "3"}, {"a=97.00", "b=3.00"}},
        {{"1", "50", "1", "48"}, {"b=50.00", "d=48.00", "OTHER=2.00"}},
        {{"10", "0", "-5", "30"}, {"a=10.00", "d=30.00"}},
        {{"10", "-1000"}, {"a=10.00"}},                    // the negative one does not shrink the whole
        {{"0", "-3"}, {}},
        {{}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(slicesOf(c.totals), c.slices) << c.slices.join(' ').toStdString();
}

TEST(GraphPagingTest, ItemsPerPageBelowOneBecomesOne)
{
    // Empty, non-numeric, zero and negative texts all give one item per page.
    const std::pair<const char *, int> cases[] = {{"", 1}, {"0", 1}, {"-4", 1}, {"x", 1}, {"7", 7}, {"99", 99}};
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(itemsPerPageFrom(QString::fromLatin1(text)), expected) << text;
}

TEST(GraphPagingTest, PagesAndTheirButtons)
{
    const struct {
        int items, perPage, page;
        GraphPage expected;
    } cases[] = {
        {0, 10, 1, {1, 1, 0, 0, false, false, false}},
        {10, 10, 1, {1, 1, 0, 10, false, false, false}},
        {25, 10, 1, {1, 3, 0, 10, true, false, true}},
        {25, 10, 2, {2, 3, 10, 10, true, true, true}},
        {25, 10, 3, {3, 3, 20, 5, true, true, false}},
        {25, 10, 9, {3, 3, 20, 5, true, true, false}},
        {3, 0, 2, {2, 3, 1, 1, true, true, true}},
        {3, 10, 0, {1, 1, 0, 3, false, false, false}},
    };
    for (const auto &c : cases) {
        const GraphPage got = graphPage(c.items, c.perPage, c.page);
        // Turning the struct into a tuple lets one EXPECT_EQ compare all seven fields and print
        // them on failure.
        const auto fields = [](const GraphPage &p) {
            return std::tuple(p.page, p.pageCount, p.firstItem, p.itemCount, p.pagingShown, p.previousEnabled,
                              p.nextEnabled);
        };
        EXPECT_EQ(fields(got), fields(c.expected)) << c.items << '/' << c.perPage << '/' << c.page;
    }
}

} // namespace
} // namespace numora::statistics
