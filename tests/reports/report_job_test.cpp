// How a print job reads its definition: page and options, the entries it can print,
// columns fitted to the page, and numbers and dates as text.

#include "reports/column_fitting.h"
#include "reports/report_entries.h"
#include "reports/report_settings.h"
#include "reports/report_value_text.h"
#include "store/table.h"

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::reports;

namespace {

constexpr double kTolerance = 1e-9;

// NUMBER and MARK come first, so the report field at index i sits in table column i + 2.
store::FieldList tableFields()
{
    using store::FieldType;
    return {{"NUMBER", FieldType::Numeric, 9, 0, 0},   {"MARK", FieldType::Character, 1, 0, 0},
            {"DESCR", FieldType::Character, 40, 0, 0}, {"COST", FieldType::Numeric, 12, 2, 0},
            {"COUNT", FieldType::Numeric, 9, 0, 0},    {"NOTES", FieldType::Memo, 10, 0, 0},
            {"PICTURE", FieldType::Binary, 10, 0, 0}};
}
const QStringList kFieldNames{"Description", "Cost", "Count", "Notes", "Picture"};
// Indexes into kFieldNames, used as the field index of each entry.
constexpr int Description = 0, Cost = 1, Count = 2, Notes = 3, Picture = 4;

} // namespace

// ReportSettings turns the page into inches: listed papers map to their paper code with no custom
// size, a custom size is read with either separator and divided by 2.54 from centimetres (25.4 by
// 50.8 cm gives 10 by 20 inches), and margins go the same way.
TEST(ReportSettings, ReadsThePageInInches)
{
    struct Case {
        const char *name;
        PaperChoice paper;
        MeasureUnit unit;
        QString width, height, margin;
        print::PaperCode code;
        QSizeF custom;
        double margins;
    };
    const Case cases[] = {
        {"letter",
         PaperChoice::Letter,
         MeasureUnit::Inches,
         "8.5",
         "11",
         "0.5",
         print::PaperCode::Letter,
         {},
         0.5},
        {"legal",
         PaperChoice::Legal,
         MeasureUnit::Inches,
         "",
         "",
         "0,75",
         print::PaperCode::Legal,
         {},
         0.75},
        {"a4", PaperChoice::A4, MeasureUnit::Inches, "", "", " 2 ", print::PaperCode::A4, {}, 2},
        {"envelope",
         PaperChoice::Envelope10,
         MeasureUnit::Inches,
         "",
         "",
         "1",
         print::PaperCode::Envelope10,
         {},
         1},
        {"custom",
         PaperChoice::Custom,
         MeasureUnit::Inches,
         "5,5",
         "8.25",
         "1",
         print::PaperCode::Custom,
         {5.5, 8.25},
         1},
        {"custom in cm",
         PaperChoice::Custom,
         MeasureUnit::Centimetres,
         "25.4",
         "50,8",
         "2,54",
         print::PaperCode::Custom,
         {10, 20},
         1},
        {"no numbers",
         PaperChoice::Custom,
         MeasureUnit::Inches,
         "wide",
         "0",
         "-1",
         print::PaperCode::Custom,
         {8.5, 11},
         1},
        {"no numbers in cm",
         PaperChoice::Letter,
         MeasureUnit::Centimetres,
         "",
         "",
         "one",
         print::PaperCode::Letter,
         {},
         1 / 2.54},
        {"unknown paper",
         PaperChoice(99),
         MeasureUnit::Inches,
         "",
         "",
         "1",
         print::PaperCode::Letter,
         {},
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReportDefinition definition;
        definition.paper = c.paper;
        definition.unit = c.unit;
        definition.pageWidth = c.width;
        definition.pageHeight = c.height;
        definition.leftMargin = definition.rightMargin = definition.topMargin =
            definition.bottomMargin = c.margin;
        const print::PageSetup page = ReportSettings::of(definition).page;
        EXPECT_EQ(page.paper, c.code);
        EXPECT_NEAR(page.customInches.width(), c.custom.width(), kTolerance);
        EXPECT_NEAR(page.customInches.height(), c.custom.height(), kTolerance);
        for (const double margin :
             {page.margins.left, page.margins.top, page.margins.right, page.margins.bottom})
            EXPECT_NEAR(margin, c.margins, kTolerance);
    }
}

// Each out-of-range code reads as shown below: layout 7 as Columns, font size -3 as 10, style 2 |
// 8 as italic with strikeout, and the 40-character title is cut to 31.
TEST(ReportSettings, ReadsCodesOutOfRangeAsTheirDefaults)
{
    ReportDefinition definition;
    definition.layout = ReportLayout(7);
    definition.titleOption = TitleOption(3);
    definition.fieldNamesOption = 5;
    definition.gridOption = -1;
    definition.totalsOption = 1;
    definition.fontSize = -3;
    definition.fontStyle = 2 | 8;
    definition.fontColour = 0x0000FF;
    definition.title = QString(40, u'x');

    const ReportSettings settings = ReportSettings::of(definition);
    EXPECT_EQ(settings.layout, ReportLayout::Columns);
    EXPECT_FALSE(settings.titleOnAllPages);
    EXPECT_TRUE(settings.printFieldNames);
    EXPECT_TRUE(settings.printGrid);
    EXPECT_FALSE(settings.printTotals);
    EXPECT_EQ(settings.bodyFont.pointSize, 10);
    EXPECT_TRUE(settings.bodyFont.italic && settings.bodyFont.strikeOut);
    EXPECT_FALSE(settings.bodyFont.bold || settings.bodyFont.underline);
    // 0x0000FF reads as red, so the low byte of the stored colour holds red.
    EXPECT_EQ(settings.bodyColour, QColor(Qt::red));
    EXPECT_EQ(settings.title.size(), 31);
}

// reportEntries drops entries whose index names no field (40) or whose name lies past the table's
// columns ("Beyond" at 5); it clears the joined flag on the first entry, on text joined to a memo
// and on a joined picture, and keeps Count joined to Cost.
TEST(ReportEntries, LeavesOutWhatNamesNoFieldAndJoinsOnlyWhatCanShareALine)
{
    ReportDefinition definition;
    definition.addEntry(Cost, 150); // joined, but first
    definition.setJoined(0, true);
    definition.addEntry(Count, 0); // joined to Cost
    definition.setJoined(1, true);
    definition.addEntry(40, 100); // no such field name
    definition.addEntry(5, 100);  // named, but past the table's columns
    definition.addEntry(Notes, 200);
    definition.addEntry(Description, 0); // joined to a memo
    definition.setJoined(5, true);
    definition.addEntry(Picture, 100); // a joined picture
    definition.setJoined(6, true);

    const ReportEntries entries =
        reportEntries(definition, 1 / 2.54, kFieldNames + QStringList{"Beyond"}, tableFields());
    ASSERT_EQ(entries.size(), 5u);
    const QStringList names{"Cost", "Count", "Notes", "Description", "Picture"};
    const bool joined[] = {false, true, false, false, false};
    const EntryKind kinds[] = {EntryKind::Number, EntryKind::Number, EntryKind::Memo,
                               EntryKind::Text, EntryKind::Picture};
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].name, names[qsizetype(i)]);
        EXPECT_EQ(entries[i].joined, joined[i]);
        EXPECT_EQ(entries[i].kind, kinds[i]);
    }
    EXPECT_EQ(entries[0].column, 3); // field 2, after the record number and mark
    EXPECT_EQ(entries[0].decimals, 2);
    EXPECT_EQ(entries[1].decimals, 0);
    // Width 150 hundredths in a unit of 1 / 2.54 inch becomes 1.5 / 2.54 inches.
    EXPECT_NEAR(entries[0].width, 1.5 / 2.54, kTolerance);
    // The group that starts with Cost holds it and the joined Count, so it ends at index 2.
    EXPECT_EQ(endOfGroup(entries, 0), 2u);
}

// fitColumns on a 6.5 inch line adds widths in order; the first column that crosses the line is
// narrowed to what is left and all later ones are dropped: 2 + 3 leaves 1.5 for the next 3, while
// 3 + 3.5 leaves nothing, so both 1s go, and a lone 9 is cut to 6.5.
TEST(ColumnFitting, NarrowsTheFirstColumnPastTheWidthAndDropsTheRest)
{
    struct Case {
        const char *name;
        std::vector<double> widths; // 0 stands for a joined entry
        std::vector<double> fitted;
    };
    const Case cases[] = {
        {"all fit", {2, 0, 2, 2.5}, {2, 0, 2, 2.5}},
        {"narrowed", {2, 3, 0, 3, 1}, {2, 3, 0, 1.5}},
        {"narrowed to nothing", {3, 3.5, 1, 1}, {3, 3.5}},
        {"first too wide", {9, 1}, {6.5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReportEntries entries;
        for (const double width : c.widths)
            entries.push_back({.column = 1,
                               .name = "x",
                               .kind = EntryKind::Text,
                               .decimals = 0,
                               .joined = width == 0 && !entries.empty(),
                               .width = width});
        fitColumns(entries, 6.5);
        ASSERT_EQ(entries.size(), c.fitted.size());
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_NEAR(entries[i].width, c.fitted[i], kTolerance) << i;
    }
}

TEST(ReportValueText, WritesNumbersWithTheirSeparatorsAndDecimals)
{
    struct Case {
        const char *value;
        int decimals;
        QChar decimal, thousands;
        const char *text;
    };
    // Numbers round half away from zero to their decimals: -1234.5 with none gives -1,235 and
    // -0.125 gives -0.13; the 18-digit value keeps every digit.
    const Case cases[] = {
        {"1234567.5", 2, u'.', u',', "1,234,567.50"},
        {"1234567.5", 2, u',', u'.', "1.234.567,50"},
        {"-1234.5", 0, u'.', u',', "-1,235"},
        {"999", 0, u'.', u',', "999"},
        {"0", 2, u'.', u',', "0.00"},
        {"-0.125", 2, u'.', u' ', "-0.13"},
        {"123456789012345678.25", 2, u'.', u',', "123,456,789,012,345,678.25"},
    };
    store::Table table;
    for (const Case &c : cases) {
        const ValueText values(table, {.dateFormatOf = {},
                                       .dateSeparator = u'/',
                                       .decimalSeparator = c.decimal,
                                       .thousandsSeparator = c.thousands});
        EXPECT_EQ(values.numberText(*store::Decimal::parse(c.value), c.decimals), c.text)
            << c.value;
    }
}

TEST(ReportValueText, PutsTabsAndLineBreaksOnOneLine)
{
    // Tab, carriage return, line feed and U+2028 each become one space, so "\r\n" leaves two
    // spaces.
    EXPECT_EQ(oneLine("a\tb\r\nc\u2028d"), "a b  c d");
}
