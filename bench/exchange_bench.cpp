// Measures export and import on a generated collection (notes and pictures included)
// beside a bare read pass over the same records: text export, table export, text import
// and table import, the imports with lookup learning off and once with it on. Each
// import goes into an empty database of its own. Prints one figure a line with its
// target.
//
// Usage: exchange_bench [--records N] [--dir D]

#include "bench_support.h"
#include "core/progress.h"
#include "database/database_manager.h"
#include "database/record_schema.h"
#include "exchange/record_exchange.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace numora;
using bench::millisecondsOf;
using bench::require;
using database::record_column::fieldColumn;

namespace {

void printFigure(const char *what, double ms, const char *target)
{
    std::printf("%-44s %9.1f ms   (target %s)\n", what, ms, target);
}

// An opened database over `folder`, as the program opens it.
struct OpenDatabase {
    OpenDatabase(const QString &programFolder, const QString &folder)
    {
        manager.programFolder = programFolder;
        manager.location.folder = folder;
        require(manager.openDatabase(), "open database");
    }
    bench::ReportingPrompt prompt;
    NoProgress progress;
    database::DatabaseManager manager{prompt, progress};
    exchange::ExchangeSide side() { return {.database = manager, .prompt = prompt, .progress = progress}; }
};

exchange::ColumnList textColumns(const store::Table &table)
{
    exchange::ColumnList columns;
    for (int c = database::record_column::FirstField; c < int(table.fields().size()); ++c)
        if (table.fields()[size_t(c)].type != store::FieldType::Binary)
            columns << c;
    return columns;
}

// A fresh empty database folder beside the collection, sharing its program folder.
QString emptyFolder(const QString &root, const char *name)
{
    const QString folder = QDir(root).filePath(QString::fromLatin1(name));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

int run(quint32 records, const QString &root)
{
    const settings::RunSettings settings = bench::generatedCollection(root, records);
    const QString programFolder = settings.folders.programFolder;
    OpenDatabase source(programFolder, settings.folders.databaseFolder);
    store::Table &table = source.manager.recordTable();
    const exchange::ColumnList columns = textColumns(table);
    const exchange::ValueFormats formats{.locale = QLocale::c(), .dateSeparator = u'/',
                                         .dateFormatOf = [](int) { return settings::DateFormat::MonthDayYear; }};

    // The bare pass: every record of the list read, each text column's value taken.
    const double bare = millisecondsOf([&] {
        const store::ReadPass reading(table);
        qint64 characters = 0;
        for (table.first(); !table.eof(); table.next())
            for (const int column : columns)
                characters += table.text(column).size();
        require(characters > 0, "bare read");
    });
    printFigure("bare read pass (text of every column)", bare, "-");

    const QString textFile = QDir(root).filePath("export.txt");
    const exchange::TextExportOptions exportOptions{{',', '"'}, columns};
    const double textExport = millisecondsOf(
        [&] { require(exchange::exportText(source.side(), formats, exportOptions, textFile), "text export"); });
    printFigure("text export (comma, quotes, all fields)", textExport, "< 1500 ms");
    std::printf("  %.1f MB written\n", QFileInfo(textFile).size() / 1e6);

    const QString settingsFolder = settings.folders.settingsFolder;
    const double tableExport = millisecondsOf([&] {
        require(!exchange::exportTable(source.side(), settingsFolder, "bench").isEmpty(), "table export");
    });
    printFigure("table export (all columns, pictures)", tableExport, "< 3000 ms");

    exchange::TextImportOptions importOptions;
    importOptions.layout = exportOptions.layout;
    importOptions.columns = columns;
    for (const bool learn : {false, true}) {
        OpenDatabase target(programFolder, emptyFolder(root, learn ? "text-learn" : "text"));
        importOptions.learning = {learn, target.manager.location.folder, programFolder,
                                  {{fieldColumn(2), "list1.dbf"}, {fieldColumn(5), "list2.dbf"},
                                   {fieldColumn(12), "list3.dbf"}, {fieldColumn(14), "list4.dbf"},
                                   {fieldColumn(15), "list5.dbf"}}};
        exchange::ImportReport report;
        const double ms = millisecondsOf(
            [&] { report = exchange::importText(target.side(), formats, importOptions, textFile); });
        require(report.stored == int(records) && report.clean(), "text import");
        printFigure(learn ? "text import, learning on (5 lookup lists)" : "text import", ms,
                    learn ? "-" : "< 3000 ms");
        if (!learn)
            std::printf("  master posts for numbers: %d\n", report.counterPosts);
    }
    for (const bool learn : {false, true}) {
        OpenDatabase target(programFolder, emptyFolder(root, learn ? "table-learn" : "table"));
        exchange::LookupLearning learning{learn, target.manager.location.folder, programFolder,
                                          {{fieldColumn(2), "list1.dbf"}, {fieldColumn(5), "list2.dbf"},
                                           {fieldColumn(12), "list3.dbf"}, {fieldColumn(14), "list4.dbf"},
                                           {fieldColumn(15), "list5.dbf"}}};
        exchange::ImportReport report;
        const double ms = millisecondsOf(
            [&] { report = exchange::importTable(target.side(), settingsFolder, "bench", learning); });
        require(report.stored == int(records) && report.refused == 0, "table import");
        printFigure(learn ? "table import, learning on (5 lookup lists)" : "table import", ms,
                    learn ? "-" : "< 3000 ms");
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBench(app.arguments(), run);
}
