/*
 * Checks how LabelDefinition is written to and read from a byte stream through ValueWriter and
 * ValueReader: the exact layout of the defaults, a full round trip, how label entries are coded,
 * how damaged values are read, and how definitions from before the last eight fields existed are
 * read. image and readImage serialise a definition, and readImage also demands that every byte is
 * consumed. shortText and int32 build the expected bytes. The last two tests run
 * LabelDefinitionList over the label.dat file, including reading it cut off at every possible
 * length.
 */
#include "reports/label_definition.h"

#include "core/value_stream.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace numora::reports {
namespace {

using test::TempFolder;

// Returns a definition's serialised bytes, for byte-level comparisons.
QByteArray image(const LabelDefinition &definition)
{
    ValueWriter writer;
    definition.write(writer);
    return writer.bytes();
}

// Checking atEnd catches a field read with too few or too many bytes, even when the values
// themselves come out right.
LabelDefinition readImage(const QByteArray &bytes)
{
    LabelDefinition definition;
    ValueReader reader(bytes);
    definition.read(reader);
    EXPECT_TRUE(reader.atEnd()) << "stopped at " << reader.position() << " of " << bytes.size();
    return definition;
}

// A single length byte followed by the text's bytes.
QByteArray shortText(const char *text) { return char(qstrlen(text)) + QByteArray(text); }
// Little-endian: byte i holds bits 8i to 8i+7, so 305 (0x131) becomes 31 01 00 00.
QByteArray int32(qint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((quint32(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// Bytes of fields 29 to 36 of a definition with empty page width and height.
constexpr qsizetype kLaterFieldsSize = 4 + 1 + 4 + 4 + 1 + 1 + 4 + 4;

// Every field away from its default, so a field written or read out of place shows.
LabelDefinition sample(const QString &name)
{
    LabelDefinition definition;
    definition.name = name;
    // Field indexes paired with joined flags: field 3 joins field 0's line, and field 12 starts
    // the next line.
    definition.entries = {{0, false}, {3, true}, {12, false}};
    definition.labelType = LabelType::Custom;
    definition.shape = LabelShape::Round;
    definition.stockName = QStringLiteral("AV 5160");
    definition.labelWidth = QStringLiteral("2.625");
    definition.labelHeight = QStringLiteral("1");
    definition.horizontalPitch = QStringLiteral("2.75");
    // Measurements are kept as text exactly as typed, including a comma as the decimal sign.
    definition.verticalPitch = QStringLiteral("1,1");
    definition.leftPageMargin = QStringLiteral("0.19");
    definition.topPageMargin = QStringLiteral("0.5");
    definition.labelsAcross = QStringLiteral("3");
    definition.labelsDown = QStringLiteral("10");
    definition.printFromLabel = QStringLiteral("4");
    definition.bodyLeftMargin = QStringLiteral("0.1");
    definition.bodyTopMargin = QStringLiteral("0.3");
    definition.bodyFontName = QStringLiteral("Liberation Serif");
    definition.bodyFontStyle = 2 | 8;
    definition.bodyFontSize = 9;
    definition.headerLines = {QStringLiteral("From:"), QStringLiteral("Box 12")};
    definition.headerLeftMargin = QStringLiteral("0.15");
    definition.headerTopMargin = QStringLiteral("0.05");
    definition.headerFontName = QStringLiteral("Liberation Sans");
    definition.headerFontStyle = 1;
    definition.headerFontSize = 7;
    definition.logoFile = QStringLiteral("/home/ann/logo.bmp");
    definition.logoLeft = QStringLiteral("1.9");
    definition.logoTop = QStringLiteral("0.1");
    definition.orientation = print::Orientation::Landscape;
    definition.unit = MeasureUnit::Centimetres;
    definition.headerFontColour = 0x0000FF;
    definition.bodyFontColour = 0x336699;
    // A non-empty page size makes these two short texts six bytes longer than in kLaterFieldsSize,
    // which the truncation test allows for.
    definition.pageWidth = QStringLiteral("21");
    definition.pageHeight = QStringLiteral("29,7");
    definition.paper = LabelPaper::Custom;
    definition.recordsPerLabel = 2;
    return definition;
}

void expectSame(const LabelDefinition &read, const LabelDefinition &written)
{
    // Compares both definitions by serialising them again, so every field is compared; hex keeps a
    // failure message readable.
    EXPECT_EQ(image(read).toHex(), image(written).toHex());
}

TEST(LabelDefinitionTest, DefaultsAreWrittenInStorageOrder)
{
    LabelDefinition definition;
    definition.name = QStringLiteral("A");
    // The list of entries is a 01 byte followed by a closing 00 byte, and a string list is framed
    // the same way; the expected bytes follow the field order exactly.
    const QByteArray expected =
        shortText("A") + QByteArray("\x01\x00", 2)     // name, no entries
        + int32(0) + int32(0) + shortText("AV 12_294") // type, shape, stock
        + QByteArray(8, '\0')                          // sheet lengths and counts
        + shortText("1") + shortText("0.5") + shortText("0.5") + shortText("Arial")
        + QByteArray("\x01", 1) + int32(10) // body: bold, 10 points
        + QByteArray("\x01\x00", 2)         // no header/footer lines
        + shortText("0.2") + shortText("0.2") + shortText("Arial") + QByteArray("\x00", 1)
        + int32(8) + QByteArray("\x00", 1)                       // 8 points, no logo
        + shortText("2.0") + shortText("0.2")                    // logo place
        + int32(0) + QByteArray("\x00", 1) + int32(0) + int32(0) // portrait, inches, black
        + QByteArray(2, '\0') + int32(0) + int32(1);             // no page size, Letter, 1 record
    EXPECT_EQ(image(definition).toHex(), expected.toHex());

    // A definition built with a comma separator writes its decimal defaults with a comma.
    const LabelDefinition comma(QLatin1Char(','));
    EXPECT_EQ(comma.bodyLeftMargin, QStringLiteral("0,5"));
    EXPECT_EQ(comma.logoLeft, QStringLiteral("2,0"));
}

TEST(LabelDefinitionTest, EveryFieldRoundTrips)
{
    const LabelDefinition written = sample(QStringLiteral("Shipping"));
    const LabelDefinition read = readImage(image(written));
    expectSame(read, written);
    EXPECT_EQ(read.entries, written.entries);
    EXPECT_EQ(read.headerLines, written.headerLines);
    EXPECT_EQ(read.orientation, print::Orientation::Landscape);
    EXPECT_EQ(read.recordsPerLabel, 2);
}

TEST(LabelDefinitionTest, EntriesAreLineTimesHundredPlusIndexNeverStartingWithAZeroByte)
{
    // Puts each index on its own line.
    const auto singles = [](std::vector<int> indexes) {
        std::vector<LabelEntry> entries;
        for (const int index : indexes)
            entries.push_back({index, false});
        return entries;
    };
    struct Case {
        const char *name;
        std::vector<LabelEntry> entries;
        std::vector<qint32> stored;
    };
    // Each stored value is line × 100 + field index. In the file 20 is added to it, and the list
    // ends at a 00 byte, so a value whose low byte is 0 would end the list too early.
    const Case cases[] = {
        {"field 6 on line 3", singles({0, 1, 5}), {100, 201, 305}},
        {"joined entries share their line",
         {{2, false}, {7, true}, {9, true}, {1, false}},
         {102, 107, 109, 201}},
        // 1004 + 20 is 0x0400: its first byte would end the list.
        {"line 10 with field 5 moves on",
         singles({0, 1, 2, 3, 5, 6, 7, 8, 9, 4, 3}),
         {100, 201, 302, 403, 505, 606, 707, 808, 909, 1104, 1203}},
        {"a group moves on whole",
         [&] {
             std::vector<LabelEntry> entries = singles({0, 1, 2, 3, 5, 6, 7, 8, 9, 6});
             entries.push_back({4, true});
             return entries;
         }(),
         {100, 201, 302, 403, 505, 606, 707, 808, 909, 1106, 1104}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // storedLabelEntries gives the values before the file's +20.
        EXPECT_EQ(storedLabelEntries(c.entries), c.stored);
        LabelDefinition definition;
        definition.name = QStringLiteral("Lines");
        definition.entries = c.entries;
        // A header line after the entries shows that reading the list stopped at the right byte.
        definition.headerLines = {QStringLiteral("after the entries")};
        const LabelDefinition read = readImage(image(definition));
        EXPECT_EQ(read.entries, c.entries);
        EXPECT_EQ(read.headerLines, definition.headerLines);
    }

    // 305 is stored as 325, little-endian.
    LabelDefinition three;
    three.name = QStringLiteral("N");
    three.entries = singles({0, 1, 5});
    // Bytes are 01, then 120, 221 and 325 as little-endian int32, then the closing 00.
    EXPECT_TRUE(image(three).contains(QByteArray::fromHex("0178000000dd0000004501000000")));
}

TEST(LabelDefinitionTest, OlderFilesWithGapsInLineNumbersRead)
{
    // Only equal neighbouring line numbers join; whatever the numbers are otherwise.
    LabelDefinition definition = sample(QStringLiteral("Old"));
    QByteArray bytes = image(definition);
    // The sample's entries 0, joined 3 and 12 give 100, 103 and 212, which are written as 120, 123
    // and 232.
    const QByteArray written =
        QByteArray::fromHex("01") + int32(120) + int32(123) + int32(232) + QByteArray(1, '\0');
    const QByteArray older =
        QByteArray::fromHex("01") + int32(325) + int32(725) + int32(730) + QByteArray(1, '\0');
    ASSERT_TRUE(bytes.contains(written));
    bytes.replace(written, older);
    const LabelDefinition read = readImage(bytes);
    const std::vector<LabelEntry> expected{{5, false}, {5, false}, {10, true}};
    EXPECT_EQ(read.entries, expected);
}

TEST(LabelDefinitionTest, EmptyTextLinesAreKeptAsASpace)
{
    LabelDefinition definition = sample(QStringLiteral("Gaps"));
    // Read back, the empty lines come out as single spaces, while the fields after them still line
    // up.
    definition.headerLines = {QStringLiteral("From:"), QString(), QStringLiteral("Box 12"),
                              QString()};
    const LabelDefinition read = readImage(image(definition));
    EXPECT_EQ(read.headerLines, (QStringList{QStringLiteral("From:"), QStringLiteral(" "),
                                             QStringLiteral("Box 12"), QStringLiteral(" ")}));
    EXPECT_EQ(read.logoFile, definition.logoFile);
    EXPECT_EQ(read.recordsPerLabel, definition.recordsPerLabel);
}

TEST(LabelDefinitionTest, DamagedCodesAndFontSizesReadAsDefaults)
{
    LabelDefinition definition = sample(QStringLiteral("Damaged"));
    // Out-of-range type and shape codes, sizes of zero and below, and 100 records per label are
    // all written as given, then replaced with defaults on reading.
    definition.labelType = LabelType(7);
    definition.shape = LabelShape(-1);
    definition.bodyFontSize = 0;
    definition.headerFontSize = -3;
    definition.recordsPerLabel = 100;
    const LabelDefinition read = readImage(image(definition));
    EXPECT_EQ(read.labelType, LabelType::AveryNorthAmerica);
    EXPECT_EQ(read.shape, LabelShape::RoundRect);
    EXPECT_EQ(read.bodyFontSize, 10);
    EXPECT_EQ(read.headerFontSize, 8);
    EXPECT_EQ(read.recordsPerLabel, 1);
    // The paper code is valid, so it keeps its written value.
    EXPECT_EQ(read.paper, LabelPaper::Custom);
}

// A definition written before fields 29 to 36 existed: the same bytes without them.
QByteArray olderImage(LabelDefinition definition)
{
    // Empty page sizes make the eight later fields exactly kLaterFieldsSize bytes long, so cutting
    // that many bytes off removes just them.
    definition.pageWidth.clear();
    definition.pageHeight.clear();
    const QByteArray bytes = image(definition);
    return bytes.left(bytes.size() - kLaterFieldsSize);
}

TEST(LabelDefinitionTest, AnOlderDefinitionLoadsWithDefaults)
{
    const auto expectLaterDefaults = [](const LabelDefinition &read) {
        EXPECT_EQ(read.orientation, print::Orientation::Portrait);
        EXPECT_EQ(read.unit, MeasureUnit::Inches);
        EXPECT_EQ(read.paper, LabelPaper::Letter);
        EXPECT_EQ(read.recordsPerLabel, 1);
        EXPECT_EQ(read.bodyFontColour, 0);
        EXPECT_EQ(read.pageWidth, QString());
    };
    // Fields before the later ones still read from their places, as the logo position shows.
    const LabelDefinition alone = readImage(olderImage(sample(QStringLiteral("Old"))));
    EXPECT_EQ(alone.logoTop, QStringLiteral("0.1"));
    expectLaterDefaults(alone);

    // In label.dat the next template or the list's end follows, not the data's end.
    TempFolder folder;
    // The file is a 01 byte, two older templates back to back, and a closing 00 byte, so the
    // reader has to end each older template where the next one begins.
    test::writeFileBytes(folder.file(kLabelTemplatesFile),
                         "\x01" + olderImage(sample(QStringLiteral("First")))
                             + olderImage(sample(QStringLiteral("Second"))) + QByteArray(1, '\0'));
    LabelDefinitionList list;
    list.load(folder.path());
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(0).name, QStringLiteral("First"));
    EXPECT_EQ(list.at(1).name, QStringLiteral("Second"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(list.at(i).logoFile, QStringLiteral("/home/ann/logo.bmp"));
        expectLaterDefaults(list.at(i));
    }
}

TEST(LabelDefinitionTest, LabelDatRoundTripsAndCutsKeepTheTemplatesBefore)
{
    LabelDefinitionList list;
    // The comma default gives this template an empty page size, unlike the two samples.
    LabelDefinition plain(QLatin1Char(','));
    plain.name = QStringLiteral("Plain");
    for (const LabelDefinition &definition :
         {sample(QStringLiteral("Andes")), plain, sample(QStringLiteral("Gold"))})
        ASSERT_TRUE(list.append(definition));
    // A definition with an empty name is refused.
    EXPECT_FALSE(list.append(LabelDefinition()));
    TempFolder first, second;
    ASSERT_TRUE(list.save(first.path()));
    const QByteArray whole = test::fileBytes(first.file(kLabelTemplatesFile));
    // The file uses the same framing as the entry lists: a 01 byte first and a 00 byte last.
    EXPECT_EQ(whole.left(1), QByteArray("\x01"));
    EXPECT_EQ(whole.right(1), QByteArray(1, '\0'));

    LabelDefinitionList loaded;
    loaded.load(first.path());
    ASSERT_EQ(loaded.count(), 3);
    ASSERT_TRUE(loaded.save(second.path()));
    // Saving what was loaded must give the same bytes again.
    EXPECT_EQ(test::fileBytes(second.file(kLabelTemplatesFile)).toHex(), whole.toHex());
    EXPECT_EQ(loaded.find(QStringLiteral("Gold")), 2);
    // Name lookup matches case exactly and returns -1 when no name matches.
    EXPECT_EQ(loaded.find(QStringLiteral("gold")), -1);

    // A cut keeps the whole templates before it; one cut inside its last eight fields is
    // taken as an older definition.
    std::vector<qsizetype> templateEnds;
    // Starting at 1 skips the leading 01 byte, so each pushed value is the offset where that
    // template ends.
    qsizetype end = 1;
    for (int position = 0; position < list.count(); ++position)
        templateEnds.push_back(end += image(list.at(position)).size());
    // Tries every cut shorter than the whole file, from empty upward.
    for (qsizetype length = 0; length < whole.size(); ++length) {
        test::writeFileBytes(second.file(kLabelTemplatesFile), whole.left(length));
        loaded.load(second.path());
        int complete = 0;
        bool inLaterFields = false;
        for (const qsizetype templateEnd : templateEnds) {
            // The offset where a template's eight later fields begin. The samples carry six extra
            // bytes for "21" and "29,7"; the second template, the plain one, has none.
            const qsizetype laterStart = templateEnd - kLaterFieldsSize
                                         - (templateEnd == templateEnds[1] ? 0 : 6); // "21", "29,7"
            // Counts the templates that lie wholly within the cut.
            complete += templateEnd <= length;
            inLaterFields = inLaterFields || (length >= laterStart && length < templateEnd);
        }
        ASSERT_GE(loaded.count(), complete) << length;
        // At most one more template may load, and only when the cut falls within some template's
        // later fields, where it can pass as an older definition.
        ASSERT_LE(loaded.count(), complete + (inLaterFields ? 1 : 0)) << length;
        // Whatever loads must be the leading templates, in their original order.
        for (int i = 0; i < loaded.count(); ++i)
            EXPECT_EQ(loaded.at(i).name, list.at(i).name) << length;
    }
}

} // namespace
} // namespace numora::reports
