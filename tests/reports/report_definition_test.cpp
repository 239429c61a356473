/*
 * Tests ReportDefinition's binary form, its entry list and ReportTemplateList. image writes a
 * definition through ValueWriter, and readImage reads bytes back through ValueReader, expecting
 * every byte to be consumed. That lets the tests compare exact bytes, damage single fields or cut
 * the data short. saveCurrent and loadCurrent move one definition through kCurrentReportFile in a
 * folder, while save and load move a template list through kReportTemplatesFile. sample sets every
 * field away from its default, so a field read out of place shows in a comparison.
 */
#include "reports/report_definition.h"

#include "core/value_stream.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace numora::reports {
namespace {

using test::TempFolder;

QByteArray image(const ReportDefinition &definition)
{
    ValueWriter writer;
    definition.write(writer);
    return writer.bytes();
}

// The entry list is the last field: what follows the font colour.
QByteArray entryListBytes(const ReportDefinition &definition)
{
    const QByteArray bytes = image(definition);
    // Each entry takes four bytes, with one byte before the list and one after it, so the list is
    // the last 2 + 4 × count bytes; the four entries of sample take 18.
    return bytes.right(2 + 4 * definition.entryCount());
}

ReportDefinition readImage(const QByteArray &bytes)
{
    ReportDefinition definition;
    ValueReader reader(bytes);
    definition.read(reader);
    // A leftover byte means the reader stopped before the end of the image.
    EXPECT_TRUE(reader.atEnd());
    return definition;
}

// Every field away from its default, so a field written or read out of place shows.
ReportDefinition sample(const QString &name)
{
    ReportDefinition definition;
    definition.name = name;
    definition.fieldNamesOption = 1;
    definition.layout = ReportLayout::Rows;
    definition.gridOption = 1;
    definition.totalsOption = 1;
    definition.reserved = QStringLiteral("kept");
    definition.fontName = QStringLiteral("Liberation Serif");
    definition.fontStyle = 1 | 4;
    definition.fontSize = 12;
    definition.leftMargin = QStringLiteral("0.5");
    definition.rightMargin = QStringLiteral("0.75");
    definition.topMargin = QStringLiteral("1.25");
    definition.bottomMargin = QStringLiteral("2");
    definition.pageHeight = QStringLiteral("29,7");
    definition.pageWidth = QStringLiteral("21");
    definition.paper = PaperChoice::A4;
    definition.orientation = print::Orientation::Landscape;
    definition.title = QStringLiteral("Silver of the Andes — 1800s");
    definition.titleOption = TitleOption::AllPages;
    definition.pageNumberOption = PageNumberOption::Top;
    definition.unit = MeasureUnit::Centimetres;
    definition.fontColour = 0x00336699;
    definition.addEntry(0, 350);
    definition.addEntry(1, 150);
    definition.addEntry(7, 0);
    // Joins the third entry, the one of width 0.
    definition.setJoined(2, true);
    definition.addEntry(25, 280);
    return definition;
}

TEST(ReportDefinitionTest, DefaultsAreStoredFieldByFieldInOrder)
{
    const QByteArray expected = QByteArray::fromHex(
        "00"                 // name
        "00000000"           // field names option
        "00000000"           // layout
        "00000000"           // grid option
        "00000000"           // totals option
        "023230"             // reserved "20"
        "05417269616c"       // "Arial"
        "00"                 // font style
        "0a000000"           // font size 10
        "0131" "0131" "0131" "0131" // margins "1"
        "03382c35"           // page height "8,5"
        "023131"             // page width "11"
        "00000000"           // paper Letter
        "00000000"           // portrait
        "00"                 // title
        "00000000"           // title on the first page
        "02000000"           // page number at the bottom
        "00"                 // inches
        "00000000"           // black
        "0100");             // no entries
    // A comma separator makes the default page height 8,5, while the point constructor below gives
    // 8.5. Margins and page width have no decimals and read the same either way.
    EXPECT_EQ(image(ReportDefinition(QLatin1Char(','))).toHex(), expected.toHex());

    const ReportDefinition point(QLatin1Char('.'));
    EXPECT_EQ(point.pageHeight, QStringLiteral("8.5"));
    EXPECT_EQ(point.pageWidth, QStringLiteral("11"));
    EXPECT_EQ(point.leftMargin, QStringLiteral("1"));
}

TEST(ReportDefinitionTest, EntriesAreStoredBiasedAndReadBack)
{
    struct Case {
        const char *what;
        std::vector<std::pair<int, int>> entries; // field index, width
        std::vector<int> joined;
        const char *bytes;
    };
    const std::vector<Case> cases = {
        {"no entries", {}, {}, "0100"},
        {"3.5 inches", {{0, 350}}, {}, "01" "1400" "7201" "00"},
        {"index 5 joined", {{0, 350}, {5, 0}}, {1}, "01" "1400" "7201" "7d00" "1400" "00"},
        {"widest width", {{98, kMaxEntryWidth}}, {}, "01" "7600" "ffff" "00"},
    };
    for (const Case &c : cases) {
        ReportDefinition definition;
        for (const auto &[index, width] : c.entries)
            definition.addEntry(index, width);
        for (const int position : c.joined)
            definition.setJoined(position, true);
        // The stored list bytes are compared before the read-back, so each case checks both the
        // stored form and the round trip.
        EXPECT_EQ(entryListBytes(definition).toHex(), QByteArray(c.bytes)) << c.what;

        const ReportDefinition back = readImage(image(definition));
        ASSERT_EQ(back.entryCount(), int(c.entries.size())) << c.what;
        for (int position = 0; position < back.entryCount(); ++position) {
            EXPECT_EQ(back.fieldIndex(position), c.entries[size_t(position)].first) << c.what;
            EXPECT_EQ(back.width(position), c.entries[size_t(position)].second) << c.what;
            EXPECT_EQ(back.isJoined(position), definition.isJoined(position)) << c.what;
        }
    }
}

TEST(ReportDefinitionTest, EntryOperationsKeepTheCellConsistent)
{
    ReportDefinition definition;
    definition.addEntry(5, 120);
    definition.setJoined(0, true);
    definition.setJoined(0, true); // a second time must not add 100 again
    EXPECT_TRUE(definition.isJoined(0));
    EXPECT_EQ(definition.fieldIndex(0), 5);
    EXPECT_EQ(definition.width(0), 120);
    // Unjoining twice likewise leaves the field index as it was.
    definition.setJoined(0, false);
    definition.setJoined(0, false);
    EXPECT_FALSE(definition.isJoined(0));
    EXPECT_EQ(definition.fieldIndex(0), 5);

    // Positions past either end change nothing and read as 0.
    definition.setJoined(3, true);
    definition.setJoined(-1, true);
    definition.setWidth(3, 10);
    EXPECT_EQ(definition.fieldIndex(3), 0);
    EXPECT_EQ(definition.width(-1), 0);
    EXPECT_FALSE(definition.isJoined(3));
    EXPECT_EQ(definition.entryCount(), 1);

    definition.addEntry(6, 100);
    definition.addEntry(7, 100);
    // removeEntriesFrom keeps the entries before the given position; a position past the end
    // removes nothing.
    definition.removeEntriesFrom(1);
    EXPECT_EQ(definition.entryCount(), 1);
    definition.removeEntriesFrom(5);
    EXPECT_EQ(definition.entryCount(), 1);
}

TEST(ReportDefinitionTest, WidthsClampToWhatCanBeStored)
{
    ReportDefinition definition;
    // Widths clamp to 0..kMaxEntryWidth in both addEntry and setWidth.
    definition.addEntry(0, 100000);
    definition.addEntry(1, -5);
    EXPECT_EQ(definition.width(0), kMaxEntryWidth);
    EXPECT_EQ(definition.width(1), 0);
    definition.setWidth(1, 70000);
    EXPECT_EQ(definition.width(1), kMaxEntryWidth);
    EXPECT_EQ(definition.fieldIndex(1), 1); // the index is not touched by the clamp

    struct Case {
        int width;
        MeasureUnit from, to;
        int expected;
    };
    const std::vector<Case> cases = {
        {350, MeasureUnit::Inches, MeasureUnit::Centimetres, 889},
        {889, MeasureUnit::Centimetres, MeasureUnit::Inches, 350},
        {300, MeasureUnit::Inches, MeasureUnit::Inches, 300},
        {30000, MeasureUnit::Inches, MeasureUnit::Centimetres, kMaxEntryWidth},
        {0, MeasureUnit::Centimetres, MeasureUnit::Inches, 0},
    };
    // Widths are in hundredths of the unit: 350 is 3.5 inches, and 3.5 × 2.54 = 8.89 cm gives 889,
    // and back again. 30000 inches would become 76200, which is over kMaxEntryWidth, so it clamps.
    for (const Case &c : cases)
        EXPECT_EQ(convertedWidth(c.width, c.from, c.to), c.expected) << c.width;
}

// Offsets of the raw fields in the image of a default definition (empty name, "20",
// "Arial", margins "1", "8.5", "11", empty title).
TEST(ReportDefinitionTest, DamagedCodesAndFontSizesReadAsDefaults)
{
    struct Case {
        const char *what;
        int offset;
        qint32 stored;
        std::function<bool(const ReportDefinition &)> check;
    };
    const std::vector<Case> cases = {
        {"field names option 9", 1, 9, [](auto &d) { return d.fieldNamesOption == 0; }},
        {"field names option 1 kept", 1, 1, [](auto &d) { return d.fieldNamesOption == 1; }},
        {"layout 2", 5, 2, [](auto &d) { return d.layout == ReportLayout::Columns; }},
        {"layout -1", 5, -1, [](auto &d) { return d.layout == ReportLayout::Columns; }},
        {"grid option -3", 9, -3, [](auto &d) { return d.gridOption == 0; }},
        {"totals option 2", 13, 2, [](auto &d) { return d.totalsOption == 0; }},
        {"font size 0", 27, 0, [](auto &d) { return d.fontSize == 10; }},
        {"font size -4", 27, -4, [](auto &d) { return d.fontSize == 10; }},
        {"font size 1 kept", 27, 1, [](auto &d) { return d.fontSize == 1; }},
        {"paper 5", 46, 5, [](auto &d) { return d.paper == PaperChoice::Letter; }},
        {"paper Custom kept", 46, 4, [](auto &d) { return d.paper == PaperChoice::Custom; }},
        {"orientation 2", 50, 2, [](auto &d) { return d.orientation == print::Orientation::Portrait; }},
        {"title option 7", 55, 7, [](auto &d) { return d.titleOption == TitleOption::FirstPageOnly; }},
        {"page number option 3", 59, 3, [](auto &d) { return d.pageNumberOption == PageNumberOption::Bottom; }},
        {"page number option 0 kept", 59, 0, [](auto &d) { return d.pageNumberOption == PageNumberOption::None; }},
    };
    // Each case writes one little-endian 32-bit value over a copy of the default image and reads
    // it back. Values outside a field's range fall back to its default, while in-range ones are
    // kept, even unusual ones like font size 1.
    const QByteArray valid = image(ReportDefinition());
    for (const Case &c : cases) {
        QByteArray damaged = valid;
        qToLittleEndian(c.stored, damaged.data() + c.offset);
        EXPECT_TRUE(c.check(readImage(damaged))) << c.what;
    }

    QByteArray unit = valid;
    // The unit is a single byte; the unknown code 2 reads as inches.
    unit[63] = char(2);
    EXPECT_EQ(readImage(unit).unit, MeasureUnit::Inches);
}

TEST(ReportDefinitionTest, DamagedEntriesNeverGiveWildValues)
{
    // Values below the bias (never written) read as 0; an index far past the field-name
    // list is kept for the printer to skip.
    QByteArray bytes = image(ReportDefinition());
    // Drops the byte that ends the empty list, then appends two entries and a new end byte.
    bytes.chop(1);
    bytes += QByteArray::fromHex("0500" "0300" "db00" "1400" "00");
    const ReportDefinition definition = readImage(bytes);
    ASSERT_EQ(definition.entryCount(), 2);
    EXPECT_EQ(definition.fieldIndex(0), 0);
    EXPECT_EQ(definition.width(0), 0);
    EXPECT_TRUE(definition.isJoined(1));
    EXPECT_EQ(definition.fieldIndex(1), 99);
}

TEST(ReportDefinitionTest, CurrentDefinitionRoundTripsByteForByte)
{
    TempFolder first, second;
    ASSERT_TRUE(sample(QString()).saveCurrent(first.path()));
    const QByteArray stored = test::fileBytes(first.file(kCurrentReportFile));
    // The file holds exactly the image, with nothing before or after it.
    EXPECT_EQ(stored, image(sample(QString())));

    ReportDefinition loaded;
    loaded.loadCurrent(first.path());
    // Saving what was loaded into a second folder must reproduce the same bytes.
    ASSERT_TRUE(loaded.saveCurrent(second.path()));
    EXPECT_EQ(test::fileBytes(second.file(kCurrentReportFile)).toHex(), stored.toHex());
}

TEST(ReportDefinitionTest, MissingCurrentFileKeepsTheValuesButNotTheEntries)
{
    TempFolder folder;
    ReportDefinition definition = sample(QStringLiteral("before"));
    // The title set by sample survives the failed load, while its four entries are dropped.
    definition.loadCurrent(folder.path());
    EXPECT_EQ(definition.title, sample(QString()).title);
    EXPECT_EQ(definition.entryCount(), 0);
}

TEST(ReportDefinitionTest, EveryCutOfTheCurrentFileKeepsWhatWasRead)
{
    const ReportDefinition original = sample(QStringLiteral("Andes"));
    const QByteArray whole = image(original);
    // The name is whole once its leading byte and its encoded text are read; the title's end is
    // found by searching the image for its encoded text.
    const qsizetype nameEnd = 1 + shortTextBytes(original.name).size();
    const qsizetype titleEnd = whole.indexOf(shortTextBytes(original.title)) + shortTextBytes(original.title).size();
    // Entries start after the list's begin byte: the image size, less the end byte and four bytes
    // per entry.
    const qsizetype entriesStart = whole.size() - 1 - 4 * original.entryCount(); // after the list begin
    TempFolder folder;
    for (qsizetype length = 0; length < whole.size(); ++length) {
        test::writeFileBytes(folder.file(kCurrentReportFile), whole.left(length));
        ReportDefinition loaded;
        loaded.addEntry(3, 100); // cleared by loading, whatever the file holds
        loaded.loadCurrent(folder.path());
        EXPECT_EQ(loaded.name, length >= nameEnd ? original.name : QString()) << length;
        EXPECT_EQ(loaded.title, length >= titleEnd ? original.title : QString()) << length;
        // A partial entry is not kept; with six bytes past the start, one whole entry loads.
        const int wholeEntries = length < entriesStart ? 0 : int((length - entriesStart) / 4);
        EXPECT_EQ(loaded.entryCount(), std::min(wholeEntries, original.entryCount())) << length;
    }
}

TEST(ReportDefinitionTest, TemplatesRoundTripAndCutsKeepTheWholeTemplatesBefore)
{
    ReportTemplateList list;
    ReportDefinition plain(QLatin1Char(','));
    plain.name = QStringLiteral("Plain");
    for (const ReportDefinition &definition : {sample(QStringLiteral("Andes")), plain, sample(QStringLiteral("Gold"))})
        ASSERT_TRUE(list.append(definition));
    // An unnamed template would end the list where it stands when read back.
    EXPECT_FALSE(list.append(ReportDefinition()));
    EXPECT_EQ(list.count(), 3);
    TempFolder first, second;
    ASSERT_TRUE(list.save(first.path()));
    const QByteArray whole = test::fileBytes(first.file(kReportTemplatesFile));

    ReportTemplateList loaded;
    loaded.load(first.path());
    ASSERT_EQ(loaded.count(), 3);
    ASSERT_TRUE(loaded.save(second.path()));
    EXPECT_EQ(test::fileBytes(second.file(kReportTemplatesFile)).toHex(), whole.toHex());

    std::vector<qsizetype> templateEnds;
    // The template file has one byte before the first template, so each template ends at that byte
    // plus the sizes of the images up to and including it.
    qsizetype end = 1;
    for (int position = 0; position < list.count(); ++position)
        templateEnds.push_back(end += image(list.at(position)).size());
    for (qsizetype length = 0; length < whole.size(); ++length) {
        test::writeFileBytes(second.file(kReportTemplatesFile), whole.left(length));
        loaded.load(second.path());
        const auto complete = std::count_if(templateEnds.begin(), templateEnds.end(),
                                            [length](qsizetype e) { return e <= length; });
        // Reusing loaded shows that each load replaces the previous list, keeping only templates
        // whose bytes are all present.
        ASSERT_EQ(loaded.count(), int(complete)) << length;
        if (complete > 0) {
            EXPECT_EQ(loaded.at(0).name, QStringLiteral("Andes"));
        }
    }

    // A folder without the file leaves the list empty, even after the loads above.
    loaded.load(TempFolder().path()); // no report.dat: no templates
    EXPECT_EQ(loaded.count(), 0);
}

TEST(ReportDefinitionTest, FindIsExactAndACopyTakesTheName)
{
    ReportTemplateList list;
    for (const char *name : {"Coins", "coins", "Coins ", "coins"})
        ASSERT_TRUE(list.append(sample(QString::fromLatin1(name))));
    // find compares names exactly, so case and a trailing space matter. It returns the first
    // match, so coins gives 1 although it appears twice.
    EXPECT_EQ(list.find(QStringLiteral("Coins")), 0);
    EXPECT_EQ(list.find(QStringLiteral("coins")), 1);
    EXPECT_EQ(list.find(QStringLiteral("Coins ")), 2);
    EXPECT_EQ(list.find(QStringLiteral("COINS")), -1);

    // Positions outside the list are ignored.
    list.remove(7);
    list.remove(-1);
    EXPECT_EQ(list.count(), 4);
    list.remove(0);
    EXPECT_EQ(list.find(QStringLiteral("Coins")), -1);

    ReportDefinition current;
    // After position 0 is removed the others move up, so position 1 now holds Coins with its
    // trailing space; assignment copies both the name and the cells.
    current = list.at(1);
    EXPECT_EQ(current.name, QStringLiteral("Coins "));
    EXPECT_EQ(current.cells(), list.at(1).cells());
}

} // namespace
} // namespace numora::reports
