// An OpenNumismat collection of either version brought over as a collector does it: the
// file opened by its reader, imported with the default mapping, and every record read
// back from the database as stored.

#include "collection/collection_import.h"
#include "collection/field_mapping.h"
#include "collection/fixtures/open_numismat_fixture.h"
#include "collection/open_numismat_source.h"
#include "database/record_schema.h"
#include "editors/picture_files.h"
#include "support/open_catalogue.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace numora::collection {
namespace {

struct ImportedSample {
    explicit ImportedSample(int version)
    {
        const QString path = QDir(catalogue.collection.programFolder()).filePath("coins.db");
        test::writeSampleCollection(path, version);
        OpenedSource opened = openOpenNumismat(path, {});
        EXPECT_EQ(opened.error, QString());
        CollectionImportOptions options;
        options.fields = opened.source->fields();
        options.mapping = defaultMapping(opened.source->formatName(), options.fields);
        options.databaseFolder = catalogue.collection.databaseFolder();
        report = importCollection({.database = catalogue.manager, .prompt = catalogue.prompt,
                                   .progress = catalogue.progress},
                                  *opened.source, options);
    }

    QStringList stored(const QList<int> &fields) const
    {
        return test::storedFields(catalogue.collection.databaseFolder(), fields);
    }

    QImage picture(int record, int field) const
    {
        store::Table table;
        catalogue.collection.open(table, "data.dbf");
        table.first();
        for (int skip = 0; skip < record; ++skip)
            table.next();
        return editors::fromStoredBitmap(table.bytes(database::record_column::fieldColumn(field)));
    }

    test::OpenCatalogue catalogue{{}};
    CollectionImportReport report;
};

constexpr int kSmallPicture = 10, kLargePicture = 26, kAttachment = 24, kNotes = 25;

QImage pattern(int seed, const char *format = "PNG", int quality = 100)
{
    return QImage::fromData(test::encodedPicture(test::patternPicture(32, 32, seed), format, quality))
        .convertToFormat(QImage::Format_RGB32);
}

TEST(OpenNumismatImport, BothVersionsArriveFieldByField)
{
    // Fields 1-9, 11-23: what the default mapping places; the rest is in the Notes.
    QList<int> placed;
    for (int field = 1; field < kAttachment; ++field)
        if (field != kSmallPicture)
            placed << field;
    const QStringList fields{
        "Denarius of Augustus|Roman Empire||RIC 207|VF|-2|1 Denarius|120.50|||||Lugdunum|Silver|3.7900||||2019-05-04|||",
        "5 Mark 1936|Germany||||1936|5 Mark|||||||||||||||",
        "|||||||||||||||||||||",
    };
    const QString missingObverse = "Picture \"obverse\" could not be read: Picture 99 is not in the file.";
    struct Case {
        int version;
        QStringList notes;
    };
    const QList<Case> cases{
        {10,
         {"Status: owned\nDiameter: 19.5\nPrice2: 150\nSaller: Coin shop\nNote: Toned.\nFrom an old collection\n"
          "Createdat: 2019-05-04T10:00:00\nPicture file: imported pictures/1-1.png (photo)",
          "Quantity: 2\n" + missingObverse, "Status: wish"}},
        // The prices and catalogues of their own tables come with the captions a collector
        // knows; what version 10 had no field for joins them.
        {11,
         {"Status: owned\nDiameter: 19.5\nSaller: Coin shop\nNote: Toned.\nFrom an old collection\n"
          "Createdat: 2019-05-04T10:00:00\nPurchase currency: EUR\nPrice VF: 150\nCatalog #2: BMC 12\n"
          "Picture file: imported pictures/1-1.png (photo)",
          "Quantity: 2\nDate of sale: 2021-01-02\nSale price: 30\nSale currency: USD\nAuction price: 25\n"
          "Auction currency: EUR\n" + missingObverse,
          "Status: wish"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        ImportedSample sample(c.version);
        ASSERT_EQ(sample.report.outcome, CollectionImportReport::Outcome::Imported) << sample.report.failure.toStdString();
        EXPECT_EQ(sample.report.imported, 3);
        EXPECT_TRUE(sample.report.refused.isEmpty());
        EXPECT_EQ(sample.stored(placed), fields);
        EXPECT_EQ(sample.stored({kNotes}), c.notes);

        const QString pictureFile = QDir(sample.catalogue.collection.databaseFolder()).filePath("imported pictures/1-1.png");
        EXPECT_EQ(sample.stored({kAttachment}), QStringList({QDir::toNativeSeparators(pictureFile), {}, {}}));
        QFile file(pictureFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), test::encodedPicture(test::patternPicture(32, 32, test::SampleCollection::kPhotoSeed), "PNG"))
            << "the extra photo is kept as the file held it";
    }
}

TEST(OpenNumismatImport, PicturesArriveWithTheirPixels)
{
    using Sample = test::SampleCollection;
    for (int version : {10, 11}) {
        SCOPED_TRACE(version);
        ImportedSample sample(version);
        ASSERT_EQ(sample.report.outcome, CollectionImportReport::Outcome::Imported);

        // The WebP obverse is lossless, so the small picture is it pixel for pixel; the
        // large one is the JPEG reverse as the file held it.
        const QImage obverse = pattern(Sample::kObverseSeed, "WEBP");
        EXPECT_EQ(obverse, test::patternPicture(32, 32, Sample::kObverseSeed));
        EXPECT_EQ(sample.picture(0, kSmallPicture).convertToFormat(QImage::Format_RGB32), obverse);
        EXPECT_EQ(sample.picture(0, kLargePicture).convertToFormat(QImage::Format_RGB32),
                  pattern(Sample::kReverseSeed, "JPEG", 90));

        // The coin whose side is missing has its list thumbnail in both fields.
        const QImage thumbnail = pattern(Sample::kThumbnailSeed + 1);
        EXPECT_EQ(sample.picture(1, kSmallPicture).convertToFormat(QImage::Format_RGB32), thumbnail);
        EXPECT_EQ(sample.picture(1, kLargePicture).convertToFormat(QImage::Format_RGB32), thumbnail);

        EXPECT_TRUE(sample.picture(2, kSmallPicture).isNull());
        EXPECT_TRUE(sample.picture(2, kLargePicture).isNull());
    }
}

}  // namespace
}  // namespace numora::collection
