// How a search text meets one column of a record, by the column's kind: text and memo by
// upper-cased containment, numbers by exact decimal value, dates through the form's date
// reading, and nothing else at all.

#include "database/record_schema.h"
#include "search/search_text.h"
#include "support/catalogue_folders.h"

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::search;
using database::record_column::fieldColumn;

namespace {

constexpr int Descr = fieldColumn(1), Country = fieldColumn(2), Cost = fieldColumn(8),
              Weight = fieldColumn(16), Bought = fieldColumn(20), Notes = fieldColumn(25),
              Picture = fieldColumn(26);

// The form's reading of a typed date under a "d.M.yyyy" system format.
QDate readDottedDate(const QString &text) { return QDate::fromString(text, QStringLiteral("d.M.yyyy")); }

TEST(SearchText, MatchesEachColumnByItsKind)
{
    test::CatalogueFolders collection;
    collection.writeRecords({{{1, "xxA12Byy"}, {2, "Österreich"}, {8, "12.50"}, {16, "0.0001"},
                              {20, "2020-03-04"}, {25, "first line\nthe Eagle lands"}}});
    store::Table table;
    collection.open(table, "data.dbf");
    table.first();

    struct Case {
        const char *search;
        int column;
        bool withMemos;
        bool match;
    };
    const Case cases[] = {
        {"12", Descr, true, true},
        {"a12b", Descr, true, true},
        {"A12BYY ", Descr, true, false}, // the field's padding is no part of its text
        {"12", Cost, true, false},
        {"12.5", Cost, true, true},
        {"12.50", Cost, true, true},
        {"1.25e1", Cost, true, true},
        {"+0.125E+2", Cost, true, true},
        {"1250e-2", Cost, true, true},
        {"12.5000000000001", Cost, true, false},
        {"12,5", Cost, true, false},
        {"12.5x", Cost, true, false},
        {"1e-4", Weight, true, true},
        {".0001", Weight, true, true},
        {"4.3.2020", Bought, true, true},
        {"04.03.2020", Bought, true, true},
        {"5.3.2020", Bought, true, false},
        {"2020", Bought, true, false},
        {"eagle", Notes, true, true},
        {"eagle", Notes, false, false},
        {"LINE\nTHE", Notes, true, true},
        {"Österr", Country, true, true},
        {"östERR", Country, true, false}, // only a to z change case
        {"", Picture, true, false},
    };
    for (const Case &c : cases) {
        const SearchText text(QString::fromUtf8(c.search), readDottedDate);
        EXPECT_EQ(text.matches(table, c.column, c.withMemos), c.match) << c.search << " in column " << c.column;
    }
}

TEST(SearchText, AMemoHitTellsWhereTheTextStands)
{
    test::CatalogueFolders collection;
    collection.writeRecords({{{25, "Überall\nthe Eagle lands"}}});
    store::Table table;
    collection.open(table, "data.dbf");
    table.first();
    MemoHit hit;
    ASSERT_TRUE(SearchText("eagle", {}).matches(table, Notes, true, &hit));
    EXPECT_EQ(hit.offset, 12);
    EXPECT_EQ(hit.length, 5);
}

TEST(SearchText, ReadsNumbersAsTypedWithPointAndExponent)
{
    struct Case {
        const char *text;
        std::optional<const char *> value; // as the store writes it with four decimals
    };
    const Case cases[] = {
        {"12.5", "12.5000"},   {" -3 ", "-3.0000"}, {"1.25e1", "12.5000"}, {"5E-3", "0.0050"},
        {"0e99", "0.0000"},    {"1e27", std::nullopt}, {"1e-11", std::nullopt}, {"1,000", std::nullopt},
        {".", std::nullopt},   {"e5", std::nullopt}, {"--1", std::nullopt},   {"", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto number = readSearchNumber(QString::fromLatin1(c.text));
        ASSERT_EQ(number.has_value(), c.value.has_value()) << c.text;
        if (number) {
            EXPECT_EQ(number->toFixed(20, 4).trimmed(), QByteArray(*c.value)) << c.text;
        }
    }
}

} // namespace
