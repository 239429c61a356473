#pragma once
// Export and Import of the main window. Each leaves the shown record first, asks for the
// kind of file (TImportSourceDlg), then for a text file the options (TExpImpDlg) and the
// file's name (the system's file dialog; an import asks for the file first, so that its
// options window can show the file's first lines), for a table its name in the EXPIMP folder
// (TSelectFileDlg), and runs the pass of exchange/record_exchange with the window's
// input held. After an export the list and the record shown are as before; after an
// import the list shows its first record, on letter tab "A" when tabs are in use.

#include "exchange/record_exchange.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace numora {
class Progress;
class Prompt;
}

namespace numora::database {
class DatabaseManager;
}

namespace numora::settings {
struct RunSettings;
}

namespace numora::exchange {
struct ExchangeField;
enum class FileKind;
}

namespace numora::mainwin {

class RecordBrowser;
class RecordSession;
class SearchHooks;

// What the commands use of the main window; all must outlive them.
struct ExchangeWindowSide {
    settings::RunSettings &settings;
    database::DatabaseManager &database;
    RecordSession &session;
    RecordBrowser &browser;
    SearchHooks &hooks;
    Prompt &prompt;
    Progress &progress;
    QWidget &window;
    // Holds (false) and gives back (true) the window's input while a pass runs.
    std::function<void(bool)> enableInput;
    // The lookup fields of the record form and their list tables.
    std::function<std::vector<exchange::LookupField>()> lookupFields;
    // Counts every letter tab's records again and shows the list's first page, of letter
    // "A" when tabs are in use.
    std::function<void()> recountLetters;
};

class ExchangeCommands {
public:
    explicit ExchangeCommands(ExchangeWindowSide side);

    void exportRecords();
    void importRecords();

    // The name of a text file to write (`save`) or read; empty when the user cancelled.
    // The system's file dialog unless a test puts its own answer here.
    std::function<QString(const QString &title, bool save)> askTextFile;

    // What every import pass uses (the collection import's too): the pass's view of the
    // window, a run with the input held, the hourglass and the Progress window shown (a
    // store failure it lets through is shown under `failureText`), the list and form
    // brought up to date afterwards, and the lookup fields that learn.
    exchange::ExchangeSide passSide();
    const ExchangeWindowSide &side() const { return side_; }
    void runPass(const std::function<void()> &pass, const QString &failureText);
    void afterImport();
    exchange::LookupLearning learning(bool enabled) const;

private:
    QList<exchange::ExchangeField> fields() const;
    exchange::ValueFormats valueFormats() const;
    void exportText();
    void exportTable();
    void importText();
    void importTable();
    void afterExport();
    // Leaves the shown record and asks for the kind of file; nothing when either was refused.
    std::optional<exchange::FileKind> chooseKind(const QString &caption, const QString &radioCaption);
    QString chooseTable(const QString &caption, bool *learnLookups);

    ExchangeWindowSide side_;
};

} // namespace numora::mainwin
