/*
 * Checks the byte layout HtmlReportDefinition writes to html1.dat and how it reads that layout
 * back. The helpers image and readWhole write a definition without the file signature and read one
 * back. readWhole also requires that the reader consumed every byte, so a read that stops early or
 * runs past its data fails the test. Tests patch or cut these images at known offsets to check
 * field positions, text truncation, the signature and version byte, and codes out of range. The
 * rest cover the in-memory rules: copying, page lookup by level, name letters, dropping vanished
 * fields, the field list and the group-by choices.
 */
#include "html/html_definition.h"

#include "core/value_stream.h"
#include "html/group_choices.h"
#include "html_bytes.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace numora::html {
namespace {

using namespace numora::html::test;
using numora::test::fileBytes;
using numora::test::TempFolder;
using numora::test::writeFileBytes;

QByteArray image(const HtmlReportDefinition &definition)
{
    ValueWriter writer;
    definition.write(writer);
    return writer.bytes();
}

// Reads one definition and reports where the reader stopped if it did not reach the end, so
// reading and writing must agree on every size.
HtmlReportDefinition readWhole(const QByteArray &bytes)
{
    HtmlReportDefinition definition;
    ValueReader reader(bytes);
    definition.read(reader);
    EXPECT_TRUE(reader.atEnd()) << "stopped at " << reader.position() << " of " << bytes.size();
    return definition;
}

TEST(HtmlDefinitionFile, DefaultDefinitionIsStoredAsTheLayoutSays)
{
    TempFolder folder;
    ASSERT_TRUE(HtmlReportDefinition().saveCurrent(folder.path()));
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("html1.dat"))), defaultCurrentFile());
}

TEST(HtmlDefinitionFile, FieldsSitAtTheirOffsets)
{
    HtmlReportDefinition definition;
    // add also copies the name into the display name, which is why "Value" appears at both offset
    // 0 and offset 256.
    ASSERT_TRUE(definition.fields.add(QStringLiteral("Value")));
    FieldDefinition &field = definition.fields.at(0);
    field.width = 90;
    field.labelLook.style = 3;
    field.dataLook.bold = true;
    field.decimals = 4;
    field.total = true;
    field.dataBackground = 0x123456;
    // The field is a 1060-byte block between a leading 1 and a closing 0. Each pair gives an
    // offset in the block and the bytes expected there: width and background as 32-bit values, and
    // style, bold, decimals and total as single bytes.
    const QByteArray expected = QByteArray(1, '\x01')
        + block(1060, {{0, QByteArray("\x05Value")},
                       {256, QByteArray("\x05Value")},
                       {512, int32Bytes(90)},
                       {520, byte(3)},
                       {1046, byte(1)},
                       {1050, byte(4)},
                       {1051, byte(1)},
                       {1052, kSilverBytes},
                       {1056, int32Bytes(0x123456)}})
        + QByteArray(1, '\x00');
    const QByteArray bytes = image(definition);
    // The check uses contains rather than equality because the field list sits among the other
    // parts of the image.
    EXPECT_TRUE(bytes.contains(expected));
}

TEST(HtmlDefinitionFile, LongTextIsCutAtACharacterBoundaryAndPaddedWithZeros)
{
    HtmlReportDefinition definition;
    definition.mainPage.attributes.title = QString(200, QChar(0x00FC)); // two bytes each in UTF-8
    const QByteArray bytes = image(definition);
    // Name and folder (2 bytes each), eight option bytes, the body block, then block A.
    const qsizetype blockA = 2 + 2 + 8 + 840;
    // After one byte at the start of block A, the title takes 256 bytes: a length byte and 255 for
    // text. 200 two-byte characters need 400 bytes and 128 would need 256, so 127 characters, 254
    // bytes, are written.
    const QByteArray title = bytes.mid(blockA + 1, 256);
    EXPECT_EQ(quint8(title.at(0)), 254); // 127 whole characters; the 128th would split
    EXPECT_EQ(QString::fromUtf8(title.mid(1, 254)), QString(127, QChar(0x00FC)));
    // The one byte left after 254 bytes of text is zero, not part of a split character.
    EXPECT_EQ(title.mid(255), QByteArray(1, '\0'));
    EXPECT_EQ(readWhole(bytes).mainPage.attributes.title, QString(127, QChar(0x00FC)));
}

TEST(HtmlDefinitionFile, EveryMemberSurvivesWritingAndReadingBack)
{
    const HtmlReportDefinition sample = sampleDefinition();
    const QByteArray bytes = image(sample);
    const HtmlReportDefinition read = readWhole(bytes);
    EXPECT_EQ(read, sample);
    // Raw blocks included, byte for byte.
    EXPECT_EQ(image(read), bytes);
}

TEST(HtmlDefinitionFile, CurrentDefinitionRoundTripsThroughItsFile)
{
    TempFolder folder;
    // saveCurrent adds the signature that image leaves out, and loadCurrent checks it before
    // reading.
    ASSERT_TRUE(sampleDefinition().saveCurrent(folder.path()));
    HtmlReportDefinition loaded;
    EXPECT_TRUE(loaded.loadCurrent(folder.path()));
    EXPECT_EQ(loaded, sampleDefinition());
}

TEST(HtmlDefinitionFile, FileWithoutTheSignatureGivesTheDefaults)
{
    const QByteArray sample = image(sampleDefinition());
    // Each start fails the signature check in its own way. The definition that follows the first
    // two starts must not be used.
    const std::vector<QByteArray> starts = {
        QByteArray("\x06@x9*3#\x01") + sample, // another text
        QByteArray("\x05@x9*3\x01") + sample,  // shorter
        sample,                                // none at all
        QByteArray(),                          // empty file
        QByteArray("\x06@x9"),                 // cut inside the signature
    };
    for (const QByteArray &start : starts) {
        TempFolder folder;
        writeFileBytes(folder.file(QStringLiteral("html1.dat")), start);
        HtmlReportDefinition loaded;
        EXPECT_FALSE(loaded.loadCurrent(folder.path())) << start.left(8).toHex().constData();
        // A failed load leaves the defaults, including an empty report folder.
        // useDefaultFolderIfEmpty then fills that folder with an html folder inside the given
        // path.
        EXPECT_EQ(loaded, HtmlReportDefinition());
        loaded.useDefaultFolderIfEmpty(folder.path());
        EXPECT_EQ(loaded.reportFolder, QDir(folder.path()).filePath(QStringLiteral("html")));
    }
}

TEST(HtmlDefinitionFile, VersionByteIsReadAndIgnored)
{
    TempFolder folder;
    QByteArray bytes = kSignatureBytes + image(sampleDefinition());
    // Index 7 is the version byte at the end of the signature; setting it to 9 still loads the
    // whole sample.
    bytes[7] = char(9);
    writeFileBytes(folder.file(QStringLiteral("html1.dat")), bytes);
    HtmlReportDefinition loaded;
    EXPECT_TRUE(loaded.loadCurrent(folder.path()));
    EXPECT_EQ(loaded, sampleDefinition());
}

TEST(HtmlDefinitionFile, ChosenFolderIsKept)
{
    HtmlReportDefinition definition;
    definition.reportFolder = QStringLiteral("/srv/coins");
    // Only an empty folder is replaced by the default.
    definition.useDefaultFolderIfEmpty(QStringLiteral("/data/DATA"));
    EXPECT_EQ(definition.reportFolder, QStringLiteral("/srv/coins"));
}

// Values no dialog offers, as a damaged or foreign file may hold them.
TEST(HtmlDefinitionFile, CodesOutOfRangeReadAsDefaults)
{
    // The body block starts after the two-byte name, the two-byte folder and eight option bytes,
    // at 12. Block A starts 840 bytes later, at 852.
    const qsizetype body = 2 + 2 + 8;
    const qsizetype blockA = body + 840;
    struct Case {
        const char *what;
        qsizetype offset;
        QByteArray stored;
        std::function<bool(const HtmlReportDefinition &)> isDefault;
    };
    // Each case writes one out-of-range value over a default image at the given offset. Report
    // type at 7 and image format at 4 fall among the option bytes. Codes are single bytes and
    // widths and counts four, so the image length does not change.
    const std::vector<Case> cases = {
        {"report type", 7, byte(3), [](const auto &d) { return d.levels == ReportLevels::One; }},
        {"image format", 4, byte(2), [](const auto &d) { return d.imageFormat == ImageFormat::Gif; }},
        {"body format", body, int32Bytes(-1), [](const auto &d) { return d.body.format == BodyFormat::Tabular; }},
        {"data style", body + 8, byte(7), [](const auto &d) { return d.body.dataLook.style == 0; }},
        {"data font size", body + 9, byte(8), [](const auto &d) { return d.body.dataLook.fontSize == 0; }},
        {"border width", body + 272, int32Bytes(10), [](const auto &d) { return d.body.borderWidth == 1; }},
        {"table width", body + 283, byte(3), [](const auto &d) { return d.body.tableWidth == TableWidth::AsNeeded; }},
        {"percent of screen", body + 284, int32Bytes(9), [](const auto &d) { return d.body.percentOfScreen == 100; }},
        {"width in pixels", body + 288, int32Bytes(10001), [](const auto &d) { return d.body.widthInPixels == 800; }},
        {"page menu", blockA + 544, byte(4), [](const auto &d) { return d.mainPage.attributes.menu == PageMenuChoice::NoMenu; }},
        {"group list columns", blockA + 560, byte(100), [](const auto &d) { return d.mainPage.groupList.columns == 0; }},
    };
    for (const Case &c : cases) {
        QByteArray bytes = image(HtmlReportDefinition());
        // replace overwrites exactly as many bytes as it inserts, so readWhole still expects to
        // reach the end.
        bytes.replace(c.offset, c.stored.size(), c.stored);
        // Each bad code reads as the default the case names; for example, a border width of 10
        // reads as 1, and a width of 10001 pixels reads as 800.
        EXPECT_TRUE(c.isDefault(readWhole(bytes))) << c.what;
    }
}

TEST(HtmlDefinitionFile, FieldWithoutNameIsNeverStored)
{
    HtmlReportDefinition definition;
    // add refuses an empty name, so only a name cleared afterwards can reach the writer.
    EXPECT_FALSE(definition.fields.add(QString()));
    ASSERT_TRUE(definition.fields.add(QStringLiteral("Country")));
    ASSERT_TRUE(definition.fields.add(QStringLiteral("Year")));
    definition.fields.at(0).fieldName.clear(); // as a window might leave it
    definition.description = QStringList{QStringLiteral("kept")};
    // The nameless field is left out when written. The description that follows the field list
    // still reads back, so leaving the field out keeps the later parts of the image in step.
    const HtmlReportDefinition read = readWhole(image(definition));
    ASSERT_EQ(read.fields.count(), 1);
    EXPECT_EQ(read.fields.at(0).fieldName, QStringLiteral("Year"));
    EXPECT_EQ(read.description, definition.description);
}

TEST(HtmlDefinition, CopyIsIndependentOfTheOriginal)
{
    const HtmlReportDefinition original = sampleDefinition();
    HtmlReportDefinition copy = original;
    // The copy is changed at every depth: menu items, header lines, keywords, fields, links and
    // the body's text look. The original must still equal a fresh sample afterwards, so no member
    // is shared between copies.
    copy.mainPage.verticalMenu.items[0].text = QStringLiteral("Changed");
    copy.mainPage.verticalMenu.items.push_back(MenuItem{});
    copy.secondLevelPages.header.lines << QStringLiteral("more");
    copy.thirdLevelPages.keywords.clear();
    copy.fields.at(0).displayName = QStringLiteral("Land");
    copy.fields.remove(2);
    copy.links.clear();
    copy.body.labelLook.fontName = QStringLiteral("Courier");
    EXPECT_EQ(original, sampleDefinition());
    EXPECT_NE(copy, original);
}

TEST(HtmlDefinition, PagesAreNamedByLevel)
{
    HtmlReportDefinition definition = sampleDefinition();
    // page returns a reference to the member for its level, not a copy, so edits through it change
    // the definition.
    EXPECT_EQ(&definition.page(0), &definition.mainPage);
    EXPECT_EQ(&definition.page(1), &definition.secondLevelPages);
    EXPECT_EQ(&definition.page(2), &definition.thirdLevelPages);
    // With three levels the records sit on the third level, index 2.
    EXPECT_EQ(definition.recordLevel(), 2);
}

TEST(HtmlDefinition, NameLettersAreLettersOrNothing)
{
    // Only ASCII letters, in either case, become a one-letter name. Zero, path characters, a digit
    // and the byte 0xE9 give an empty string.
    const std::vector<std::pair<quint8, QString>> cases = {
        {'a', QStringLiteral("a")}, {'z', QStringLiteral("z")}, {'B', QStringLiteral("B")},
        {0, QString()},             {'/', QString()},           {'.', QString()},
        {'\\', QString()},          {'1', QString()},           {0xE9, QString()},
    };
    for (const auto &[stored, letter] : cases)
        EXPECT_EQ(nameLetter(stored), letter) << int(stored);
}

TEST(HtmlDefinition, VanishedFieldNamesDropFieldsLinksAndGrouping)
{
    HtmlReportDefinition definition = sampleDefinition(); // Country, Value, Year
    // "Year" is gone; "Web" and "Mail" are link targets.
    const QStringList today = {QStringLiteral("Country"), QStringLiteral("Value"), QStringLiteral("Web"),
                               QStringLiteral("Mail")};
    // Returns true when anything was dropped. A lost field is removed along with every link that
    // names it and both groupings, and the report falls back to one level.
    EXPECT_TRUE(definition.dropVanishedFields(today));
    ASSERT_EQ(definition.fields.count(), 2);
    EXPECT_EQ(definition.fields.at(0).fieldName, QStringLiteral("Country"));
    EXPECT_EQ(definition.fields.at(1).fieldName, QStringLiteral("Value"));
    EXPECT_EQ(definition.links, (std::vector<LinkPair>{{QStringLiteral("Country"), QStringLiteral("Web")}}));
    EXPECT_EQ(definition.groupBy1, 0);
    EXPECT_EQ(definition.groupBy2, 0);
    EXPECT_EQ(definition.levels, ReportLevels::One);

    // A vanished link target alone drops its pair too.
    definition = sampleDefinition();
    // Here "Web" is missing: all three fields stay, but the pair targeting it goes, and the
    // grouping is still reset.
    EXPECT_TRUE(definition.dropVanishedFields({QStringLiteral("Country"), QStringLiteral("Value"),
                                               QStringLiteral("Year"), QStringLiteral("Mail")}));
    EXPECT_EQ(definition.fields.count(), 3);
    EXPECT_EQ(definition.links, (std::vector<LinkPair>{{QStringLiteral("Year"), QStringLiteral("Mail")}}));
    EXPECT_EQ(definition.groupBy1, 0);

    // Nothing vanished: grouping stays.
    definition = sampleDefinition();
    // When every name is still present, it returns false and leaves every member as it was.
    EXPECT_FALSE(definition.dropVanishedFields(today + QStringList{QStringLiteral("Year")}));
    EXPECT_EQ(definition, sampleDefinition());
}

TEST(HtmlFieldList, AddRemoveMoveAndClear)
{
    FieldDefinitionList fields;
    for (const char *name : {"A", "B", "C"})
        ASSERT_TRUE(fields.add(QString::fromLatin1(name)));
    EXPECT_EQ(fields.at(1).displayName, QStringLiteral("B"));
    // A new field starts with its display name equal to its name and two decimals.
    EXPECT_EQ(fields.at(1).decimals, 2);
    const auto names = [&fields] {
        QString result;
        for (const FieldDefinition &field : fields)
            result += field.fieldName;
        return result;
    };
    struct Step {
        std::function<int()> action;
        int position; // where the moved field is afterwards
        const char *order;
    };
    // Each step checks the returned position and the resulting order. From ABC, moving C up gives
    // ACB with C at 1; moving A down from the top of ACB gives CAB with A at 1. Moves at an edge
    // or out of range change nothing and return the index they were given.
    const std::vector<Step> steps = {
        {[&] { return fields.moveUp(2); }, 1, "ACB"},
        {[&] { return fields.moveUp(0); }, 0, "ACB"},   // at the top
        {[&] { return fields.moveDown(2); }, 2, "ACB"}, // at the bottom
        {[&] { return fields.moveDown(0); }, 1, "CAB"},
        {[&] { return fields.moveUp(5); }, 5, "CAB"},   // out of range
        {[&] { return fields.moveDown(-1); }, -1, "CAB"},
    };
    for (const Step &step : steps) {
        EXPECT_EQ(step.action(), step.position) << step.order;
        EXPECT_EQ(names(), QString::fromLatin1(step.order));
    }
    // indexOf compares names case-sensitively; in CAB, B is at 2.
    EXPECT_EQ(fields.indexOf(QStringLiteral("B")), 2);
    EXPECT_EQ(fields.indexOf(QStringLiteral("b")), -1);
    // Out-of-range removals are ignored; removing index 0 drops C and leaves AB.
    fields.remove(7);
    fields.remove(-1);
    fields.remove(0);
    EXPECT_EQ(names(), QStringLiteral("AB"));
    fields.clear();
    EXPECT_EQ(fields.count(), 0);
}

TEST(HtmlGroupChoices, TextNumbersAndDatesFollowNone)
{
    using store::FieldType;
    const store::FieldList columns = {
        {QStringLiteral("NUMBER"), FieldType::Numeric, 10, 0, 0},
        {QStringLiteral("MARK"), FieldType::Logical, 1, 0, 0},
        {QStringLiteral("COUNTRY"), FieldType::Character, 30, 0, 0},
        {QStringLiteral("MINTED"), FieldType::Logical, 1, 0, 0},
        {QStringLiteral("VALUE"), FieldType::Numeric, 12, 2, 0},
        {QStringLiteral("NOTES"), FieldType::Memo, 10, 0, 0},
        {QStringLiteral("PICTURE"), FieldType::Binary, 10, 0, 0},
        {QStringLiteral("BOUGHT"), FieldType::Date, 8, 0, 0},
        {QStringLiteral("YEAR"), FieldType::Numeric, 4, 0, 0},
    };
    // The names line up with the columns from the third on: Country with COUNTRY, Value with
    // VALUE, Bought with BOUGHT.
    const QStringList names = {"Country", "Minted", "Value", "Notes", "Picture", "Bought"};
    const GroupByChoices choices(columns, names);
    // After NONE, only character, numeric and date columns are offered. NUMBER and MARK, which
    // come before the names start, are left out, and YEAR, past the last name, keeps its column
    // name. Logical, memo and binary columns are skipped.
    EXPECT_EQ(choices.names(), (QStringList{"NONE", "Country", "Value", "Bought", "YEAR"}));
    // Choice 2 is Value, taken from column 4.
    EXPECT_EQ(choices.at(2).column, 4);
    // Stored positions of a database that had more fields.
    EXPECT_EQ(choices.at(5).name, QStringLiteral("NONE"));
    EXPECT_EQ(choices.at(255).column, -1);
}

} // namespace
} // namespace numora::html
