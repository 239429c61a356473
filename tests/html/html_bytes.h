#pragma once
// Stored images of HTML report definitions spelt out from their layout tables, and a
// sample with every member away from its default, for the definition tests.

#include "html/html_definition.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <initializer_list>

namespace numora::html::test {

inline QByteArray int32Bytes(qint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((quint32(value) >> (8 * i)) & 0xFF);
    return bytes;
}

inline QByteArray byte(int value) { return QByteArray(1, char(value)); }

struct Put {
    int offset;
    QByteArray bytes;
};

// A raw block of `size` zero bytes with `puts` laid over it.
inline QByteArray block(int size, std::initializer_list<Put> puts)
{
    QByteArray bytes(size, '\0');
    for (const Put &put : puts)
        bytes.replace(put.offset, put.bytes.size(), put.bytes);
    return bytes;
}

inline const QByteArray kEmptyList("\x01\x00", 2);
inline const QByteArray kEmptyString("\x06\x00", 2);
inline const QByteArray kSilverBytes = int32Bytes(0xC0C0C0);

inline QByteArray defaultHeaderFooter()
{
    return block(1308, {{520, byte(2)}}) + kEmptyList;
}

inline QByteArray defaultMenu()
{
    return int32Bytes(0) + byte(0) + byte(0) + kEmptyString + byte(0) + byte(0) + byte(0) + kEmptyList;
}

inline QByteArray defaultPage()
{
    const QByteArray attributes = block(560, {{0, byte(1)},
                                              {516, kSilverBytes},
                                              {520, int32Bytes(0xFF0000)},
                                              {524, int32Bytes(0x800080)},
                                              {528, int32Bytes(0x0000FF)},
                                              {548, kSilverBytes},
                                              {552, kSilverBytes}});
    const QByteArray groupList = block(268, {{262, byte(1)}, {264, kSilverBytes}});
    return attributes + groupList + QByteArray(4, '\x01') + defaultHeaderFooter() + defaultHeaderFooter()
        + defaultMenu() + defaultMenu() + kEmptyList + kEmptyList + kEmptyString;
}

inline QByteArray defaultBody()
{
    return block(840, {{0, int32Bytes(1)},
                       {272, int32Bytes(1)},
                       {276, kSilverBytes},
                       {280, QByteArray("\x01\x01\x01\x00", 4)},
                       {284, int32Bytes(100)},
                       {288, int32Bytes(800)},
                       {560, kSilverBytes},
                       {564, QByteArray("\x01\x01", 2)}});
}

inline const QByteArray kSignatureBytes = QByteArray("\x06@x9*3^\x01");

// html1.dat of a default definition.
inline QByteArray defaultCurrentFile()
{
    return kSignatureBytes + kEmptyString + kEmptyString + QByteArray("\x00\x00" "a" "\x00\x00\x00" "ab", 8)
        + defaultBody() + defaultPage() + defaultPage() + defaultPage() + kEmptyList + kEmptyList
        + kEmptyList + kEmptyList;
}

inline TextLook sampleLook(int seed)
{
    return TextLook{.colour = 0x102030 + seed,
                    .style = quint8(seed % 7),
                    .fontSize = quint8((seed + 3) % 8),
                    .fontName = QStringLiteral("Font %1").arg(seed),
                    .bold = seed % 2 == 0,
                    .italic = seed % 3 == 0,
                    .underlined = true,
                    .centered = seed % 2 == 1};
}

inline PageDefinition samplePage(int seed)
{
    PageDefinition page;
    page.attributes = PageAttributes{.prologEpilog = false,
                                     .title = QStringLiteral("Title %1 ü").arg(seed),
                                     .backgroundGraphic = QStringLiteral("/pictures/back%1.png").arg(seed),
                                     .background = 0x111111 * seed,
                                     .link = 1,
                                     .visitedLink = 2,
                                     .activeLink = 3,
                                     .embedInTable = true,
                                     .leftMargin = 20 + seed,
                                     .topMargin = 30 + seed,
                                     .menu = PageMenuChoice::Both,
                                     .leftMarginColour = 4,
                                     .topMarginColour = 5,
                                     .useLeftMarginColour = true,
                                     .useTopMarginColour = true};
    page.groupList = GroupListLook{.columns = quint8(3 + seed), .look = sampleLook(seed), .transparentTable = false,
                                   .tableBackground = 6};
    // The group list stores neither colour nor underline.
    page.groupList.look.colour = 0;
    page.groupList.look.underlined = false;
    page.include = PageParts{.attributes = true, .header = false, .body = true, .footer = false};
    page.header.source = HeaderFooterSource::HtmlFile;
    page.header.htmlFileName = QStringLiteral("head.htm");
    page.header.title = QStringLiteral("Coins of the world");
    page.header.titleLook = sampleLook(seed + 1);
    page.header.pictureFile = QStringLiteral("logo.bmp");
    page.header.pictureAlignment = PictureAlignment::BelowTitle;
    page.header.textLook = sampleLook(seed + 2);
    page.header.lines = QStringList{QStringLiteral("<B>Welcome</B>"), QString(), QStringLiteral("last")};
    page.footer.pictureAlignment = PictureAlignment::Right;
    page.footer.lines = QStringList{QStringLiteral("footer")};
    page.verticalMenu.look = sampleLook(seed + 3);
    page.verticalMenu.look.centered = false; // a menu is never centred
    page.verticalMenu.items = {MenuItem{.text = QStringLiteral("Home"),
                                        .hint = QStringLiteral("Back home"),
                                        .url = QStringLiteral("index.htm"),
                                        .pictureFile = QStringLiteral("home.gif"),
                                        .showText = false},
                               MenuItem{}};
    page.horizontalMenu.items = {MenuItem{}};
    page.keywords = QStringList{QStringLiteral("coins"), QStringLiteral("silver")};
    page.description = QStringList{QStringLiteral("A collection")};
    page.templatePage = QStringLiteral("frame.htm");
    return page;
}

// Every member away from its default, so one written or read out of place shows.
inline HtmlReportDefinition sampleDefinition()
{
    HtmlReportDefinition definition;
    definition.name = QStringLiteral("Europe");
    definition.reportFolder = QStringLiteral("/home/collector/site");
    definition.imageFormat = ImageFormat::Jpeg;
    definition.generateImageFiles = false;
    definition.imageLetter = 'p';
    definition.levels = ReportLevels::Three;
    definition.groupBy1 = 2;
    definition.groupBy2 = 3;
    definition.secondLevelLetter = 'c';
    definition.thirdLevelLetter = 0;
    RecordBodySettings &body = definition.body;
    body.format = BodyFormat::Plain;
    body.dataLook = sampleLook(10);
    body.borderWidth = 4;
    body.dataBackground = 7;
    body.columnHeaders = false;
    body.transparentTable = false;
    body.tableCentered = false;
    body.tableWidth = TableWidth::Pixels;
    body.percentOfScreen = 55;
    body.widthInPixels = 640;
    body.labelLook = sampleLook(11);
    body.labelBackground = 8;
    body.includeLabels = false;
    body.separateWithRule = false;
    body.groupHeaderLook = sampleLook(12);
    body.individualFieldLooks = true;
    body.displayGroupHeader = true;
    body.alternateRowColours = true;
    definition.mainPage = samplePage(1);
    definition.secondLevelPages = samplePage(2);
    definition.thirdLevelPages = samplePage(3);
    for (const char *name : {"Country", "Value", "Year"})
        EXPECT_TRUE(definition.fields.add(QString::fromLatin1(name)));
    FieldDefinition &value = definition.fields.at(1);
    value.displayName = QStringLiteral("Face value");
    value.width = 120;
    value.labelLook = sampleLook(20);
    value.dataLook = sampleLook(21);
    value.decimals = 3;
    value.total = true;
    value.labelBackground = 9;
    value.dataBackground = 10;
    definition.links = {{QStringLiteral("Country"), QStringLiteral("Web")}, {QStringLiteral("Year"), QStringLiteral("Mail")}};
    definition.description = QStringList{QStringLiteral("Silver coins"), QStringLiteral("by country")};
    return definition;
}

} // namespace numora::html::test
