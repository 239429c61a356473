// The collection import as a user meets it: a collection streamed from another program's
// file into the open database, what is stored read back through the store.

#include "collection/collection_import.h"
#include "collection/collection_opening.h"
#include "collection/field_mapping.h"
#include "collection/picture_placement.h"
#include "database/record_schema.h"
#include "editors/picture_files.h"
#include "store/posix_io.h"
#include "support/open_catalogue.h"
#include "support/temp_folder.h"

#include "collection/fake_source.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace numora::collection {
namespace {

using test::encodedPicture;
using test::FakeSource;
using test::OpenCatalogue;

constexpr int kDescription = 1, kCountry = 2, kFaceValue = 7, kCost = 8, kMinted = 6, kCustomDate = 20,
              kAttachment = 24, kNotes = 25;

int columnOf(int field)
{
    return database::record_column::fieldColumn(field);
}

exchange::ExchangeSide sideOf(OpenCatalogue &catalogue)
{
    return {.database = catalogue.manager, .prompt = catalogue.prompt, .progress = catalogue.progress};
}

SourceRecord recordOf(QList<std::pair<QString, QString>> values, QList<SourcePicture> pictures = {})
{
    return SourceRecord{std::move(values), std::move(pictures), {}};
}

const QList<SourceField> kOpenNumismatFields = {
    {"title", "Name"}, {"country", "Country"}, {"value", "Value"}, {"unit", "Unit"}, {"year", "Year"},
    {"payprice", "Pay price"}, {"paydate", "Pay date"}, {"period", "Period"}, {"diameter", "Diameter"},
    {"url", "URL"},
};

struct Import {
    explicit Import(QList<SourceRecord> records, QList<SourceField> fields = kOpenNumismatFields)
        : source(QStringLiteral("OpenNumismat"), fields, std::move(records))
    {
        options.fields = fields;
        options.mapping = defaultMapping(source.formatName(), fields);
        options.databaseFolder = catalogue.collection.databaseFolder();
    }

    CollectionImportReport run() { return importCollection(sideOf(catalogue), source, options); }

    // Every stored record: the given fields' texts joined by "|".
    QStringList stored(const QList<int> &fields) const
    {
        return test::storedFields(catalogue.collection.databaseFolder(), fields);
    }

    QStringList picturesOnDisk() const
    {
        return QDir(QDir(options.databaseFolder).filePath(QString::fromLatin1(kImportedPicturesFolder)))
            .entryList(QDir::Files, QDir::Name);
    }

    // Only the database's own files and what the import keeps: no work folder left over.
    QStringList leftOver() const
    {
        return QDir(options.databaseFolder).entryList({QStringLiteral(".collection-import-*")},
                                                      QDir::AllEntries | QDir::Hidden);
    }

    OpenCatalogue catalogue{{}};
    FakeSource source;
    int cancelAsked = 0;
    CollectionImportOptions options;
};

TEST(CollectionMapping, DefaultsPlaceEachFormatsOwnFieldNames)
{
    struct Case {
        const char *format;
        const char *key;
        int field;
    };
    const Case cases[] = {
        {"OpenNumismat", "title", kDescription}, {"OpenNumismat", "unit", kFaceValue},
        {"OpenNumismat", "paydate", kCustomDate}, {"OpenNumismat", "url", kAttachment},
        {"OpenNumismat", "diameter", kToNotes},    {"Tellico", "denomination", kFaceValue},
        {"Tellico", "pur_price", kCost},           {"Tellico", "comments", kToNotes},
        {"GCstar", "name", kDescription},          {"GCstar", "year", kMinted},
        {"GCstar", "comments", kToNotes},          {"Unknown", "title", kToNotes},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.key);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(defaultMapping(QString::fromLatin1(c.format), {{key, key}}).targetOf(key), c.field);
    }
}

TEST(CollectionMapping, ChoicesAreRememberedPerFormat)
{
    test::TempFolder folder;
    test::ScriptedPrompt prompt;
    const RememberedMappings remembered(folder.path());
    const QList<SourceField> fields = {{"title", "Name"}, {"period", "Period"}};

    FieldMapping numismat = remembered.mappingFor("OpenNumismat", fields);
    numismat.setTarget("period", 12);
    ASSERT_TRUE(remembered.remember("OpenNumismat", numismat, prompt));
    FieldMapping tellico = remembered.mappingFor("Tellico", fields);
    tellico.setTarget("title", 3);
    ASSERT_TRUE(remembered.remember("Tellico", tellico, prompt));

    EXPECT_EQ(remembered.mappingFor("OpenNumismat", fields), numismat) << "another format's choice overwrote it";
    EXPECT_EQ(remembered.mappingFor("Tellico", fields).targetOf("title"), 3);
    EXPECT_EQ(remembered.mappingFor("GCstar", fields), defaultMapping("GCstar", fields));
    EXPECT_TRUE(prompt.shown.empty());
}

TEST(CollectionMapping, AFileEditedByHandCannotAimAtAPictureOrAMissingField)
{
    test::TempFolder folder;
    QFile file(QDir(folder.path()).filePath(QString::fromLatin1(kMappingFile)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("OpenNumismat\ttitle\t10\nOpenNumismat\tcountry\t99\nOpenNumismat\tperiod\tx\nbroken line\n");
    file.close();
    const QList<SourceField> fields = {{"title", "Name"}, {"country", "Country"}, {"period", "Period"}};
    EXPECT_EQ(RememberedMappings(folder.path()).mappingFor("OpenNumismat", fields),
              defaultMapping("OpenNumismat", fields));
}

TEST(CollectionMapping, AFailedSaveIsSaidAndReported)
{
    test::TempFolder folder;
    test::ScriptedPrompt prompt;
    const QString missing = QDir(folder.path()).filePath("gone");
    EXPECT_FALSE(RememberedMappings(missing).remember("GCstar", FieldMapping(), prompt));
    ASSERT_EQ(prompt.shown.size(), 1U);
    EXPECT_EQ(prompt.shown[0].text, "Could Not Save The Field Choices!!!\rThey are used for this import only.");
    EXPECT_FALSE(prompt.shown[0].detail.isEmpty());
}

TEST(CollectionImport, ValuesThatDoNotFitTheirFieldGoWholeToTheNotes)
{
    const QString longTitle = QString(60, u'x');
    struct Case {
        const char *what;
        QList<std::pair<QString, QString>> values;
        QString fields;  // description|country|face value|cost|custom date
        QString notes;
    };
    const QList<Case> cases = {
        {"all fit", {{"title", "Thaler"}, {"value", "1"}, {"unit", "Dollar"}, {"payprice", "12.5"}, {"paydate", "2001-02-03"}},
         "Thaler||1 Dollar|12.50|2001-02-03", ""},
        {"too long", {{"title", longTitle}, {"country", "Prussia"}}, "|Prussia|||", "Name: " + longTitle},
        {"two values too long together", {{"value", QString(15, u'1')}, {"unit", "Groschen"}},
         "||111111111111111||", "Unit: Groschen"},
        {"not a number", {{"title", "A"}, {"payprice", "cheap"}}, "A||||", "Pay price: cheap"},
        {"too many digits", {{"payprice", "12345678901234567"}}, "||||", "Pay price: 12345678901234567"},
        {"not a date", {{"paydate", "spring 1999"}}, "||||", "Pay date: spring 1999"},
        {"unmapped", {{"title", "B"}, {"period", "Weimar"}, {"diameter", "30.5"}}, "B||||",
         "Period: Weimar\nDiameter: 30.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Import import({recordOf(c.values)});
        const CollectionImportReport report = import.run();
        EXPECT_EQ(report.outcome, CollectionImportReport::Outcome::Imported);
        EXPECT_EQ(import.stored({kDescription, kCountry, kFaceValue, kCost, kCustomDate}), QStringList{c.fields});
        EXPECT_EQ(import.stored({kNotes}), QStringList{c.notes});
    }
}

TEST(CollectionImport, TheReportCountsWhatWentToTheNotes)
{
    Import import({recordOf({{"title", QString(51, u'y')}, {"period", "Empire"}, {"payprice", "n/a"}}),
                   recordOf({{"title", "Ducat"}, {"diameter", "21"}})});
    const CollectionImportReport report = import.run();
    EXPECT_EQ(report.imported, 2);
    EXPECT_EQ(report.movedToNotes, 2);
    EXPECT_EQ(report.unmappedToNotes, 2);
    EXPECT_TRUE(report.text().contains("Values that did not fit their field, kept whole in the Notes: 2"));
    EXPECT_TRUE(report.logLine("coins.db").startsWith("Collection Import From coins.db: 2 Records Imported"));
}

QByteArray storedBytes(const Import &import, int field)
{
    store::Table table;
    import.catalogue.collection.open(table, "data.dbf");
    table.first();
    return table.bytes(columnOf(field));
}

QImage storedPicture(const Import &import, int field)
{
    return editors::fromStoredBitmap(storedBytes(import, field));
}

QString storedText(const Import &import, int field)
{
    return import.stored({field}).value(0);
}

TEST(CollectionImport, ObverseAndReverseFillThePictureFieldsAsTheyCameAndTheRestBecomeFiles)
{
    const QByteArray edge = encodedPicture({30, 10}, Qt::green, "PNG");
    const QByteArray reverse = encodedPicture({40, 40}, Qt::blue, "WEBP");
    const QByteArray obverse = encodedPicture({40, 40}, Qt::red, "JPG");
    Import import({recordOf({{"title", "Crown"}},
                            {{"reverse", "Reverse", reverse, {}},
                             {"edge", "Edge", edge, {}},
                             {"obverse", "Obverse", obverse, {}},
                             {"photo", "Box", {}, "The file box.jpg is missing."}})});
    const CollectionImportReport report = import.run();
    ASSERT_EQ(report.outcome, CollectionImportReport::Outcome::Imported);

    EXPECT_EQ(storedBytes(import, 10), obverse) << "the small field holds the obverse as it came";
    EXPECT_EQ(storedBytes(import, 26), reverse) << "the large field holds the reverse as it came";
    const QImage large = storedPicture(import, 26);
    ASSERT_EQ(large.size(), QSize(40, 40));
    EXPECT_GT(large.pixelColor(20, 20).blue(), 240);

    ASSERT_EQ(import.picturesOnDisk(), QStringList{"1-1.png"});
    QFile file(QDir(import.options.databaseFolder).filePath("imported pictures/1-1.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), edge) << "a picture kept as a file is kept as it came";
    EXPECT_EQ(storedText(import, kNotes),
              "Picture \"Box\" could not be read: The file box.jpg is missing.\n"
              "Picture file: imported pictures/1-1.png (Edge)");
    EXPECT_EQ(storedText(import, kAttachment), QDir::toNativeSeparators(file.fileName()));
    EXPECT_EQ(report.picturesStored, 2);
    EXPECT_EQ(report.pictureFiles, 1);
    EXPECT_TRUE(import.leftOver().isEmpty());
}

TEST(CollectionImport, PicturesWithoutBothSidesFindTheirPlace)
{
    const QByteArray first = encodedPicture({3000, 1500}, Qt::red, "PNG");
    const QByteArray second = encodedPicture({20, 20}, Qt::green, "PNG");
    const QByteArray thumbnail = encodedPicture({8, 8}, Qt::blue, "PNG");
    struct Case {
        const char *what;
        QList<SourcePicture> pictures;
        QByteArray small, large;
        QStringList files;
    };
    const QList<Case> cases{
        {"one picture, whatever its size, shows in both fields", {{"picture", {}, first, {}}}, first, first, {}},
        {"without a reverse the obverse shows in both, the rest are files",
         {{"obverse", {}, second, {}}, {"edge", {}, first, {}}}, second, second, {"1-1.png"}},
        {"without sides the first picture shows in both",
         {{"photo", {}, first, {}}, {"photo", {}, second, {}}}, first, first, {"1-1.png"}},
        {"the list thumbnail only where nothing else is",
         {{"thumbnail", {}, thumbnail, {}}, {"photo", {}, second, {}}}, second, second, {"1-1.png"}},
        {"a thumbnail alone", {{"thumbnail", {}, thumbnail, {}}}, thumbnail, thumbnail, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Import import({recordOf({{"title", "Medal"}, {"url", "https://example.org/medal"}}, c.pictures)});
        ASSERT_EQ(import.run().outcome, CollectionImportReport::Outcome::Imported);
        EXPECT_EQ(storedBytes(import, 10), c.small);
        EXPECT_EQ(storedBytes(import, 26), c.large);
        EXPECT_EQ(import.picturesOnDisk(), c.files);
        EXPECT_EQ(storedText(import, kAttachment), "https://example.org/medal") << "the source's address comes first";
    }
}

TEST(CollectionImport, RefusedRecordsAreNamedWithTheirReasonAndThePassGoesOn)
{
    SourceRecord refused = recordOf({{"title", "Broken"}});
    refused.refusal = QStringLiteral("Its picture claims 2 GB.");
    Import import({recordOf({{"title", "First"}}), refused, recordOf({{"title", "Third"}})});
    const CollectionImportReport report = import.run();
    EXPECT_EQ(report.outcome, CollectionImportReport::Outcome::Imported);
    EXPECT_EQ(import.stored({kDescription}), (QStringList{"First", "Third"}));
    ASSERT_EQ(report.refused.size(), 1);
    EXPECT_EQ(report.refused[0].position, 2);
    EXPECT_TRUE(report.text().contains("    Record 2 \"Broken\": Its picture claims 2 GB."));
}

TEST(CollectionImport, APassThatDoesNotReachTheSourcesEndKeepsNothing)
{
    const QList<SourcePicture> pictures = {{"obverse", {}, encodedPicture({8, 8}, Qt::red, "PNG"), {}},
                                           {"edge", {}, encodedPicture({8, 2}, Qt::red, "PNG"), {}}};
    const QList<SourceRecord> records = {recordOf({{"title", "One"}}, pictures), recordOf({{"title", "Two"}}, pictures),
                                         recordOf({{"title", "Three"}}, pictures)};
    struct Case {
        const char *what;
        std::function<void(Import &)> arrange;
        CollectionImportReport::Outcome outcome;
        const char *reason;
    };
    const Case cases[] = {
        {"the file fails at its third record", [](Import &i) { i.source.failAt = 2; },
         CollectionImportReport::Outcome::Failed, "The file ends in the middle of a record."},
        {"the user cancels after two records",
         [](Import &i) { i.options.cancelRequested = [&i] { return ++i.cancelAsked > 2; }; },
         CollectionImportReport::Outcome::Cancelled, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Import import(records);
        c.arrange(import);
        const CollectionImportReport report = import.run();
        EXPECT_EQ(report.outcome, c.outcome);
        EXPECT_EQ(report.failure, QString::fromLatin1(c.reason));
        EXPECT_EQ(report.imported, 0);
        EXPECT_TRUE(import.stored({kDescription}).isEmpty());
        EXPECT_TRUE(import.picturesOnDisk().isEmpty());
        EXPECT_TRUE(import.leftOver().isEmpty());
        EXPECT_TRUE(report.text().contains("none of its records were kept"));
    }
}

// A disk that fills up while the pictures beside the database are written.
store::posix::ChangeFault fullDiskForPictures(store::posix::FileChange change, const QString &path)
{
    if (change == store::posix::FileChange::Write && path.contains(u"/pictures/"))
        return {store::posix::FaultAction::Fail, ENOSPC};
    return {};
}

// A disk that fills up as the records go into the record table, the source read whole.
store::posix::ChangeFault fullDiskForRecords(store::posix::FileChange change, const QString &path)
{
    if (change == store::posix::FileChange::Write && path.endsWith(u"/data.dbf", Qt::CaseInsensitive))
        return {store::posix::FaultAction::Fail, ENOSPC};
    return {};
}

TEST(CollectionImport, AFullDiskForTheRecordsKeepsNeitherThemNorTheirPictureFiles)
{
    Import import({recordOf({{"title", "One"}}, {{"obverse", {}, encodedPicture({8, 8}, Qt::red, "PNG"), {}},
                                                 {"edge", {}, encodedPicture({8, 2}, Qt::red, "PNG"), {}}}),
                   recordOf({{"title", "Two"}})});
    store::posix::setChangeHook(&fullDiskForRecords);
    const CollectionImportReport report = import.run();
    store::posix::setChangeHook(nullptr);
    EXPECT_EQ(report.outcome, CollectionImportReport::Outcome::Failed);
    EXPECT_EQ(report.imported, 0);
    EXPECT_FALSE(report.failure.isEmpty()) << report.text().toStdString();
    EXPECT_TRUE(import.stored({kDescription}).isEmpty());
    EXPECT_TRUE(import.picturesOnDisk().isEmpty());
    EXPECT_TRUE(import.leftOver().isEmpty());
}

TEST(CollectionImport, AFullDiskForThePicturesKeepsNothingAndSaysWhy)
{
    Import import({recordOf({{"title", "One"}}),
                   recordOf({{"title", "Two"}}, {{"obverse", {}, encodedPicture({8, 8}, Qt::red, "PNG"), {}},
                                                 {"edge", {}, encodedPicture({8, 2}, Qt::red, "PNG"), {}}})});
    store::posix::setChangeHook(&fullDiskForPictures);
    const CollectionImportReport report = import.run();
    store::posix::setChangeHook(nullptr);
    EXPECT_EQ(report.outcome, CollectionImportReport::Outcome::Failed);
    EXPECT_TRUE(report.failure.startsWith("A picture of record 2 could not be written")) << report.failure.toStdString();
    EXPECT_TRUE(report.failure.contains(QString::fromLocal8Bit(strerror(ENOSPC)))) << report.failure.toStdString();
    EXPECT_TRUE(import.stored({kDescription}).isEmpty());
    EXPECT_TRUE(import.picturesOnDisk().isEmpty());
    EXPECT_TRUE(import.leftOver().isEmpty());
}

TEST(CollectionOpening, TheFormatIsToldByTheContent)
{
    struct Case {
        QByteArray head;
        std::optional<CollectionFormat> format;
    };
    const Case cases[] = {
        {QByteArray("SQLite format 3\0rest", 20), CollectionFormat::OpenNumismat},
        {"PK\x03\x04zip", CollectionFormat::Tellico},
        {"<?xml version=\"1.0\"?><!DOCTYPE tellico><tellico syntaxVersion=\"11\">", CollectionFormat::Tellico},
        {"<?xml version=\"1.0\"?>\n<bookcase>", CollectionFormat::Tellico},
        {"<?xml version=\"1.0\"?>\n<collection items=\"3\" type=\"GCcoins\">", CollectionFormat::Gcstar},
        {"<?xml version=\"1.0\"?>\n<collection type='GCbooks'>", CollectionFormat::Gcstar},
        {"<?xml version=\"1.0\"?>\n<collection type='Other'>", std::nullopt},
        {"SQLite format 2", std::nullopt},
        {"Description,Country\n", std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.head.toStdString());
        EXPECT_EQ(detectFormat(c.head), c.format);
    }
}

TEST(CollectionOpening, AFileThatIsNoCollectionIsSaidOnce)
{
    test::TempFolder folder;
    const QString path = QDir(folder.path()).filePath("coins.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Description,Country\nThaler,Prussia\n");
    file.close();
    for (const QString &tried : {path, folder.path()}) {
        test::ScriptedPrompt prompt;
        bool asked = false;
        EXPECT_EQ(openCollection(tried, prompt, [&](const QString &) { asked = true; return std::nullopt; }), nullptr);
        ASSERT_EQ(prompt.shown.size(), 1U);
        EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
        EXPECT_FALSE(asked);
    }
}

}  // namespace
}  // namespace numora::collection
