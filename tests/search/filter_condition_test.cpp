#include "search/filter_condition.h"

#include "store/table.h"
#include "support/coin_table.h"
#include "support/temp_folder.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace numora::search {
namespace {

using settings::DateFormat;
using Op = FilterOperator;
namespace column = test::column;

FilterTextFormat format(DateFormat order = DateFormat::MonthDayYear, QChar decimal = u'.', QChar thousands = u',')
{
    FilterTextFormat f;
    f.decimalSeparator = decimal;
    f.thousandsSeparator = thousands;
    f.dateOrder = order;
    f.currentYear = 2026;
    return f;
}

const FilterTextFormat kDotDecimals = format();
const FilterTextFormat kCommaDecimals = format(DateFormat::MonthDayYear, u',', u'.');

TEST(FilterNumberTest, ReadsWithTheGivenSeparatorsOnly)
{
    struct Case {
        const char *text;
        FilterTextFormat format;
        std::optional<const char *> expected; // as dBASE numeric text
    };
    const std::vector<Case> cases = {
        {"1,200", kDotDecimals, "1200"},
        {"1,2,0,0", kDotDecimals, "1200"}, // every separator goes, wherever it stands
        {" -12.50 ", kDotDecimals, "-12.5"},
        {"1.234,5", kCommaDecimals, "1234.5"},
        {"1.5", format(DateFormat::MonthDayYear, u',', u' '), std::nullopt}, // a point is no decimal separator there
        {"", kDotDecimals, std::nullopt},
        {"12abc", kDotDecimals, std::nullopt},
        {"abc", kDotDecimals, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto number = readFilterNumber(QString::fromUtf8(c.text), c.format);
        ASSERT_EQ(number.has_value(), c.expected.has_value()) << c.text;
        if (number) {
            EXPECT_EQ(*number, *store::Decimal::parse(*c.expected)) << c.text;
        }
    }
}

TEST(FilterDateTest, ReadsInTheFilterDateOrder)
{
    struct Case {
        const char *text;
        DateFormat order;
        QDate expected; // invalid: does not read
    };
    const std::vector<Case> cases = {
        {"05/07/1999", DateFormat::MonthDayYear, QDate(1999, 5, 7)},
        {"05/07/1999", DateFormat::DayMonthYear, QDate(1999, 7, 5)},
        {"1999/05/07", DateFormat::YearMonthDay, QDate(1999, 5, 7)},
        {"5/7/99", DateFormat::MonthDayYear, QDate(2099, 5, 7)}, // the current century
        {"7/5/01", DateFormat::DayMonthYear, QDate(2001, 5, 7)},
        {"99/5/7", DateFormat::YearMonthDay, QDate(2099, 5, 7)},
        {"05/07/1999", DateFormat::Year, QDate(1999, 5, 7)}, // a year-only code reads month first
        {"02/31/2000", DateFormat::MonthDayYear, QDate()},
        {"13/01/2000", DateFormat::MonthDayYear, QDate()},
        {"05/07", DateFormat::MonthDayYear, QDate()},
        {"05-07-1999", DateFormat::MonthDayYear, QDate()},
        {"a/b/c", DateFormat::MonthDayYear, QDate()},
        {"-1/5/1999", DateFormat::MonthDayYear, QDate()},
        {"", DateFormat::MonthDayYear, QDate()},
    };
    for (const Case &c : cases) {
        const auto date = readFilterDate(QString::fromUtf8(c.text), format(c.order));
        EXPECT_EQ(date.value_or(QDate()), c.expected) << c.text << " order " << int(c.order);
    }
}

TEST(FilterDateTest, WritingAndReadingAgreeInEveryOrder)
{
    for (const DateFormat order : {DateFormat::MonthDayYear, DateFormat::DayMonthYear, DateFormat::YearMonthDay}) {
        const QDate day(1999, 5, 7);
        EXPECT_EQ(readFilterDate(writeFilterDate(day, format(order)), format(order)), day) << int(order);
    }
    EXPECT_EQ(writeFilterDate(QDate(1999, 5, 7), format(DateFormat::DayMonthYear)), "07/05/1999");
}

TEST(FilterUpperCaseTest, ChangesOnlyAToZ)
{
    EXPECT_EQ(upperAscii("abc xyz é ß ﬁ 1"), "ABC XYZ é ß ﬁ 1");
}

// One record per case, holding `field` in `column`; the condition is tested on it.
class FilterConditionTest : public ::testing::Test {
protected:
    FilterConditionTest()
    {
        test::createCoinTable(folder.path());
        test::openTable(table, folder.path());
    }

    void putRecord(int column, const QString &field)
    {
        table.append();
        if (column == column::Bought)
            table.setDate(column, QDate::fromString(field, Qt::ISODate));
        else
            table.setText(column, field);
        table.post();
    }

    test::TempFolder folder;
    store::Table table;
};

struct ConditionCase {
    const char *name;
    int column;
    const char *field;
    Op op;
    const char *value1;
    const char *value2 = "";
    QStringList values = {};
    bool expected = false;
    FilterTextFormat format = kDotDecimals;
    quint8 kind = 0; // 0: the kind the column's type gives
};

TEST_F(FilterConditionTest, ComparesEachKindAsTheFieldsHoldIt)
{
    const FilterTextFormat dayFirst = format(DateFormat::DayMonthYear);
    const FilterTextFormat yearFirst = format(DateFormat::YearMonthDay);
    const std::vector<ConditionCase> cases = {
        // Between excludes both ends.
        {"between 10 and 20: 10", column::Cost, "10", Op::Between, "10", "20", {}, false},
        {"between 10 and 20: 20", column::Cost, "20", Op::Between, "10", "20", {}, false},
        {"between 10 and 20: 10.01", column::Cost, "10.01", Op::Between, "10", "20", {}, true},
        {"between 10 and 20: 19.99", column::Cost, "19.99", Op::Between, "10", "20", {}, true},
        {"between with an unreadable end reads it as 0", column::Cost, "5", Op::Between, "x", "20", {}, true},
        // Numbers compare exactly, also where a double could not tell them apart.
        {"exact decimals: equal", column::Cost, "1234567890123456.79", Op::Equal, "1234567890123456.78", "", {}, false},
        {"exact decimals: greater", column::Cost, "1234567890123456.79", Op::Greater, "1234567890123456.78", "", {}, true},
        {"empty number field is 0", column::Cost, "", Op::Equal, "0", "", {}, true},
        {"number kinds 3, 7 and 8 compare numbers", column::Cost, "9", Op::Less, "10", "", {}, true, kDotDecimals, 3},
        {"no comparison kind always holds", column::Cost, "9", Op::Greater, "10", "", {}, true, kDotDecimals, 0xFF},
        // Texts: a to z upper-cased on both sides, then ordinal.
        {"= abc matches ABC", column::Descr, "ABC", Op::Equal, "abc", "", {}, true},
        {"= abc matches abc", column::Descr, "abc", Op::Equal, "abc", "", {}, true},
        {"= abc does not match abd", column::Descr, "abd", Op::Equal, "abc", "", {}, false},
        {"< B matches A", column::Descr, "A", Op::Less, "B", "", {}, true},
        {"< B matches AZ", column::Descr, "AZ", Op::Less, "B", "", {}, true},
        {"< B does not match B", column::Descr, "B", Op::Less, "B", "", {}, false},
        {"< B does not match BA", column::Descr, "BA", Op::Less, "B", "", {}, false},
        {"<= B matches b", column::Descr, "b", Op::LessOrEqual, "B", "", {}, true},
        {"é is not upper-cased", column::Descr, "É", Op::Equal, "é", "", {}, false},
        // Texts that read as numbers or dates compare as such when the value does.
        {"1,200 > 1000 with comma thousands", column::Descr, "1,200", Op::Greater, "1000", "", {}, true},
        {"999 > 1000 compares numbers, not texts", column::Descr, "999", Op::Greater, "1000", "", {}, false},
        {"1.200 > 1000 with point thousands", column::Descr, "1.200", Op::Greater, "1000", "", {}, true, kCommaDecimals},
        {"a text that is no number compares as text", column::Descr, "ABC", Op::Greater, "1000", "", {}, true},
        {"text dates compare as dates", column::Descr, "05/07/1999", Op::Greater, "01/01/2000", "", {}, false},
        {"text dates in the day-first order", column::Descr, "07/05/1999", Op::Less, "06/06/1999", "", {}, true, dayFirst},
        {"text dates in the month-first order", column::Descr, "07/05/1999", Op::Less, "06/06/1999", "", {}, false},
        // One Of, per kind.
        {"one of texts", column::Descr, "DEF", Op::OneOf, "", "", {"abc", "Def"}, true},
        {"one of texts: none", column::Descr, "DEFG", Op::OneOf, "", "", {"abc", "Def"}, false},
        {"one of texts with numbers compares texts", column::Descr, "1,200", Op::OneOf, "", "", {"1200"}, false},
        {"one of numbers", column::Cost, "7.5", Op::OneOf, "", "", {"5", "7.50"}, true},
        {"one of numbers: unreadable entry is 0", column::Cost, "0", Op::OneOf, "", "", {"5", "x"}, true},
        {"one of numbers: none", column::Cost, "6", Op::OneOf, "", "", {"5", "7.50"}, false},
        {"one of dates", column::Bought, "1999-07-05", Op::OneOf, "", "", {"01/01/2000", "05/07/1999"}, true, dayFirst},
        {"one of dates: other order", column::Bought, "1999-05-07", Op::OneOf, "", "", {"05/07/1999"}, false, dayFirst},
        {"one of dates: empty field and unreadable entry", column::Bought, "", Op::OneOf, "", "", {"x"}, false},
        // Dates in every order; two-digit years fall in the current century.
        {"date >= month first", column::Bought, "2000-01-02", Op::GreaterOrEqual, "01/02/2000", "", {}, true},
        {"date >= month first: the day before", column::Bought, "2000-01-01", Op::GreaterOrEqual, "01/02/2000", "", {}, false},
        {"date >= day first", column::Bought, "2000-01-02", Op::GreaterOrEqual, "01/02/2000", "", {}, false, dayFirst},
        {"date = year first", column::Bought, "2000-02-01", Op::Equal, "2000/02/01", "", {}, true, yearFirst},
        {"date two-digit year", column::Bought, "2099-01-02", Op::Equal, "01/02/99", "", {}, true},
        {"date two-digit year is not last century", column::Bought, "1999-01-02", Op::Equal, "01/02/99", "", {}, false},
        {"date between", column::Bought, "2000-06-01", Op::Between, "01/01/2000", "12/31/2000", {}, true},
        {"date between excludes the end", column::Bought, "2000-12-31", Op::Between, "01/01/2000", "12/31/2000", {}, false},
        {"an empty date comes before every day", column::Bought, "", Op::Less, "01/01/1900", "", {}, true},
        {"an unreadable date value matches nothing", column::Bought, "2000-01-01", Op::Greater, "soon", "", {}, false},
        {"an unreadable date value matches nothing below", column::Bought, "2000-01-01", Op::Less, "soon", "", {}, false},
    };
    for (const ConditionCase &c : cases) {
        SCOPED_TRACE(c.name);
        putRecord(c.column, QString::fromUtf8(c.field));
        FilterCondition condition(c.column);
        const quint8 kind = c.kind == 0 ? fieldKindForColumn(table, c.column) : c.kind == 0xFF ? 0 : c.kind;
        condition.set(kind, c.op, QString::fromUtf8(c.value1), QString::fromUtf8(c.value2), c.values, c.format);
        EXPECT_EQ(condition.holdsFor(table, c.format), c.expected);
    }
}

// The separators come from the system (en_US "/" and ",", de_DE "." and ".", fr_FR "/"
// and a narrow space); dates in the system's order also keep reading with "/", as filters
// saved before were typed.
TEST_F(FilterConditionTest, ValuesReadWithTheSystemsSeparators)
{
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        DateFormat order;
        int column;
        const char *field;
        Op op;
        const char *value1;
        const char *value2;
        bool expected;
    };
    const Case cases[] = {
        {QLocale::English, QLocale::UnitedStates, DateFormat::MonthDayYear, column::Bought, "1999-12-26", Op::Greater, "12/25/1999", "", true},
        {QLocale::English, QLocale::UnitedStates, DateFormat::MonthDayYear, column::Descr, "1,234.5", Op::Equal, "1234.50", "", true},
        {QLocale::German, QLocale::Germany, DateFormat::DayMonthYear, column::Bought, "1999-12-26", Op::Greater, "25.12.1999", "", true},
        {QLocale::German, QLocale::Germany, DateFormat::DayMonthYear, column::Bought, "1999-12-24", Op::Greater, "25.12.1999", "", false},
        {QLocale::German, QLocale::Germany, DateFormat::DayMonthYear, column::Bought, "2000-01-01", Op::Between, "25.12.1999", "2.1.2000", true},
        {QLocale::German, QLocale::Germany, DateFormat::DayMonthYear, column::Bought, "1999-12-26", Op::Greater, "25/12/1999", "", true},
        {QLocale::German, QLocale::Germany, DateFormat::DayMonthYear, column::Descr, "01.01.2000", Op::Greater, "25.12.1999", "", true},
        {QLocale::German, QLocale::Germany, DateFormat::DayMonthYear, column::Cost, "1234.5", Op::Equal, "1.234,5", "", true},
        {QLocale::French, QLocale::France, DateFormat::DayMonthYear, column::Bought, "1999-12-26", Op::Greater, "25/12/1999", "", true},
        {QLocale::French, QLocale::France, DateFormat::DayMonthYear, column::Cost, "12.5", Op::Equal, "12,5", "", true},
    };
    for (const Case &c : cases) {
        const QLocale locale(c.language, c.territory);
        SCOPED_TRACE((locale.name() + " " + c.value1).toStdString());
        FilterTextFormat system = systemFilterFormat(locale);
        system.dateOrder = c.order;
        system.currentYear = 2026;
        putRecord(c.column, QString::fromUtf8(c.field));
        FilterCondition condition(c.column);
        condition.set(fieldKindForColumn(table, c.column), c.op, c.value1, c.value2, {}, system);
        EXPECT_EQ(condition.holdsFor(table, system), c.expected);
    }
}

TEST_F(FilterConditionTest, ANewConditionHoldsUntilItIsEdited)
{
    putRecord(column::Descr, "anything");
    const FilterCondition condition(column::Descr);
    EXPECT_TRUE(condition.isUnset());
    EXPECT_EQ(condition.op(), Op::Less);
    EXPECT_EQ(condition.fieldKind(), field_kind::None);
    EXPECT_TRUE(condition.holdsFor(table, kDotDecimals));

    FilterCondition restored(column::Descr);
    restored.restore(field_kind::Text, true, Op::Equal, "other", "", {}, kDotDecimals);
    EXPECT_TRUE(restored.holdsFor(table, kDotDecimals));
}

TEST_F(FilterConditionTest, ValuesAreStoredInUpperCaseAndOneOfAsEntered)
{
    FilterCondition condition(column::Descr);
    condition.set(field_kind::Text, Op::Between, "abc é", "xyz", {"Mixed", "case"}, kDotDecimals);
    EXPECT_EQ(condition.value1(), "ABC é");
    EXPECT_EQ(condition.value2(), "XYZ");
    EXPECT_EQ(condition.values(), QStringList({"Mixed", "case"}));
}

TEST_F(FilterConditionTest, DatesKeepTheirDayWhenTheDateOrderChanges)
{
    putRecord(column::Bought, "1999-05-07");
    const FilterTextFormat dayFirst = format(DateFormat::DayMonthYear);
    const FilterTextFormat monthFirst = format(DateFormat::MonthDayYear);
    FilterCondition condition(column::Bought);
    condition.set(field_kind::Date, Op::Equal, "07/05/1999", "", {"07/05/1999", "not a date"}, dayFirst);
    ASSERT_TRUE(condition.holdsFor(table, dayFirst));

    condition.reexpressDates(dayFirst, monthFirst);
    EXPECT_EQ(condition.value1(), "05/07/1999");
    EXPECT_EQ(condition.values(), QStringList({"05/07/1999", "not a date"}));
    EXPECT_TRUE(condition.holdsFor(table, monthFirst));

    FilterCondition text(column::Descr);
    text.set(field_kind::Text, Op::Equal, "07/05/1999", "", {}, dayFirst);
    text.reexpressDates(dayFirst, monthFirst);
    EXPECT_EQ(text.value1(), "07/05/1999") << "a text condition keeps what was typed";
}

} // namespace
} // namespace numora::search
