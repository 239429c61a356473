#include "mainwin/commands/exchange_commands.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "database/database_manager.h"
#include "database/record_schema.h"
#include "exchange/header_line.h"
#include "exchange/widgets/exp_imp_dialog.h"
#include "exchange/widgets/import_source_dialog.h"
#include "exchange/widgets/select_file_dialog.h"
#include "mainwin/record_session.h"
#include "mainwin/search_hooks.h"
#include "platform/busy_cursor.h"
#include "platform/progress_window.h"
#include "reports/report_formats.h"
#include "settings/startup_settings.h"
#include "store/store_error.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLocale>
#include <QWidget>

#include <optional>

namespace numora::mainwin {

namespace {

// Both letter cases, since a file dialog may tell them apart: spreadsheets save .csv, older
// programs wrote .TXT.
const QString kTextFilter = QStringLiteral("Text files (*.txt *.csv *.TXT *.CSV);;All files (*)");
const QString kExportFailed = QStringLiteral("Could Not Create A File For Export!!!");
const QString kImportFailed = QStringLiteral("The Records Could Not Be Imported!!!");

// A locale whose short date has no punctuation between its parts (the C locale's
// "8 May 2004") would write dates with blanks, which other programs take for three
// values; such dates are written with "/".
QChar exchangeDateSeparator(const QLocale &locale)
{
    const QChar separator = reports::dateSeparatorOf(locale);
    return separator.isPunct() ? separator : QChar(u'/');
}

} // namespace

ExchangeCommands::ExchangeCommands(ExchangeWindowSide side) : side_(std::move(side))
{
    askTextFile = [this](const QString &title, bool save) {
        return save ? QFileDialog::getSaveFileName(&side_.window, title, QString(), kTextFilter)
                    : QFileDialog::getOpenFileName(&side_.window, title, QString(), kTextFilter);
    };
}

// Every field but pictures, in field-number order; field n is column n + 1.
QList<exchange::ExchangeField> ExchangeCommands::fields() const
{
    QList<exchange::ExchangeField> result;
    store::Table &table = side_.database.recordTable();
    if (!table.isOpen())
        return result;
    const QStringList names = side_.settings.fieldNames.names();
    const store::FieldList &columns = table.fields();
    for (int column = database::record_column::FirstField; column < int(columns.size()); ++column) {
        if (columns[size_t(column)].type == store::FieldType::Binary)
            continue;
        const int field = column - 1;
        const QString name = field - 1 < names.size() && !names[field - 1].isEmpty()
                                 ? names[field - 1]
                                 : columns[size_t(column)].name;
        result << exchange::ExchangeField{name, column, columns[size_t(column)].name};
    }
    return result;
}

exchange::ExchangeSide ExchangeCommands::passSide()
{
    return {
        .database = side_.database,
        .prompt = side_.prompt,
        .progress = side_.progress,
        .serveEvents = [] { QCoreApplication::processEvents(); },
        .liftRange = [this] { side_.hooks.dropLetterRange(); },
        .restoreRange = [this] { side_.hooks.restoreLetterRange(); },
    };
}

exchange::ValueFormats ExchangeCommands::valueFormats() const
{
    const QLocale locale = QLocale::system();
    return {
        .locale = locale,
        .dateSeparator = exchangeDateSeparator(locale),
        .dateFormatOf = reports::dateFormatByColumn(side_.database.recordTable().fields(),
                                                    side_.settings.dateFormats.formats()),
    };
}

exchange::LookupLearning ExchangeCommands::learning(bool enabled) const
{
    exchange::LookupLearning result;
    result.enabled = enabled;
    result.databaseFolder = side_.settings.folders.databaseFolder;
    result.programFolder = side_.settings.folders.programFolder;
    if (enabled && side_.lookupFields)
        result.fields = side_.lookupFields();
    return result;
}

void ExchangeCommands::runPass(const std::function<void()> &pass, const QString &failureText)
{
    if (side_.enableInput)
        side_.enableInput(false);
    {
        const platform::BusyCursor busy;
        std::optional<platform::ProgressPass> shown;
        if (auto *window = dynamic_cast<platform::ProgressWindow *>(&side_.progress))
            shown.emplace(*window);
        try {
            pass();
        } catch (const store::DatabaseError &error) {
            side_.prompt.inform(failureText, MessageKind::Error, error.message());
        } catch (const store::EngineError &error) {
            side_.prompt.inform(failureText, MessageKind::Error, error.message());
        }
    }
    if (side_.enableInput)
        side_.enableInput(true);
}

std::optional<exchange::FileKind> ExchangeCommands::chooseKind(const QString &caption,
                                                               const QString &radioCaption)
{
    if (!side_.session.commit())
        return std::nullopt;
    exchange::TImportSourceDlg chooser(caption, radioCaption, &side_.window);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.kind();
}

// The table chooser's name, empty when the user gave none.
QString ExchangeCommands::chooseTable(const QString &caption, bool *learnLookups)
{
    exchange::TSelectFileDlg select(caption, exchange::exchangeFolder(side_.settings.folders.settingsFolder),
                                    &side_.window);
    if (select.exec() != QDialog::Accepted)
        return {};
    if (learnLookups)
        *learnLookups = select.learnLookups();
    return select.fileName();
}

void ExchangeCommands::exportRecords()
{
    const std::optional<exchange::FileKind> kind =
        chooseKind(QStringLiteral("Export Target"), QStringLiteral("Export To:"));
    if (!kind)
        return;
    if (*kind == exchange::FileKind::Text)
        exportText();
    else
        exportTable();
    afterExport();
}

void ExchangeCommands::exportText()
{
    exchange::TExpImpDlg options(exchange::TExpImpDlg::Direction::Export, fields(), {}, &side_.window);
    if (options.exec() != QDialog::Accepted || !options.layout())
        return;
    const QString path = askTextFile(QStringLiteral("Enter/Select Export File Name"), true);
    if (path.isEmpty())
        return;
    const exchange::TextExportOptions chosen{*options.layout(), options.columns(), options.byteOrderMark(),
                                             options.memoMarkers()};
    runPass([&] { static_cast<void>(exchange::exportText(passSide(), valueFormats(), chosen, path)); },
            kExportFailed);
}

void ExchangeCommands::exportTable()
{
    const QString name = chooseTable(QStringLiteral("Enter/Select Export File Name"), nullptr);
    if (name.isEmpty())
        return;
    runPass([&] {
        static_cast<void>(exchange::exportTable(passSide(), side_.settings.folders.settingsFolder, name));
    }, kExportFailed);
}

void ExchangeCommands::afterExport()
{
    side_.window.activateWindow();
    side_.session.reload();
}

void ExchangeCommands::importRecords()
{
    const std::optional<exchange::FileKind> kind =
        chooseKind(QStringLiteral("Import Source"), QStringLiteral("Import From:"));
    if (!kind)
        return;
    if (*kind == exchange::FileKind::Text)
        importText();
    else
        importTable();
}

void ExchangeCommands::importText()
{
    // The file first: the options window shows its first lines, so the user sees how it
    // is separated and whether a header line leads it.
    const QString path = askTextFile(QStringLiteral("Enter/Select Import File Name"), false);
    if (path.isEmpty())
        return;
    exchange::TExpImpDlg options(exchange::TExpImpDlg::Direction::Import, fields(),
                                 {path, exchange::fileHead(path)}, &side_.window);
    if (options.exec() != QDialog::Accepted || !options.layout())
        return;
    exchange::TextImportOptions chosen;
    chosen.layout = *options.layout();
    chosen.columns = options.columns();
    chosen.encoding = options.encoding();
    chosen.fieldNames = options.chosenNames();
    chosen.firstLineIsHeader = options.firstLineIsHeader();
    chosen.learning = learning(options.learnLookups());
    side_.session.closeFormTable();
    runPass([&] { static_cast<void>(exchange::importText(passSide(), valueFormats(), chosen, path)); },
            kImportFailed);
    afterImport();
}

void ExchangeCommands::importTable()
{
    bool learn = false;
    const QString name = chooseTable(QStringLiteral("Enter/Select Import File Name"), &learn);
    if (name.isEmpty())
        return;
    const exchange::LookupLearning lookups = learning(learn);
    side_.session.closeFormTable();
    runPass([&] {
        static_cast<void>(exchange::importTable(passSide(), side_.settings.folders.settingsFolder, name,
                                                lookups));
    }, kImportFailed);
    afterImport();
}

// The imported records may stand under letters the tabs counted as empty before, and
// Next, Previous and Find go by those counts.
void ExchangeCommands::afterImport()
{
    side_.recountLetters();
    side_.window.activateWindow();
    side_.session.reload();
    side_.browser.refresh();
}

} // namespace numora::mainwin
