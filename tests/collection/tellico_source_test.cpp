// The Tellico reader over files written as Tellico writes them: every value and picture of
// the same three coins whichever way the pictures travel, and damaged or hostile files,
// each refused with a reason a collector can act on.
#include "collection/collection_source.h"
#include "collection/fixtures/fixture_pictures.h"
#include "collection/fixtures/qstring_printing.h"
#include "collection/fixtures/tellico_fixture.h"
#include "collection/fixtures/zip_fixture.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace numora::collection;
using namespace numora::test;

namespace numora::test {
void PrintTo(TellicoLayout layout, std::ostream *out)
{
    const char *names[] = {"pictures in the ZIP", "old name in the ZIP", "pictures beside",
                           "pictures in the XML"};
    *out << names[int(layout)];
}

} // namespace numora::test

namespace {

using Values = QList<std::pair<QString, QString>>;

struct ExpectedPicture {
    QString role;
    QString caption;
    QString id;
};

struct ExpectedRecord {
    Values values;
    QList<ExpectedPicture> pictures;
};

const QList<ExpectedRecord> kCoins = {
    {{{"title", "1921D Morgan Dollar"},
      {"type", "Morgan"},
      {"denomination", "1.00"},
      {"year", "1921; 1922"},
      {"mintmark", "D"},
      {"country", "USA"},
      {"currency", "USD"},
      {"set", "true"},
      {"grade", "MS-63"},
      {"service", "PCGS"},
      {"pur_date", "2019-04-07"},
      {"pur_price", "45.50"},
      {"location", "Album 2"},
      {"comments", "Toned\non the rim & edge"},
      {"provenance", "Smith - 1950; Jones - 1980"},
      {"mint_place", "Münze <Berlin>"}},
     {{"obverse", "Obverse", "obv1.png"}, {"reverse", "Reverse", "rev1.bmp"}}},
    {{{"title", "1999 Euro"},
      {"year", "1999; 2000"},
      {"pur_date", "2001-03"},
      {"gift", "true"},
      {"legacy_note", "kept from an older file"}},
     {{"obverse", "Obverse", "obv2.png"}}},
    {{{"title", "Plain"}}, {}},
};

struct Read {
    OpenedSource opened;
    QList<SourceRecord> records;
    ReadStatus last = ReadStatus::Failed;
};

Read readAll(const QString &path)
{
    Read read{openTellico(path), {}, ReadStatus::Failed};
    if (!read.opened.source)
        return read;
    SourceRecord record;
    while ((read.last = read.opened.source->next(record)) == ReadStatus::Record)
        read.records += record;
    return read;
}

class TellicoLayouts : public testing::TestWithParam<TellicoLayout> {};

TEST_P(TellicoLayouts, EveryValueAndPictureOfEveryCoinArrives)
{
    TempFolder folder;
    const QString path = writeTellicoCoins(folder.path(), GetParam());
    ASSERT_FALSE(path.isEmpty());
    const Read read = readAll(path);
    ASSERT_TRUE(read.opened.source) << read.opened.error.toStdString();
    EXPECT_EQ(read.opened.source->formatName(), "Tellico");
    EXPECT_EQ(read.opened.source->recordCount(), 3);
    ASSERT_EQ(read.last, ReadStatus::End) << read.opened.source->error().toStdString();
    ASSERT_EQ(read.records.size(), kCoins.size());

    for (qsizetype i = 0; i < kCoins.size(); ++i) {
        SCOPED_TRACE(i);
        const SourceRecord &record = read.records[i];
        EXPECT_EQ(record.values, kCoins[i].values);
        EXPECT_TRUE(record.refusal.isEmpty());
        ASSERT_EQ(record.pictures.size(), kCoins[i].pictures.size());
        for (qsizetype p = 0; p < record.pictures.size(); ++p) {
            const SourcePicture &picture = record.pictures[p];
            EXPECT_EQ(picture.role, kCoins[i].pictures[p].role);
            EXPECT_EQ(picture.caption, kCoins[i].pictures[p].caption);
            EXPECT_TRUE(picture.missingReason.isEmpty()) << picture.missingReason.toStdString();
            EXPECT_EQ(QImage::fromData(picture.bytes).convertToFormat(QImage::Format_RGB32),
                      fixturePicture(kCoins[i].pictures[p].id));
        }
    }
}

TEST_P(TellicoLayouts, FieldsCarryTheCollectionsOwnCaptionsOnceEachWithoutThePictureFields)
{
    TempFolder folder;
    const OpenedSource opened = openTellico(writeTellicoCoins(folder.path(), GetParam()));
    ASSERT_TRUE(opened.source) << opened.error.toStdString();
    QStringList keys, captions;
    for (const SourceField &field : opened.source->fields())
        keys += field.key, captions += field.caption;
    EXPECT_EQ(keys, QStringList({"title", "type", "denomination", "year", "mintmark", "country",
                                 "currency", "set", "grade", "service", "pur_date", "pur_price",
                                 "location", "gift", "comments", "provenance", "mint_place",
                                 "legacy_note"}));
    EXPECT_EQ(captions.mid(9, 3), QStringList({"Grading Service", "Purchase Date", "Bought for"}));
    EXPECT_EQ(captions.mid(15), QStringList({"Provenance", "Prägestätte", "legacy_note"}));
}

INSTANTIATE_TEST_SUITE_P(, TellicoLayouts,
                         testing::Values(TellicoLayout::PicturesInZip, TellicoLayout::OldNameInZip,
                                         TellicoLayout::PicturesBeside,
                                         TellicoLayout::PicturesInXml));

QByteArray oneCoin(const QString &obverse)
{
    return tellicoDocument(QStringLiteral("8"),
                           QStringLiteral("<fields><field name=\"_default\"/></fields>\n"
                                          "  <entry id=\"1\"><title>Kept</title>"
                                          "<obverse>%1</obverse></entry>\n")
                               .arg(obverse));
}

const QByteArray kBillionLaughs = R"(<?xml version="1.0"?>
<!DOCTYPE tellico [
 <!ENTITY a "ha ha ha ha ha ha ha ha ha ha">
 <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
 <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
 <!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">
 <!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">
 <!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;">
 <!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;">
 <!ENTITY h "&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;">
 <!ENTITY i "&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;">
]>
<tellico><collection type="8"><entry id="1"><title>&i;</title></entry></collection></tellico>
)";

struct HostileFile {
    const char *name;
    std::function<bool(const QString &path)> write;
    const char *message;
};

TEST(TellicoRefusals, DamagedHostileAndForeignFilesAreRefusedWithTheirReason)
{
    const QList<HostileFile> cases = {
        {"truncated ZIP",
         [](const QString &path) {
             QFile file(writeTellicoCoins(QFileInfo(path).path(), TellicoLayout::PicturesInZip));
             return file.fileName() == path && file.resize(file.size() / 2);
         },
         "The Tellico file cannot be read: the file is damaged or incomplete, perhaps cut short "
         "while it was copied."},
        {"ZIP whose collection claims more than is ever read",
         [](const QString &path) {
             return writeZip(path, {{"tellico.xml", oneCoin("x.png")}})
                    && claimUnpackedSize(path, "tellico.xml", 600u * 1024 * 1024);
         },
         "The Tellico file cannot be read: \"tellico.xml\" claims 600 MiB, more than the 512 MiB "
         "Numora reads from "
         "one part of a file."},
        {"ZIP without a collection",
         [](const QString &path) {
             return writeZip(path, {{"readme.txt", "hello"}});
         },
         "The file is a ZIP but not a Tellico collection: it holds no tellico.xml."},
        {"billion laughs",
         [](const QString &path) { return writeFixtureFile(path, kBillionLaughs); },
         "The file declares XML entities of its own, which no catalogue program writes; it is not "
         "read, as they can "
         "swell it beyond memory."},
        {"book collection",
         [](const QString &path) {
             return writeFixtureFile(path, tellicoDocument("2", "<entry id=\"1\"/>"));
         },
         "This Tellico file holds a book collection, not coins."},
        {"board game collection",
         [](const QString &path) { return writeFixtureFile(path, tellicoDocument("13", "")); },
         "This Tellico file holds a board game collection, not coins."},
        {"custom collection",
         [](const QString &path) { return writeFixtureFile(path, tellicoDocument("1", "")); },
         "This Tellico file holds a custom collection, not coins."},
        {"unknown collection type",
         [](const QString &path) { return writeFixtureFile(path, tellicoDocument("99", "")); },
         "This Tellico file holds a collection of type \"99\", which Numora does not know, not "
         "coins."},
        {"other XML",
         [](const QString &path) {
             return writeFixtureFile(path, "<?xml version=\"1.0\"?><html/>");
         },
         "The file is not a Tellico collection."},
        {"XML cut short",
         [](const QString &path) {
             return writeFixtureFile(path,
                                     oneCoin("x.png").left(oneCoin("x.png").indexOf("<obverse>")));
         },
         "The collection ends early, at line 6: the file is incomplete, perhaps cut short while it "
         "was copied."},
        {"no file at all", [](const QString &) { return true; }, "cannot be opened"},
    };
    for (const HostileFile &hostile : cases) {
        SCOPED_TRACE(hostile.name);
        TempFolder folder;
        const QString path = folder.file("coins.tc");
        ASSERT_TRUE(hostile.write(path));
        const OpenedSource opened = openTellico(path);
        EXPECT_FALSE(opened.source);
        EXPECT_TRUE(opened.error.contains(QString::fromUtf8(hostile.message)))
            << opened.error.toStdString();
        EXPECT_FALSE(opened.passwordRequired);
    }
}

TEST(TellicoRefusals, AFileCutShortAfterItWasOpenedFailsWithItsReasonInsteadOfEndingEarly)
{
    TempFolder folder;
    QString entries = "<fields><field name=\"_default\"/></fields>\n";
    for (int i = 1; i <= 2000; ++i)
        entries += QStringLiteral("  <entry id=\"%1\"><title>Coin %1</title></entry>\n").arg(i);
    const QByteArray xml = tellicoDocument("8", entries);
    const QString path = folder.file("coins.tc");
    ASSERT_TRUE(writeFixtureFile(path, xml));
    const OpenedSource opened = openTellico(path);
    ASSERT_TRUE(opened.source) << opened.error.toStdString();
    EXPECT_EQ(opened.source->recordCount(), 2000);

    SourceRecord record;
    ASSERT_EQ(opened.source->next(record), ReadStatus::Record);
    EXPECT_EQ(record.values, Values({{"title", "Coin 1"}}));
    ASSERT_TRUE(QFile::resize(path, xml.size() / 2));
    qint64 read = 1;
    ReadStatus status;
    while ((status = opened.source->next(record)) == ReadStatus::Record)
        ++read;
    EXPECT_EQ(status, ReadStatus::Failed);
    EXPECT_LT(read, 2000);
    EXPECT_TRUE(opened.source->error().startsWith("The collection ends early, at line"))
        << opened.source->error().toStdString();
    EXPECT_EQ(opened.source->next(record), ReadStatus::Failed);
}

struct PictureCase {
    const char *name;
    QString id;
    QList<ZipPart> pictures;
    quint32 claimedSize; // what the first picture's headers claim instead of its size; 0: the truth
    const char *reason;
};

TEST(TellicoPictures, APictureThatCannotBeTakenSaysWhyAndItsCoinStillArrives)
{
    const QByteArray png = encodedFixturePicture("obv1.png");
    // A picture that unpacks beyond the cap costs only its packed size in the file.
    const QByteArray huge = png + QByteArray(kMaxSourcePictureBytes + 1 - png.size(), '\0');
    const QList<PictureCase> cases = {
        {"2 GB claim",
         "big.png",
         {{"images/big.png", png}},
         2048u * 1024 * 1024,
         "claims 2,048 MiB, more than the 64 MiB"},
        {"over the cap when unpacked",
         "huge.png",
         {{"images/huge.png", huge}},
         0,
         "claims 65 MiB, more than the 64 MiB"},
        {"understating its size",
         "huge.png",
         {{"images/huge.png", huge}},
         1000,
         "\"images/huge.png\" cannot be unpacked: it unpacks to more than the 64 MiB Numora reads "
         "from one part of a "
         "file."},
        {"not a picture",
         "notes.png",
         {{"images/notes.png", "just some text"}},
         0,
         "\"notes.png\" holds no picture Numora knows (JPEG, PNG, GIF, WebP, BMP or TIFF)."},
        {"missing",
         "gone.png",
         {},
         0,
         "The picture \"gone.png\" is neither in the file nor in the folder"},
        {"climbing out of its folder",
         "../secret.png",
         {},
         0,
         "The picture name \"../secret.png\" is not a plain file name, so it was not followed."},
    };
    for (const PictureCase &picture : cases) {
        SCOPED_TRACE(picture.name);
        TempFolder folder;
        ASSERT_TRUE(writeFixtureFile(folder.file("secret.png"), png));
        const QString path = folder.file("coins.tc");
        ASSERT_TRUE(writeZip(path, QList<ZipPart>{{"tellico.xml", oneCoin(picture.id)}}
                                       + picture.pictures));
        if (picture.claimedSize != 0) {
            ASSERT_TRUE(claimUnpackedSize(path, picture.pictures[0].name, picture.claimedSize));
        }
        const Read read = readAll(path);
        ASSERT_TRUE(read.opened.source) << read.opened.error.toStdString();
        ASSERT_EQ(read.records.size(), 1);
        EXPECT_EQ(read.records[0].values, Values({{"title", "Kept"}}));
        ASSERT_EQ(read.records[0].pictures.size(), 1);
        EXPECT_TRUE(read.records[0].pictures[0].bytes.isEmpty());
        EXPECT_TRUE(
            read.records[0].pictures[0].missingReason.contains(QString::fromUtf8(picture.reason)))
            << read.records[0].pictures[0].missingReason.toStdString();
    }
}

} // namespace
