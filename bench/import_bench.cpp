// Measures bringing a whole OpenNumismat collection over: N coins (20,000 unless given),
// each with an obverse and a reverse of 1024 x 1024 pixels in WebP, read by the reader and
// imported by the collection import into a fresh generated database with the default
// mapping. The collection file is written by a child process first, so neither its time
// nor its memory is in the figures. Prints the time and the peak memory with their targets,
// or stops the import, keeping nothing, before the disk would have less than 8 GB free.
//
// Usage: import_bench [--records N] [--dir D]

#include "bench_support.h"
#include "collection/collection_import.h"
#include "collection/field_mapping.h"
#include "collection/fixtures/open_numismat_fixture.h"
#include "collection/open_numismat_source.h"
#include "core/progress.h"
#include "database/database_manager.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStorageInfo>

#include <sys/resource.h>

#include <cstdio>

using namespace numora;
using bench::require;

namespace {

constexpr int kPictureSide = 1024;
constexpr qint64 kKeepFreeBytes = qint64(8) << 30;
const QString kGenerate = QStringLiteral("--generate");

// The largest resident size this process has had, in MB.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

int run(quint32 records, const QString &root)
{
    const QString collectionFile = QDir(root).filePath(QStringLiteral("collection.db"));
    std::printf("generating %u OpenNumismat coins with two %d px WebP pictures each...\n", records, kPictureSide);
    require(QProcess::execute(QCoreApplication::applicationFilePath(),
                              {kGenerate, collectionFile, QString::number(records)}) == 0,
            "generating the OpenNumismat collection");
    std::printf("  %.1f MB\n", QFileInfo(collectionFile).size() / 1e6);

    const settings::RunSettings settings = bench::generatedCollection(root, 0);
    bench::ReportingPrompt prompt;
    NoProgress progress;
    database::DatabaseManager manager{prompt, progress};
    manager.programFolder = settings.folders.programFolder;
    manager.location.folder = settings.folders.databaseFolder;
    require(manager.openDatabase(), "open database");

    collection::OpenedSource opened = collection::openOpenNumismat(collectionFile, {});
    require(bool(opened.source), "open the OpenNumismat collection");
    collection::CollectionImportOptions options;
    options.fields = opened.source->fields();
    options.mapping = collection::defaultMapping(opened.source->formatName(), options.fields);
    options.databaseFolder = settings.folders.databaseFolder;

    // The pass is stopped before it fills a disk other people work on too.
    int asked = 0;
    bool diskNearlyFull = false;
    options.cancelRequested = [&] {
        ++asked;
        diskNearlyFull = QStorageInfo(settings.folders.databaseFolder).bytesAvailable() < kKeepFreeBytes;
        return diskNearlyFull;
    };

    collection::CollectionImportReport report;
    const double ms = bench::millisecondsOf([&] {
        report = collection::importCollection({.database = manager, .prompt = prompt, .progress = progress},
                                              *opened.source, options);
    });
    if (diskNearlyFull) {
        std::printf("stopped after %d of %u coins in %.1f s: less than %lld GB would be left on the disk\n", asked,
                    records, ms / 1000, kKeepFreeBytes >> 30);
        return 1;
    }
    require(report.outcome == collection::CollectionImportReport::Outcome::Imported, "import");
    require(report.imported == int(records), "every coin imported");
    std::printf("%-44s %9.1f s    (target < 60 s)\n", "import of the whole collection", ms / 1000);
    std::printf("%-44s %9.1f MB   (target < 500 MB)\n", "peak memory (ru_maxrss)", peakMegabytes());
    std::printf("  pictures stored %d, written as files %d\n", report.picturesStored, report.pictureFiles);
    const QDir database(settings.folders.databaseFolder);
    std::printf("  database now %.1f MB (data.dbf and data.dbt)\n",
                (QFileInfo(database.filePath("data.dbf")).size() + QFileInfo(database.filePath("data.dbt")).size()) / 1e6);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == kGenerate) {
        test::writeGeneratedCollection(args[2], args[3].toInt(), kPictureSide);
        return 0;
    }
    QStringList withDefault = args;
    if (!withDefault.contains(QStringLiteral("--records")))
        withDefault << QStringLiteral("--records") << QStringLiteral("20000");
    return bench::runBench(withDefault, run);
}
