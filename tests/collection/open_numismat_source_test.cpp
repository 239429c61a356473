// The OpenNumismat reader over files written as OpenNumismat lays them out: every value of
// every coin, pictures by their pixels, both versions, passwords, and the files a
// collector may hand it by mistake or that were damaged on the way.

#include "collection/collection_source.h"
#include "collection/fixtures/open_numismat_fixture.h"
#include "collection/open_numismat_source.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>

#include <gtest/gtest.h>

using namespace numora::collection;
using numora::test::CoinColumns;
using numora::test::encodedPicture;
using numora::test::OpenNumismatFixture;
using numora::test::patternPicture;
using numora::test::SampleCollection;
using numora::test::TempFolder;
using numora::test::writeSampleCollection;

namespace {

using Values = QMap<QString, QString>;

struct ReadResult {
    QList<SourceRecord> records;
    ReadStatus last = ReadStatus::End;
    QString error;
};

ReadResult readAll(CollectionSource &source)
{
    ReadResult result;
    SourceRecord record;
    while ((result.last = source.next(record)) == ReadStatus::Record)
        result.records << record;
    result.error = source.error();
    return result;
}

Values valuesOf(const SourceRecord &record)
{
    Values values;
    for (const auto &[key, value] : record.values)
        values.insert(key, value);
    return values;
}

QString captionOf(const CollectionSource &source, const QString &key)
{
    for (const SourceField &field : source.fields())
        if (field.key == key)
            return field.caption;
    return QStringLiteral("<no field %1>").arg(key);
}

std::unique_ptr<CollectionSource> openSample(const TempFolder &folder, int version)
{
    const QString path = folder.file(QStringLiteral("coins.db"));
    writeSampleCollection(path, version);
    OpenedSource opened = openOpenNumismat(path, {});
    EXPECT_EQ(opened.error, QString());
    return std::move(opened.source);
}

const Values kDenariusBoth{
    {"title", "Denarius of Augustus"}, {"value", "1"}, {"unit", "Denarius"}, {"country", "Roman Empire"},
    {"year", "-2"}, {"mint", "Lugdunum"}, {"status", "owned"}, {"material", "Silver"}, {"weight", "3.79"},
    {"diameter", "19.5"}, {"grade", "VF"}, {"saller", "Coin shop"}, {"note", "Toned.\nFrom an old collection"},
    {"createdat", "2019-05-04T10:00:00"}, {"paydate", "2019-05-04"}, {"payprice", "120.5"}, {"price2", "150"}};
const Values kMark{{"title", "5 Mark 1936"}, {"value", "5"},       {"unit", "Mark"},
                   {"country", "Germany"},   {"year", "1936"},     {"quantity", "2"}};

Values with(Values values, const Values &more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

TEST(OpenNumismatSource, EveryValueOfEveryCoinOfBothVersions)
{
    struct Case {
        int version;
        QList<Values> coins;
    };
    const QList<Case> cases{
        // Version 10 keeps prices and catalogue numbers in the coin; its empty sale date
        // is the program's 2000-01-01 marker.
        {10, {with(kDenariusBoth, {{"catalognum1", "RIC 207"}}), kMark, {{"status", "wish"}}}},
        // Version 11 keeps them in tables of their own; they come out under the same keys.
        {11,
         {with(kDenariusBoth, {{"paycurrency", "EUR"}, {"catalognum1", "RIC 207"}, {"catalognum2", "BMC 12"}}),
          with(kMark, {{"saledate", "2021-01-02"}, {"saleprice", "30"}, {"salecurrency", "USD"},
                       {"auctionprice", "25"}, {"auctioncurrency", "EUR"}}),
          {{"status", "wish"}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        TempFolder folder;
        auto source = openSample(folder, c.version);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->formatName(), "OpenNumismat");
        EXPECT_EQ(source->recordCount(), std::optional<qint64>(3));
        const ReadResult read = readAll(*source);
        EXPECT_EQ(read.last, ReadStatus::End);
        ASSERT_EQ(read.records.size(), c.coins.size());
        for (int coin = 0; coin < c.coins.size(); ++coin) {
            SCOPED_TRACE(coin);
            EXPECT_EQ(valuesOf(read.records[coin]), c.coins[coin]);
            EXPECT_EQ(read.records[coin].refusal, QString());
            // Every value comes under a field the mapping window can show.
            for (const auto &[key, value] : read.records[coin].values)
                EXPECT_FALSE(captionOf(*source, key).startsWith("<no field")) << key.toStdString();
        }
    }
}

TEST(OpenNumismatSource, CaptionsAreTheFilesOwnTitlesElseEnglish)
{
    struct Case {
        int version;
        bool keepTitles;
        QString key;
        QString caption;
    };
    const QList<Case> cases{
        {10, true, "country", "Land"},  // renamed by the collector
        {10, true, "title", "Title"},
        {10, false, "title", "Name"},  // a file without its titles
        {10, false, "mintmark", "Mint mark"},
        {11, true, "paydate", "Date of purchase"},
        {11, true, "paycurrency", "Purchase currency"},
        {11, true, "auctiondate", "Auction date"},
        {11, true, "catalognum2", "Catalog #2"},
        {11, true, "catalog2price1", "Catalog 2 price 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        TempFolder folder;
        const QString path = folder.file("coins.db");
        writeSampleCollection(path, c.version);
        if (!c.keepTitles)
            OpenNumismatFixture::reopen(path).exec("DROP TABLE fields");
        OpenedSource opened = openOpenNumismat(path, {});
        ASSERT_TRUE(opened.source);
        EXPECT_EQ(captionOf(*opened.source, c.key), c.caption);
    }
}

TEST(OpenNumismatSource, PicturesComeWithTheirRolesTitlesAndPixels)
{
    struct Expected {
        QString role;
        QString caption;
        QByteArray encoded;  // what the file holds; empty when the picture is missing
        QString missingReason;
    };
    const auto pattern = [](int seed, const char *format, int quality = 100) {
        return encodedPicture(patternPicture(32, 32, seed), format, quality);
    };
    const QList<QList<Expected>> coins{
        {{"obverse", "Head of Augustus", pattern(SampleCollection::kObverseSeed, "WEBP"), {}},
         {"reverse", "Gaius and Lucius", pattern(SampleCollection::kReverseSeed, "JPEG", 90), {}},
         {"photo", {}, pattern(SampleCollection::kPhotoSeed, "PNG"), {}}},
        // The side picture is gone, so the list thumbnail is all the coin has.
        {{"obverse", {}, {}, "Picture 99 is not in the file."},
         {"thumbnail", {}, pattern(SampleCollection::kThumbnailSeed + 1, "PNG"), {}}},
        {},
    };
    for (int version : {10, 11}) {
        TempFolder folder;
        auto source = openSample(folder, version);
        ASSERT_TRUE(source);
        const ReadResult read = readAll(*source);
        ASSERT_EQ(read.records.size(), coins.size());
        for (int coin = 0; coin < coins.size(); ++coin) {
            const QList<SourcePicture> &pictures = read.records[coin].pictures;
            ASSERT_EQ(pictures.size(), coins[coin].size()) << "coin " << coin;
            for (int n = 0; n < pictures.size(); ++n) {
                SCOPED_TRACE(testing::Message() << "version " << version << " coin " << coin << " picture " << n);
                const Expected &expected = coins[coin][n];
                EXPECT_EQ(pictures[n].role, expected.role);
                EXPECT_EQ(pictures[n].caption, expected.caption);
                EXPECT_EQ(pictures[n].missingReason, expected.missingReason);
                if (expected.encoded.isEmpty()) {
                    EXPECT_TRUE(pictures[n].bytes.isEmpty());
                    continue;
                }
                const QImage decoded = QImage::fromData(pictures[n].bytes);
                ASSERT_FALSE(decoded.isNull());
                EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32),
                          QImage::fromData(expected.encoded).convertToFormat(QImage::Format_RGB32));
            }
        }
    }
}

TEST(OpenNumismatSource, LosslessPicturesKeepEveryPixel)
{
    TempFolder folder;
    auto source = openSample(folder, 10);
    ASSERT_TRUE(source);
    const ReadResult read = readAll(*source);
    ASSERT_FALSE(read.records.isEmpty());
    const QImage obverse = QImage::fromData(read.records[0].pictures.value(0).bytes);
    EXPECT_EQ(obverse.convertToFormat(QImage::Format_RGB32), patternPicture(32, 32, SampleCollection::kObverseSeed));
}

TEST(OpenNumismatSource, PasswordIsAskedForAndChecked)
{
    struct Case {
        QString stored;  // the password the collection was given; empty for none
        QString given;
        bool opens;
        QString error;
    };
    const QList<Case> cases{
        {{}, {}, true, {}},
        {{}, "anything", true, {}},
        {"secret", "secret", true, {}},
        {"secret", {}, false, "This OpenNumismat collection is protected by a password."},
        {"secret", "Secret", false, "The password is not correct."},
        {"pässwörd", "pässwörd", true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        TempFolder folder;
        const QString path = folder.file("coins.db");
        writeSampleCollection(path, 11, c.stored);
        const OpenedSource opened = openOpenNumismat(path, c.given);
        EXPECT_EQ(bool(opened.source), c.opens);
        EXPECT_EQ(opened.passwordRequired, !c.opens);
        EXPECT_EQ(opened.error, c.error);
    }
}

TEST(OpenNumismatSource, FilesThatAreNotCollectionsItReadsSayWhy)
{
    struct Case {
        const char *name;
        std::function<void(const QString &path)> make;
        QString error;
    };
    const auto sampleThen = [](const QString &sql) {
        return [sql](const QString &path) {
            writeSampleCollection(path, 10);
            OpenNumismatFixture::reopen(path).exec(sql);
        };
    };
    const QList<Case> cases{
        {"text file",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             ASSERT_EQ(file.write(QByteArray(4096, 'x')), 4096);
         },
         "This file cannot be read as an OpenNumismat collection: file is not a database"},
        {"another program's SQLite file",
         [](const QString &path) {
             writeSampleCollection(path, 10);
             OpenNumismatFixture::reopen(path).exec("DROP TABLE settings");
         },
         "This SQLite file is not an OpenNumismat collection."},
        {"another type", sampleThen("UPDATE settings SET value = 'Stamps' WHERE title = 'Type'"),
         "This SQLite file is not an OpenNumismat collection: it says it is of type \"Stamps\"."},
        {"version 9", sampleThen("UPDATE settings SET value = '9' WHERE title = 'Version'"),
         "This OpenNumismat collection is version 9; only versions 10 and 11 can be read."},
        {"version 12", sampleThen("UPDATE settings SET value = '12' WHERE title = 'Version'"),
         "This OpenNumismat collection is version 12; only versions 10 and 11 can be read."},
        {"no version", sampleThen("DELETE FROM settings WHERE title = 'Version'"),
         "This OpenNumismat collection does not say its version; only versions 10 and 11 can be read."},
        {"no coins", sampleThen("DROP TABLE coins"), "This OpenNumismat collection has no table of coins."},
        {"damaged where the settings are",
         [](const QString &path) {
             writeSampleCollection(path, 10);
             const qint64 page = OpenNumismatFixture::reopen(path).number(
                 "SELECT rootpage FROM sqlite_master WHERE name = 'settings'");
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.seek((page - 1) * 1024));
             ASSERT_EQ(file.write(QByteArray(1024, '\xA5')), 1024);
         },
         "This file cannot be read as an OpenNumismat collection: database disk image is malformed"},
        {"missing file", [](const QString &) {},
         "This file cannot be read as an OpenNumismat collection: The file could not be opened: No such file or "
         "directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = folder.file("coins.db");
        c.make(path);
        const OpenedSource opened = openOpenNumismat(path, {});
        EXPECT_FALSE(opened.source);
        EXPECT_FALSE(opened.passwordRequired);
        EXPECT_EQ(opened.error, c.error);
    }
}

TEST(OpenNumismatSource, TruncatedFileIsRefusedBeforeAnyCoinIsRead)
{
    TempFolder folder;
    const QString path = folder.file("coins.db");
    writeSampleCollection(path, 11);
    QFile file(path);
    const qint64 whole = file.size();
    ASSERT_TRUE(file.resize(whole / 2));
    const OpenedSource opened = openOpenNumismat(path, {});
    EXPECT_FALSE(opened.source);
    EXPECT_EQ(opened.error, QStringLiteral("This file cannot be read as an OpenNumismat collection: The file is "
                                           "shorter than its own header says (%1 of %2 bytes): it was cut off.")
                                .arg(whole / 2)
                                .arg(whole));
}

TEST(OpenNumismatSource, DamageFoundMidWayStopsTheReadWithTheReason)
{
    TempFolder folder;
    const QString path = folder.file("coins.db");
    {
        OpenNumismatFixture file(path, 10);
        file.begin();
        for (int coin = 0; coin < 400; ++coin)
            (void)file.addCoin({{"title", QStringLiteral("Coin %1").arg(coin)}, {"note", QString(200, 'n')}});
        file.commit();
    }
    // The coins fill the end of the file; scribbling over it keeps the size the header gives.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    ASSERT_TRUE(file.seek(size - size / 4));
    ASSERT_EQ(file.write(QByteArray(size / 4, '\xA5')), size / 4);
    file.close();

    OpenedSource opened = openOpenNumismat(path, {});
    ASSERT_TRUE(opened.source) << opened.error.toStdString();
    const ReadResult read = readAll(*opened.source);
    EXPECT_EQ(read.last, ReadStatus::Failed);
    EXPECT_LT(read.records.size(), 400);
    EXPECT_TRUE(read.error.startsWith("The OpenNumismat collection could not be read further: ")) << read.error.toStdString();
    SourceRecord record;
    EXPECT_EQ(opened.source->next(record), ReadStatus::Failed);
}

TEST(OpenNumismatSource, PicturesItCannotTakeAreNamedNotLoaded)
{
    struct Case {
        const char *name;
        QVariant stored;
        qint64 limit;
        QString missingReason;
        QVariant reference = 1;  // what the coin's obverse column holds
    };
    const QByteArray webp = encodedPicture(patternPicture(64, 64, 7), "WEBP");
    const QList<Case> cases{
        {"larger than the limit", webp, webp.size() - 1,
         QStringLiteral("Picture 1 is %1 bytes, more than the %2 bytes a picture may have.")
             .arg(webp.size())
             .arg(webp.size() - 1)},
        {"at the limit", webp, webp.size(), {}},
        {"not a picture", QByteArray("%PDF-1.4 not a coin"), kMaxSourcePictureBytes,
         "Picture 1 is not a picture Numora knows (JPEG, PNG, GIF, WebP, BMP or TIFF)."},
        {"text instead of bytes", QString("obverse.jpg"), kMaxSourcePictureBytes, "Picture 1 holds no picture."},
        {"nothing", QVariant(), kMaxSourcePictureBytes, "Picture 1 holds no picture."},
        {"a file name for an id", webp, kMaxSourcePictureBytes, "\"obverse.jpg\" does not name a picture of the file.",
         "obverse.jpg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = folder.file("coins.db");
        {
            OpenNumismatFixture file(path, 10);
            (void)file.exec("INSERT INTO photos (id, image) VALUES (1, ?1)", {c.stored});
            (void)file.addCoin({{"title", "Thaler"}, {"obverseimg", c.reference}});
        }
        OpenedSource opened = openOpenNumismat(path, {}, c.limit);
        ASSERT_TRUE(opened.source);
        const ReadResult read = readAll(*opened.source);
        ASSERT_EQ(read.records.size(), 1);
        ASSERT_EQ(read.records[0].pictures.size(), 1);
        const SourcePicture &picture = read.records[0].pictures[0];
        EXPECT_EQ(picture.missingReason, c.missingReason);
        EXPECT_EQ(picture.bytes.isEmpty(), !c.missingReason.isEmpty());
        EXPECT_EQ(valuesOf(read.records[0]), Values({{"title", "Thaler"}}));
    }
}

TEST(OpenNumismatSource, ReadingLeavesTheCollectorsFileAsItWas)
{
    for (const char *journal : {"DELETE", "WAL"}) {
        SCOPED_TRACE(journal);
        TempFolder folder;
        const QString path = folder.file("coins.db");
        writeSampleCollection(path, 11);
        (void)OpenNumismatFixture::reopen(path).exec(QStringLiteral("PRAGMA journal_mode = %1").arg(journal));
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();
        {
            OpenedSource opened = openOpenNumismat(path, {});
            ASSERT_TRUE(opened.source) << opened.error.toStdString();
            EXPECT_EQ(readAll(*opened.source).records.size(), 3);
            // No journal, log or lock file appears beside it while it is open.
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"coins.db"});
        }
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        EXPECT_EQ(before.readAll(), bytes);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"coins.db"});
    }
}

TEST(OpenNumismatSource, ColumnsALaterVersionAddsStillCome)
{
    TempFolder folder;
    const QString path = folder.file("coins.db");
    {
        OpenNumismatFixture file(path, 11);
        (void)file.exec("ALTER TABLE coins ADD COLUMN ruler TEXT");
        (void)file.exec("ALTER TABLE coins ADD COLUMN mintage INTEGER");
        (void)file.exec("ALTER TABLE coins ADD COLUMN signatureimg INTEGER");
        const qint64 signature = file.addPhoto("Signature", encodedPicture(patternPicture(16, 16, 9), "PNG"));
        (void)file.addCoin({{"title", "1 Ruble"}, {"ruler", "Peter I"}, {"mintage", 125000}, {"signatureimg", signature}});
    }
    OpenedSource opened = openOpenNumismat(path, {});
    ASSERT_TRUE(opened.source);
    EXPECT_EQ(captionOf(*opened.source, "ruler"), "Ruler");
    const ReadResult read = readAll(*opened.source);
    ASSERT_EQ(read.records.size(), 1);
    EXPECT_EQ(valuesOf(read.records[0]), Values({{"title", "1 Ruble"}, {"ruler", "Peter I"}, {"mintage", "125000"}}));
    ASSERT_EQ(read.records[0].pictures.size(), 1);
    EXPECT_EQ(read.records[0].pictures[0].role, "signature");
    EXPECT_EQ(read.records[0].pictures[0].caption, "Signature");
}

}  // namespace
