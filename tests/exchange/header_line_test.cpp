// Telling a header line from a record, on the bytes of a file's start as an import reads
// them, and the lines the import window previews.
#include "exchange/header_line.h"

#include <gtest/gtest.h>

using namespace numora::exchange;

namespace {

// The labels the user sees and the table's column names of the same fields.
const QStringList kNames{"Coin Description:", "Country:", "Cost:", "Year Minted:",
                         "DESCR",             "COUNTRY",  "COST",  "YEAR"};

constexpr TextLayout kCommas{',', 0};

struct HeaderCase {
    const char *what;
    QByteArray bytes;
    TextLayout layout;
    bool header;
};

TEST(HeaderLineTest, AFirstLineOfFieldNamesIsAHeaderAndARecordIsNot)
{
    const HeaderCase cases[] = {
        {"the exact labels", "Coin Description:,Country:,Cost:\r\nAureus,Rome,12.50\r\n", kCommas, true},
        {"lower case, no colons", "coin description,country,cost\r\n", kCommas, true},
        {"the column names", "DESCR,COUNTRY,COST,YEAR\r\n", kCommas, true},
        {"labels and column names mixed, in another order", "cost,DESCR,Country:,year minted\r\n", kCommas, true},
        {"padded and quoted", "\" Coin Description \",'Country' , Cost :\r\n", kCommas, true},
        {"a column left unnamed", "Coin Description,,Country\r\n", kCommas, true},
        {"after blank lines", "\r\n\r\nCountry,Cost\r\nRome,1\r\n", kCommas, true},
        {"with a UTF-8 byte order mark", "\xEF\xBB\xBF" "Coin Description,Country\r\n", kCommas, true},
        {"tab separated", "Coin Description\tCountry\tCost\r\n", TextLayout{'\t', 0}, true},
        {"in the chosen delimiter", "\"Coin Description\";\"Country\"\r\n", TextLayout{';', '"'}, true},
        {"a record holding one label", "Gold Stater,Country,1990\r\n", kCommas, false},
        {"a record", "Aureus,Rome,12.50\r\n", kCommas, false},
        {"names and one name no field has", "Coin Description,Country,Grade\r\n", kCommas, false},
        {"a tab separated header read with commas", "Coin Description\tCountry\r\n", kCommas, false},
        {"an empty file", "", kCommas, false},
        {"a line of empty items", ",,\r\nAureus,Rome,1\r\n", kCommas, false},
    };
    for (const HeaderCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ImportText text = importableText(c.bytes, ImportEncoding::Automatic);
        EXPECT_EQ(isHeaderLine(firstLineItems(text, c.layout), kNames), c.header);
    }
}

TEST(HeaderLineTest, ThePreviewShowsTheFirstLinesAsTheyStandInTheFileEncoding)
{
    const QByteArray bytes = "Pays;Co\xFBt\r\nFrance;1\nEspa\xF1" "a;2\r\nItalia;3\r\n";
    const ImportText text = importableText(bytes, ImportEncoding::Automatic);
    EXPECT_EQ(leadingLines(text, 3),
              (QStringList{QStringLiteral("Pays;Co\u00FBt"), "France;1", QStringLiteral("Espa\u00F1a;2")}));
    EXPECT_EQ(leadingLines(text, 10).size(), 4);
    EXPECT_TRUE(leadingLines(importableText({}, ImportEncoding::Automatic), 5).isEmpty());
}

} // namespace
