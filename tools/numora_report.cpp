// numora-report: prints a database's report to a PDF file, as the program's report dialog
// would with the same definition.
//   numora-report FOLDER OUT.pdf [--template NAME] [--record N]
// FOLDER is a database folder (it holds data.dbf and the settings files beside it). The
// definition is the current one of its rep.dat, or the report template NAME of its
// report.dat; --record N prints only the record numbered N. The records are taken in the
// database's sort order, as the record list shows them. Prints the number of pages.
// Exit codes: 0 printed, 1 the printout failed, 2 usage errors and folders or tables that
// cannot be used. Nothing in FOLDER is changed.

#include "core/program_info.h"
#include "database/record_schema.h"
#include "database/sort_state.h"
#include "mainwin/coin_layout.h"
#include "reports/report_definition.h"
#include "reports/report_formats.h"
#include "reports/report_run.h"
#include "settings/date_formats.h"
#include "settings/field_names.h"
#include "store/folder_lookup.h"
#include "store/store_error.h"
#include "store/table.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>

#include <cstdio>
#include <optional>

namespace {

using namespace numora;

enum ExitCode { Printed = 0, PrintFailed = 1, CannotRun = 2 };

constexpr const char *Usage = "usage: numora-report FOLDER OUT.pdf [--template NAME] [--record N]\n";

constexpr char Help[] =
    "usage: numora-report FOLDER OUT.pdf [--template NAME] [--record N]\n"
    "Prints the report of the database in FOLDER (the folder of its data.dbf) to the PDF\n"
    "file OUT.pdf, as the program's report dialog would, and tells the number of pages.\n"
    "The records come in the database's sort order. Nothing in FOLDER is changed.\n"
    "\n"
    "  --template NAME  print the saved report template NAME instead of the current report\n"
    "  --record N       print only the record numbered N\n"
    "  --help           show this text and end\n"
    "  --version        show the version and end\n"
    "\n"
    "Exit status: 0 printed, 1 the printout failed, 2 a wrong command line or a folder or\n"
    "table that cannot be used.\n";
constexpr char kRecordTable[] = "data.dbf";

// A wrong command line or a folder that cannot be printed from: exit code 2.
struct CannotRunError {
    QString message;
    bool showUsage = false;
};

void printError(const QString &message)
{
    const QByteArray bytes = "numora-report: " + message.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

struct Options {
    QString folder;
    QString output;
    std::optional<QString> templateName;
    std::optional<quint32> record;
};

Options parseArguments(const QStringList &arguments)
{
    Options options;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--template") || argument == QLatin1String("--record")) {
            if (i + 1 >= arguments.size())
                throw CannotRunError{argument + QStringLiteral(" needs a value"), true};
            const QString value = arguments[++i];
            if (argument == QLatin1String("--template")) {
                options.templateName = value;
                continue;
            }
            bool ok = false;
            const uint number = value.toUInt(&ok);
            if (!ok || number == 0)
                throw CannotRunError{QStringLiteral("--record takes a record number, not \"%1\"").arg(value), true};
            options.record = number;
        } else if (argument.startsWith(QLatin1String("--"))) {
            throw CannotRunError{QStringLiteral("unknown option %1").arg(argument), true};
        } else {
            positional << argument;
        }
    }
    if (positional.size() != 2)
        throw CannotRunError{QStringLiteral("a database folder and an output file are needed"), true};
    options.folder = positional[0];
    options.output = positional[1];
    if (!QFileInfo(options.folder).isDir())
        throw CannotRunError{QStringLiteral("%1: no such folder").arg(options.folder)};
    if (!QFileInfo(store::resolveInFolder(options.folder, QString::fromLatin1(kRecordTable))).isFile())
        throw CannotRunError{QStringLiteral("%1: not a database folder (it holds no %2)").arg(options.folder, kRecordTable)};
    return options;
}

// What a database folder that never had a report printed shows: the coin's main columns.
reports::ReportDefinition mainColumns()
{
    reports::ReportDefinition definition = reports::ReportDefinition::forLocale(QLocale());
    constexpr struct {
        int fieldIndex;
        int width; // hundredths of an inch
    } columns[] = {{0, 250}, {1, 150}, {3, 120}, {7, 120}}; // description, country, catalogue number, cost
    for (const auto &column : columns)
        definition.addEntry(column.fieldIndex, column.width);
    return definition;
}

reports::ReportDefinition chooseDefinition(const Options &options)
{
    if (options.templateName) {
        reports::ReportTemplateList templates;
        templates.load(options.folder);
        const int position = templates.find(*options.templateName);
        if (position < 0)
            throw CannotRunError{QStringLiteral("%1 holds no report template named \"%2\"")
                                     .arg(QDir(options.folder).filePath(QLatin1String(reports::kReportTemplatesFile)),
                                          *options.templateName)};
        return templates.at(position);
    }
    reports::ReportDefinition definition = reports::ReportDefinition::forLocale(QLocale());
    definition.loadCurrent(options.folder);
    if (definition.entryCount() == 0) {
        printError(QStringLiteral("%1 names no fields to print; printing Description, Country, Catalog # and Cost")
                       .arg(QDir(options.folder).filePath(QLatin1String(reports::kCurrentReportFile))));
        return mainColumns();
    }
    return definition;
}

// The record list's order: the sort descriptor's tag when the index holds one. The tool
// never adds a tag (it changes nothing), so without one the records come in entry order.
QString browseTag(const QString &folder)
{
    store::Table table;
    table.open({.folder = folder, .fileName = QString::fromLatin1(kRecordTable), .readOnly = true});
    database::SortState sort;
    sort.descriptor = database::SortState::load(store::resolveInFolder(folder, QStringLiteral("data.idx")));
    if (sort.buildKeys(table.fields()))
        for (const store::TagDefinition &tag : table.tags())
            if (tag.expression.compare(sort.plainKey.expression, Qt::CaseInsensitive) == 0
                && tag.descending == sort.plainKey.descending)
                return tag.name;
    printError(QStringLiteral("the index holds no tag for the sort order; printing in entry order"));
    return {};
}

void positionOnRecord(store::Table &table, quint32 number)
{
    for (table.first(); !table.eof(); table.next())
        if (quint32(table.number(database::record_column::Number)) == number)
            return;
    throw CannotRunError{QStringLiteral("there is no record number %1").arg(number)};
}

int printReport(const Options &options)
{
    reports::ReportJob job{chooseDefinition(options), options.record.has_value()};

    store::Table table;
    table.open({.folder = options.folder,
                .fileName = QString::fromLatin1(kRecordTable),
                .tagName = browseTag(options.folder),
                .readOnly = true});
    // The whole records of a cut data file still print; the user learns what is missing.
    if (!table.damage().isEmpty())
        printError(QStringLiteral("%1: %2").arg(options.folder, table.damage()));
    if (options.record)
        positionOnRecord(table, *options.record);

    settings::FieldNameList names;
    names.loadLabels(options.folder);
    names.fillIfEmpty(mainwin::coinFieldLabels());
    settings::DateFormatList dateFormats;
    dateFormats.load(options.folder);
    const reports::ReportSources sources =
        reports::sourcesInLocale(table, names.names(), reports::dateFormatByColumn(table.fields(), dateFormats.formats()),
                                 QLocale(), QDate::currentDate());
    const std::unique_ptr<reports::ReportRun> run = reports::ReportRun::toPdf(std::move(job), sources, options.output);
    const print::PrintResult result = run->run({});
    if (result.outcome != print::PrintOutcome::Completed) {
        printError(QStringLiteral("%1 could not be written: %2").arg(options.output, result.error));
        return PrintFailed;
    }
    if (!result.notice.isEmpty())
        printError(QString(result.notice).replace(u'\r', u' '));
    std::printf("%d pages\n", result.pages);
    return Printed;
}

} // namespace

int main(int argc, char **argv)
{
    if (const auto answer = standardOptionAnswer(argumentList(argc, argv),
                                                 QStringLiteral("numora-report"), Help)) {
        std::fputs(answer->constData(), stdout);
        return Printed;
    }
    // Fonts are measured and embedded through the GUI module, but no window is ever shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    try {
        return printReport(parseArguments(arguments));
    } catch (const CannotRunError &error) {
        printError(error.message);
        if (error.showUsage)
            std::fputs(Usage, stderr);
        return CannotRun;
    } catch (const store::DatabaseError &error) {
        printError(error.message());
        return CannotRun;
    }
}
