// TForm1's Load Database and Table View commands.

#include "mainwin/widgets/main_window.h"

#include "core/log_categories.h"
#include "database/database_choice.h"
#include "database/database_manager.h"
#include "database/widgets/load_database_dialog.h"
#include "database/widgets/table_viewer.h"
#include "mainwin/store_reads.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_list_pane.h"
#include "search/widgets/search_windows.h"
#include "settings/login_state.h"

namespace numora::mainwin {

void TForm1::loadDatabase()
{
    if (!session_->commit())
        return;
    if (const std::optional<database::DatabaseLocation> chosen = chooseDatabase())
        switchDatabase(*chosen);
    else
        session_->reload();
}

std::optional<database::DatabaseLocation> TForm1::chooseDatabase()
{
    const settings::LoginState &login = settings_.login;
    database::DatabaseChoice choice(*database_, prompt_,
                                    {settings_.folders.publicDatabaseFolder(), settings_.folders.settingsFolder},
                                    {login.supervisor, login.accessLevel != settings::AccessLevel::None});
    // An accepted check may have changed who is working: deleting a public database
    // stays the supervisor's, whoever passed the check.
    const auto check = [this, &choice] {
        return securityCheck() && (choice.type() != database::DatabaseType::Public || settings_.login.supervisor);
    };
    database::TLoadDatabaseDlg dialog(choice, check, this);
    dialog.exec();
    return dialog.chosen();
}

// With "load last used" on, a database that cannot be opened would close the program at
// every start; the other databases must stay within reach.
bool TForm1::openDatabaseOrAnother()
{
    for (;;) {
        // What this user may change in the folder decides what opening may make there.
        database_->readOnlyForUser = settings::worksReadOnly(settings_.login, settings_.folders);
        if (database_->openDatabase())
            return true;
        const std::optional<database::DatabaseLocation> other = databaseInstead();
        if (!other)
            return false;
        database_->location = *other;
        settings_.folders.databaseFolder = other->folder;
        settings_.recordTableFileName = other->tableFileName;
    }
}

std::optional<database::DatabaseLocation> TForm1::databaseInstead()
{
    const database::DatabaseLocation publicDatabase{QStringLiteral("data.dbf"), settings_.folders.publicDatabaseFolder()};
    const bool publicOffered = settings_.login.accessLevel != settings::AccessLevel::None && !(database_->location == publicDatabase);
    for (;;) {
        const Button answer =
            publicOffered ? prompt_.ask(QStringLiteral("The database could not be opened.\rYes opens the public database instead, No lets you "
                                                       "choose another one with Load Database, Cancel ends the program."),
                                        MessageKind::Confirmation, Button::Yes | Button::No | Button::Cancel)
                          : prompt_.ask(QStringLiteral("The database could not be opened.\rYes lets you choose another one with Load Database, "
                                                       "No ends the program."),
                                        MessageKind::Confirmation, Button::Yes | Button::No);
        if (publicOffered && answer == Button::Yes)
            return publicDatabase;
        if (answer != (publicOffered ? Button::No : Button::Yes))
            return std::nullopt;
        if (std::optional<database::DatabaseLocation> chosen = chooseDatabase())
            return chosen;
    }
}

// What the end sequence keeps of a database is kept here too before another one opens:
// its filter, page order and sort, then every table is closed.
void TForm1::switchDatabase(const database::DatabaseLocation &location)
{
    searchWindows_->closeWindows();
    const lifecycle::MainWindowTeardown keep = teardown();
    // As at the end: a folder the user may not write is left as it was found.
    if (!settings::worksReadOnly(settings_.login, settings_.folders)) {
        if (!keep.saveFilter())
            qCWarning(lcSettings) << "filter.dat of the database left could not be written";
        if (!keep.savePageOrder())
            qCWarning(lcSettings) << "the page order of the database left could not be written";
        if (!lifecycle::writeWindowPlacement(settings_.folders.settingsFolder, placementToSave()))
            qCWarning(lcSettings) << "wnd.dat could not be written";
        if (!keep.saveSortDescriptor())
            qCWarning(lcSettings) << "the sort of the database left could not be written";
    }
    keep.closeTables();

    database_->location = location;
    settings_.folders.databaseFolder = location.folder;
    settings_.recordTableFileName = location.tableFileName;
    if (!openDatabaseOrAnother()) {
        close(); // the user chose to end rather than open another database
        return;
    }
    showOpenedDatabase();
}

void TForm1::showOpenedDatabase()
{
    takeAccessToDatabase();
    if (recordFormPages_) {
        recordFormPages_->attachDatabase();
        recordFormPages_->readPageOrder();
    }
    recordList_->setDatabase(database_.get(), &colours_);
    loadFilter();
    showDatabaseName();
    applyFilterState(database::FilterState::AllRecords);
    session_->reload();
}

void TForm1::openTableViewer()
{
    if (!session_->saveCheck())
        return;
    showAroundTool(false);
    session_->closeFormTable();
    database::TTableViewerForm::run(*database_, session_->readOnly, prompt_, this);
    // The grid's order and range were its own; the table is opened again on the list's.
    database_->recordTable().close();
    applyFilterState(database_->view().filterState());
    showAroundTool(true);
    session_->reload();
}

// The caller shows the record itself once it has put the tables back.
void TForm1::showAroundTool(bool shown)
{
    setHideTag();
    setVisible(shown);
}

} // namespace numora::mainwin
