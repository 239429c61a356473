// The GCstar reader over collections written as GCstar writes them: every value and
// picture of each coin, and damaged, foreign or hostile files and pictures, each with the
// reason a collector is given.
#include "collection/collection_source.h"
#include "collection/fixtures/fixture_pictures.h"
#include "collection/fixtures/qstring_printing.h"
#include "collection/fixtures/gcstar_fixture.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace numora::collection;
using namespace numora::test;

namespace {

using Values = QList<std::pair<QString, QString>>;

struct Read {
    OpenedSource opened;
    QList<SourceRecord> records;
    ReadStatus last = ReadStatus::Failed;
};

Read readAll(const QString &path)
{
    Read read{openGcstar(path), {}, ReadStatus::Failed};
    if (!read.opened.source)
        return read;
    SourceRecord record;
    while ((read.last = read.opened.source->next(record)) == ReadStatus::Record)
        read.records += record;
    return read;
}

TEST(GcstarCollection, EveryValueAndPictureOfEveryCoinArrives)
{
    TempFolder folder, elsewhere;
    const Read read = readAll(writeGcstarCoins(folder.path(), elsewhere.path()));
    ASSERT_TRUE(read.opened.source) << read.opened.error.toStdString();
    EXPECT_EQ(read.opened.source->formatName(), "GCstar");
    EXPECT_EQ(read.opened.source->recordCount(), 2);
    ASSERT_EQ(read.last, ReadStatus::End) << read.opened.source->error().toStdString();
    ASSERT_EQ(read.records.size(), 2);

    QStringList keys, captions;
    for (const SourceField &field : read.opened.source->fields())
        keys += field.key, captions += field.caption;
    EXPECT_EQ(keys, QStringList({"name", "country", "year", "value", "currency", "condition",
                                 "metal", "comments", "references"}));
    EXPECT_EQ(captions, QStringList({"Name", "Country", "Year", "Value", "Currency", "Condition",
                                     "Metal", "Comments", "References"}));

    EXPECT_EQ(read.records[0].values,
              Values({{"name", "Half Crown"},
                      {"country", "United Kingdom"},
                      {"year", "1937"},
                      {"value", "2.5"},
                      {"currency", "Shilling"},
                      {"condition", "VF & toned"},
                      {"metal", "Silver"},
                      {"comments", "First owner unknown; Bought at the fair\nin Köln"},
                      {"references", "KM - 856; S - 4080"}}));
    EXPECT_EQ(read.records[1].values,
              Values({{"name", "Dime"}, {"country", "USA"}, {"year", "1964"}}));

    struct Expected {
        int record;
        const char *role, *caption, *picture;
    };
    const Expected pictures[] = {
        {0, "obverse", "Front", "front1.png"},
        {0, "reverse", "Back", "back1.bmp"},
        {1, "obverse", "Front", nullptr},
        {1, "picture", "Picture", "picture2.png"},
    };
    ASSERT_EQ(read.records[0].pictures.size(), 2);
    ASSERT_EQ(read.records[1].pictures.size(), 2);
    int seen[2] = {0, 0};
    for (const Expected &expected : pictures) {
        SCOPED_TRACE(expected.role);
        const SourcePicture &picture =
            read.records[expected.record].pictures[seen[expected.record]++];
        EXPECT_EQ(picture.role, expected.role);
        EXPECT_EQ(picture.caption, expected.caption);
        if (expected.picture == nullptr) {
            EXPECT_TRUE(picture.bytes.isEmpty());
            EXPECT_EQ(picture.missingReason, QStringLiteral("The picture file \"%1\" is not there.")
                                                 .arg(folder.file("coins_pictures/missing.png")));
        } else {
            EXPECT_TRUE(picture.missingReason.isEmpty()) << picture.missingReason.toStdString();
            EXPECT_EQ(QImage::fromData(picture.bytes).convertToFormat(QImage::Format_RGB32),
                      fixturePicture(expected.picture));
        }
    }
}

const QByteArray kBillionLaughs = R"(<?xml version="1.0"?>
<!DOCTYPE collection [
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
<collection type="GCcoins"><item id="1" name="&i;"/></collection>
)";

TEST(GcstarRefusals, DamagedForeignAndHostileFilesAreRefusedWithTheirReason)
{
    const QByteArray coin = gcstarDocument(
        "GCcoins", " <item id=\"1\" name=\"Dime\">\n  <comments>x</comments>\n </item>\n");
    const struct {
        const char *name;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"film collection", gcstarDocument("GCfilms", ""),
         "This GCstar file holds a film collection, not coins."},
        {"home-made kind", gcstarDocument("GCmyshells", ""),
         "This GCstar file holds a collection of kind \"GCmyshells\", not coins."},
        {"other XML", "<?xml version=\"1.0\"?><tellico/>", "The file is not a GCstar collection."},
        {"billion laughs", kBillionLaughs,
         "The file declares XML entities of its own, which no catalogue program writes; it is not "
         "read, as they can "
         "swell it beyond memory."},
        {"cut short", coin.left(coin.indexOf("<comments>") + 12),
         "The collection ends early, at line 7: the file is incomplete, perhaps cut short while it "
         "was copied."},
        {"not XML", "\x89PNG\r\n", "The collection is damaged at line 1: "},
    };
    for (const auto &hostile : cases) {
        SCOPED_TRACE(hostile.name);
        TempFolder folder;
        ASSERT_TRUE(writeFixtureFile(folder.file("coins.gcs"), hostile.bytes));
        const OpenedSource opened = openGcstar(folder.file("coins.gcs"));
        EXPECT_FALSE(opened.source);
        EXPECT_TRUE(opened.error.startsWith(QString::fromUtf8(hostile.message)))
            << opened.error.toStdString();
    }
}

TEST(GcstarPictures, APictureThatCannotBeReadSaysWhyAndItsCoinStillArrives)
{
    struct PictureCase {
        const char *name;
        std::function<QString(const TempFolder &collection, const TempFolder &outside)> place;
        const char *reason;
    };
    const QList<PictureCase> cases = {
        {"climbing out with ..",
         [](const TempFolder &, const TempFolder &outside) {
             return writeFixtureFile(outside.file("x.png"), encodedFixturePicture("x.png"))
                        ? "../" + QFileInfo(outside.path()).fileName() + "/x.png"
                        : QString();
         },
         "lies outside the collection's folder, so it was not read."},
        {"a link inside pointing out",
         [](const TempFolder &collection, const TempFolder &outside) {
             return writeFixtureFile(outside.file("x.png"), encodedFixturePicture("x.png"))
                            && QFile::link(outside.file("x.png"), collection.file("link.png"))
                        ? QStringLiteral("link.png")
                        : QString();
         },
         "lies outside the collection's folder, so it was not read."},
        {"a device by absolute path",
         [](const TempFolder &, const TempFolder &) { return QStringLiteral("/dev/zero"); },
         "\"/dev/zero\" is not a picture file, so it was not read."},
        {"a folder", [](const TempFolder &, const TempFolder &outside) { return outside.path(); },
         "is not a picture file, so it was not read."},
        {"2 GB picture",
         [](const TempFolder &collection, const TempFolder &) {
             QFile file(collection.file("big.png"));
             // Sparse: the size is claimed, not written.
             return file.open(QIODevice::WriteOnly) && file.resize(qint64(2048) * 1024 * 1024)
                        ? QStringLiteral("big.png")
                        : QString();
         },
         "is 2,048 MiB, larger than the 64 MiB Numora takes for one picture."},
        {"not a picture",
         [](const TempFolder &collection, const TempFolder &) {
             return writeFixtureFile(collection.file("notes.png"), "text")
                        ? QStringLiteral("notes.png")
                        : QString();
         },
         "holds no picture Numora knows (JPEG, PNG, GIF, WebP, BMP or TIFF)."},
        {"missing",
         [](const TempFolder &, const TempFolder &) { return QStringLiteral("gone.png"); },
         "is not there."},
    };
    for (const PictureCase &picture : cases) {
        SCOPED_TRACE(picture.name);
        TempFolder collection, outside;
        const QString path = picture.place(collection, outside);
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(writeFixtureFile(
            collection.file("coins.gcs"),
            gcstarDocument("GCcoins",
                           QStringLiteral(" <item id=\"1\" name=\"Kept\" front=\"%1\"/>\n")
                               .arg(path.toHtmlEscaped()))));
        const Read read = readAll(collection.file("coins.gcs"));
        ASSERT_TRUE(read.opened.source) << read.opened.error.toStdString();
        ASSERT_EQ(read.records.size(), 1);
        EXPECT_EQ(read.records[0].values, Values({{"name", "Kept"}}));
        ASSERT_EQ(read.records[0].pictures.size(), 1);
        EXPECT_TRUE(read.records[0].pictures[0].bytes.isEmpty());
        EXPECT_TRUE(
            read.records[0].pictures[0].missingReason.endsWith(QString::fromUtf8(picture.reason)))
            << read.records[0].pictures[0].missingReason.toStdString();
    }
}

} // namespace
