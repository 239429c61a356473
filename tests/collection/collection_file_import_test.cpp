// Tellico and GCstar files, written as those programs write them, imported the way File >
// Import Collection imports them (the format told by the content, the default mapping),
// and read back from the store: every field of every record, the pictures by pixels.
#include "collection/collection_import.h"
#include "collection/collection_opening.h"
#include "collection/field_mapping.h"
#include "collection/fixtures/fixture_pictures.h"
#include "collection/fixtures/gcstar_fixture.h"
#include "collection/fixtures/qstring_printing.h"
#include "collection/fixtures/tellico_fixture.h"
#include "database/record_schema.h"
#include "editors/picture_files.h"
#include "store/table.h"
#include "support/open_catalogue.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace numora::collection {
namespace {

constexpr int kDescription = 1, kCountry = 2, kCondition = 5, kMinted = 6, kFaceValue = 7,
              kCost = 8, kSmallPicture = 10, kCategory = 12, kType = 13, kMint = 14, kMetal = 15,
              kCustomDate = 20, kNotes = 25, kLargePicture = 26;
const QList<int> kTextFields = {kDescription, kCountry, kCondition, kMinted, kFaceValue,  kCost,
                                kCategory,    kType,    kMint,      kMetal,  kCustomDate, kNotes};

// What one record should hold: its text fields as storedFields joins them, and the names of
// the fixture pictures in its small and its large field.
struct StoredCoin {
    QString fields;
    QString small;
    QString large;
};

struct FileCase {
    const char *name;
    std::function<QString(const QString &folder, const QString &elsewhere)> write;
    QList<StoredCoin> coins;
};

// The pictures of one field, record by record, read back through a handle of their own.
QList<QImage> storedPictures(const test::OpenCatalogue &catalogue, int field)
{
    store::Table table;
    catalogue.collection.open(table, QStringLiteral("data.dbf"));
    QList<QImage> pictures;
    for (table.first(); !table.eof(); table.next()) {
        const QImage picture =
            editors::fromStoredBitmap(table.bytes(database::record_column::fieldColumn(field)));
        pictures += picture.isNull() ? picture : picture.convertToFormat(QImage::Format_RGB32);
    }
    return pictures;
}

const QString kTellicoCoin1 =
    "1921D Morgan Dollar|USA|MS-63|1921; 1922|1.00 USD|45.50||Morgan|D||2019-04-07|"
    "Coin Set: true\nGrading Service: PCGS\nLocation: Album 2\nComments: Toned\non the rim & edge\n"
    "Provenance: Smith - 1950; Jones - 1980\nPrägestätte: Münze <Berlin>";
const QString kTellicoCoin2 =
    "1999 Euro|||1999; 2000||||||||"
    "Purchase Date: 2001-03\nGift: true\nlegacy_note: kept from an older file";

QList<FileCase> fileCases()
{
    QList<FileCase> cases;
    const std::pair<const char *, test::TellicoLayout> layouts[] = {
        {"Tellico, pictures in the ZIP", test::TellicoLayout::PicturesInZip},
        {"Tellico, old name in the ZIP", test::TellicoLayout::OldNameInZip},
        {"Tellico, pictures beside", test::TellicoLayout::PicturesBeside},
        {"Tellico, pictures in the XML", test::TellicoLayout::PicturesInXml},
    };
    for (const auto &[name, layout] : layouts) {
        cases += {name,
                  [layout](const QString &folder, const QString &) {
                      return test::writeTellicoCoins(folder, layout);
                  },
                  {{kTellicoCoin1, "obv1.png", "rev1.bmp"},
                   {kTellicoCoin2, "obv2.png", "obv2.png"},
                   {"Plain|||||||||||", {}, {}}}};
    }
    cases += {"GCstar",
              [](const QString &folder, const QString &elsewhere) {
                  return test::writeGcstarCoins(folder, elsewhere);
              },
              {{"Half Crown|United Kingdom|VF & toned|1937|2.5 Shilling|||||Silver||"
                "Comments: First owner unknown; Bought at the fair\nin Köln\nReferences: KM - 856; "
                "S - 4080",
                "front1.png",
                "back1.bmp"},
               {"Dime|USA||1964||||||||Picture \"Front\" could not be read: The picture file "
                "\"%1/coins_pictures/missing.png\" is not there.",
                "picture2.png",
                "picture2.png"}}};
    return cases;
}

TEST(CollectionFileImport, EveryRecordAndPictureOfAnotherProgramsFileIsStored)
{
    for (const FileCase &file : fileCases()) {
        SCOPED_TRACE(file.name);
        test::TempFolder folder, elsewhere;
        const QString path = file.write(folder.path(), elsewhere.path());
        ASSERT_FALSE(path.isEmpty());
        test::OpenCatalogue catalogue{{}};
        std::unique_ptr<CollectionSource> source =
            openCollection(path, catalogue.prompt, [](const QString &) { return std::nullopt; });
        ASSERT_TRUE(source);
        CollectionImportOptions options;
        options.fields = source->fields();
        options.mapping = defaultMapping(source->formatName(), options.fields);
        options.databaseFolder = catalogue.collection.databaseFolder();
        const CollectionImportReport report = importCollection({.database = catalogue.manager,
                                                                .prompt = catalogue.prompt,
                                                                .progress = catalogue.progress},
                                                               *source, options);
        ASSERT_EQ(report.outcome, CollectionImportReport::Outcome::Imported)
            << report.failure.toStdString();
        EXPECT_EQ(report.imported, file.coins.size());
        EXPECT_TRUE(report.refused.isEmpty());
        EXPECT_TRUE(catalogue.prompt.shown.empty());

        const QStringList stored = test::storedFields(options.databaseFolder, kTextFields);
        const QList<QImage> small = storedPictures(catalogue, kSmallPicture);
        const QList<QImage> large = storedPictures(catalogue, kLargePicture);
        ASSERT_EQ(stored.size(), file.coins.size());
        ASSERT_EQ(small.size(), file.coins.size());
        ASSERT_EQ(large.size(), file.coins.size());
        for (qsizetype i = 0; i < file.coins.size(); ++i) {
            SCOPED_TRACE(i);
            const StoredCoin &coin = file.coins[i];
            EXPECT_EQ(stored[i], QString(coin.fields).replace("%1", folder.path()));
            EXPECT_EQ(small[i], coin.small.isEmpty() ? QImage() : test::fixturePicture(coin.small));
            EXPECT_EQ(large[i], coin.large.isEmpty() ? QImage() : test::fixturePicture(coin.large));
        }
        EXPECT_FALSE(
            QDir(options.databaseFolder).exists(QString::fromLatin1(kImportedPicturesFolder)))
            << "every picture found a field";
    }
}

// A damaged or hostile file is refused with one message, its reason below, and the
// database keeps exactly what it held.
TEST(CollectionFileImport, AHostileFileIsRefusedOnceWithItsReasonAndChangesNothing)
{
    const QByteArray bomb =
        QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE tellico [\n <!ENTITY a \"ha\">\n"
                   " <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n]>\n"
                   "<tellico><collection type=\"8\"><entry><title>&b;</title></entry>"
                   "</collection></tellico>\n");
    const struct {
        const char *name;
        std::function<QString(const QString &folder)> write;
        const char *detail;
    } cases[] = {
        {"truncated ZIP",
         [](const QString &folder) {
             QFile file(test::writeTellicoCoins(folder, test::TellicoLayout::PicturesInZip));
             return file.resize(file.size() / 2) ? file.fileName() : QString();
         },
         "The Tellico file cannot be read: the file is damaged or incomplete, perhaps cut short "
         "while it was copied."},
        {"entity bomb",
         [&bomb](const QString &folder) {
             const QString path = QDir(folder).filePath("coins.tc");
             return test::writeFixtureFile(path, bomb) ? path : QString();
         },
         "The file declares XML entities of its own, which no catalogue program writes; it is not "
         "read, as they can "
         "swell it beyond memory."},
        {"GCstar cut short",
         [](const QString &folder) {
             const QString path = QDir(folder).filePath("coins.gcs");
             const QByteArray whole =
                 test::gcstarDocument("GCcoins", " <item id=\"1\" name=\"Dime\"/>\n");
             return test::writeFixtureFile(path, whole.left(whole.size() - 5)) ? path : QString();
         },
         "The collection ends early, at line 7: the file is incomplete, perhaps cut short while it "
         "was copied."},
    };
    for (const auto &hostile : cases) {
        SCOPED_TRACE(hostile.name);
        test::TempFolder folder;
        const QString path = hostile.write(folder.path());
        ASSERT_FALSE(path.isEmpty());
        test::OpenCatalogue catalogue{{{{kDescription, "Thaler"}, {kCountry, "Prussia"}}}};
        EXPECT_EQ(
            openCollection(path, catalogue.prompt, [](const QString &) { return std::nullopt; }),
            nullptr);
        ASSERT_EQ(catalogue.prompt.shown.size(), 1U);
        EXPECT_EQ(catalogue.prompt.shown[0].detail, QString::fromUtf8(hostile.detail));
        EXPECT_EQ(test::storedFields(catalogue.collection.databaseFolder(), kTextFields),
                  QStringList{"Thaler|Prussia||||||||||"});
    }
}

TEST(CollectionFileImport, AFileCutShortWhileItIsImportedKeepsNoneOfItsRecords)
{
    test::TempFolder folder;
    QString entries = "<fields><field name=\"_default\"/></fields>\n";
    for (int i = 1; i <= 2000; ++i)
        entries += QStringLiteral("  <entry id=\"%1\"><title>Coin %1</title></entry>\n").arg(i);
    const QByteArray xml = test::tellicoDocument("8", entries);
    const QString path = QDir(folder.path()).filePath("coins.tc");
    ASSERT_TRUE(test::writeFixtureFile(path, xml));
    test::OpenCatalogue catalogue{{{{kDescription, "Thaler"}}}};
    std::unique_ptr<CollectionSource> source =
        openCollection(path, catalogue.prompt, [](const QString &) { return std::nullopt; });
    ASSERT_TRUE(source);
    CollectionImportOptions options;
    options.fields = source->fields();
    options.mapping = defaultMapping(source->formatName(), options.fields);
    options.databaseFolder = catalogue.collection.databaseFolder();
    // The collector's copy is cut short by another program once the import has begun.
    options.cancelRequested = [&path, &xml, cut = false]() mutable {
        if (!cut)
            cut = QFile::resize(path, xml.size() / 2);
        return false;
    };
    const CollectionImportReport report = importCollection(
        {.database = catalogue.manager, .prompt = catalogue.prompt, .progress = catalogue.progress},
        *source, options);
    EXPECT_EQ(report.outcome, CollectionImportReport::Outcome::Failed);
    EXPECT_TRUE(report.failure.startsWith("The collection ends early, at line"))
        << report.failure.toStdString();
    EXPECT_EQ(test::storedFields(catalogue.collection.databaseFolder(), {kDescription}),
              QStringList{"Thaler"});
}

} // namespace
} // namespace numora::collection
