// What the real-program tests need done the program's own way:
//   tray-option FOLDER           write the database options of FOLDER with the tray
//                                option on
//   data-root PROGRAM FOLDER     write the program-wide options naming FOLDER as the
//                                data root
//   multi-user PROGRAM PASSWORD  write the program-wide options of a multi-user system
//                                that requires passwords, the supervisor's PASSWORD
//   add-note FOLDER N TEXT       add a line TEXT to the notes of the N-th record (from 1,
//                                in entry order) of FOLDER's data.dbf
//   report FOLDER                write FOLDER's rep.dat: Description, Country, Cost and
//                                Notes in columns, with totals
//   html FOLDER SITE             name FOLDER's fields after their columns (labels.dat)
//                                and write its html1.dat: a two-level report into SITE
//                                grouped by country, with description, cost and picture

#include "core/value_stream.h"
#include "database/record_schema.h"
#include "html/html_definition.h"
#include "reports/report_definition.h"
#include "settings/database_options.h"
#include "settings/field_names.h"
#include "settings/password_hash.h"
#include "settings/program_options.h"
#include "store/store_error.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QDir>

#include <iostream>

using namespace numora;

namespace {

int writeTrayOption(const QString &folder)
{
    settings::DatabaseOptions options;
    options.displayTrayIcon = true;
    const QByteArray bytes =
        settings::encodeDatabaseOptions(options, {QStringLiteral("data.dbf"), folder});
    return writeSettingsFile(QDir(folder).filePath(settings::kOptionsFile), bytes) ? 0 : 1;
}

int writeDataRoot(const QString &programFolder, const QString &dataRoot)
{
    settings::ProgramOptions options;
    options.dataRoot = dataRoot;
    const QByteArray bytes = settings::encodeProgramOptions(options);
    return writeSettingsFile(QDir(programFolder).filePath(settings::kOptionsFile), bytes) ? 0 : 1;
}

int writeMultiUser(const QString &programFolder, const QString &supervisorPassword)
{
    settings::ProgramOptions options;
    options.passwordMode = settings::PasswordMode::Required;
    options.usersCount = settings::UsersCount::MultiUser;
    options.supervisorPassword = settings::hashPassword(supervisorPassword);
    const QByteArray bytes = settings::encodeProgramOptions(options);
    return writeSettingsFile(QDir(programFolder).filePath(settings::kOptionsFile), bytes) ? 0 : 1;
}

constexpr int kNotesField = 25;

int addNote(const QString &folder, int entry, const QString &text)
{
    try {
        store::Table table;
        table.open({.folder = folder, .fileName = QStringLiteral("data.dbf")});
        table.first();
        table.moveBy(entry - 1);
        if (table.eof()) {
            std::cerr << "data.dbf has no record " << entry << "\n";
            return 1;
        }
        const int notes = database::record_column::fieldColumn(kNotesField);
        table.edit();
        const QString old = table.text(notes);
        table.setText(notes, old.isEmpty() ? text : old + u'\n' + text);
        table.post();
        return 0;
    } catch (const store::DatabaseError &error) {
        std::cerr << qPrintable(error.message()) << "\n";
        return 1;
    }
}

// Field indexes (field number - 1) and widths in hundredths of an inch: the 6.5 inches
// between a Letter sheet's margins.
int writeReport(const QString &folder)
{
    reports::ReportDefinition definition;
    constexpr struct {
        int fieldIndex;
        int width;
    } columns[] = {{0, 250}, {1, 120}, {7, 100}, {kNotesField - 1, 180}};
    for (const auto &column : columns)
        definition.addEntry(column.fieldIndex, column.width);
    definition.totalsOption = 0;
    return definition.saveCurrent(folder) ? 0 : 1;
}

// The group-by choices start "NONE", Description, Country.
int writeHtmlReport(const QString &folder, const QString &site)
{
    store::Table table;
    try {
        table.open({.folder = folder, .fileName = QStringLiteral("data.dbf")});
    } catch (const store::DatabaseError &error) {
        std::cerr << qPrintable(error.message()) << "\n";
        return 1;
    }
    QStringList names;
    for (int column = database::record_column::FirstField; column < int(table.fields().size()); ++column)
        names << table.fields()[size_t(column)].name;
    settings::FieldNameList labels;
    labels.setNames(names);
    html::HtmlReportDefinition definition;
    definition.reportFolder = site;
    definition.imageFormat = html::ImageFormat::Jpeg;
    definition.levels = html::ReportLevels::Two;
    definition.groupBy1 = 2;
    for (const char *name : {"DESCR", "COUNTRY", "COST", "PICTURE"})
        if (!definition.fields.add(QString::fromLatin1(name)))
            return 1;
    definition.fields.at(2).total = true;
    definition.mainPage.attributes.title = QStringLiteral("Coins by country");
    return labels.writeTo(QDir(folder).filePath(QString::fromLatin1(settings::kFieldNamesFile)))
                   && definition.saveCurrent(folder)
               ? 0
               : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "tray-option")
        return writeTrayOption(args[2]);
    if (args.size() == 4 && args[1] == "data-root")
        return writeDataRoot(args[2], args[3]);
    if (args.size() == 4 && args[1] == "multi-user")
        return writeMultiUser(args[2], args[3]);
    if (args.size() == 5 && args[1] == "add-note")
        return addNote(args[2], args[3].toInt(), args[4]);
    if (args.size() == 3 && args[1] == "report")
        return writeReport(args[2]);
    if (args.size() == 4 && args[1] == "html")
        return writeHtmlReport(args[2], args[3]);
    std::cerr << "usage: app_test_helper tray-option FOLDER | data-root PROGRAM FOLDER | multi-user PROGRAM PASSWORD | "
                 "add-note FOLDER N TEXT | "
                 "report FOLDER | html FOLDER SITE\n";
    return 2;
}
