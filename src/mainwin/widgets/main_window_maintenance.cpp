// Maintenance of the main window: the "Database Maintenance" window over the open
// database, and what the window renews once it closes. The shown record is settled and
// the form table closed first, since most operations need the record table to themselves
// or replace its files.

#include "mainwin/widgets/main_window.h"

#include "core/log_categories.h"
#include "database/activity_log.h"
#include "database/database_manager.h"
#include "maintenance/widgets/log_form.h"
#include "maintenance/widgets/maintenance_dialog.h"
#include "mainwin/maintenance_reminder.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_list_pane.h"

#include <QDateTime>
#include <QTimer>

namespace numora::mainwin {

void TForm1::openMaintenance(bool fromReminder)
{
    // The command is disabled where the rule says no, but the reminder leads here too.
    const maintenance::Maintainer who{settings_.login, settings_.folders};
    if (!maintenance::mayMaintain(who, prompt_) || !session_->commit())
        return;
    session_->closeFormTable();
    maintenance::MaintenanceHooks hooks;
    hooks.securityCheck = [this] { return securityCheck(); };
    // The reminder counts its fortnights from these dates.
    const auto noted = [](bool written) {
        if (!written)
            qCWarning(lcSettings) << "remind.dat could not be written; the program's end tries again";
    };
    hooks.recordBackup = [this, noted] {
        if (maintenanceReminder_)
            noted(maintenanceReminder_->noteBackup(settings_.folders.settingsFolder, QDateTime::currentDateTime()));
    };
    hooks.recordMaintenance = [this, noted] {
        if (maintenanceReminder_)
            noted(maintenanceReminder_->noteMaintenance(settings_.folders.settingsFolder, QDateTime::currentDateTime()));
    };
    hooks.editLists = [this] {
        if (recordFormPages_ && recordFormPages_->editLists)
            recordFormPages_->editLists(0);
    };
    hooks.showLog = [this] {
        activityLog().read(); // other users of the folder may have added entries
        maintenance::TLogForm log(activityLog(), prompt_, this);
        log.exec();
    };
    maintenance::MaintenanceDialog dialog({*database_, activityLog(), prompt_, progress_, who}, std::move(hooks), fromReminder, this);
    dialog.exec();
    afterMaintenance(dialog.outcome());
}

void TForm1::afterMaintenance(const maintenance::MaintenanceOutcome &outcome)
{
    if (outcome.listsChanged && recordFormPages_)
        recordFormPages_->reloadLookupLists();
    if (outcome.databaseChanged) {
        if (outcome.sortResetNeeded) {
            // The tags the sort used may be gone; entry order needs none.
            database_->view().index().descriptor = {};
            if (!database_->view().saveSort())
                qCInfo(lcDatabase) << "the reset sort could not be saved; the next start falls back the same way";
        }
        reopenDatabase();
    }
    session_->reload();
    recordList_->refresh();
}

void TForm1::reopenDatabase()
{
    database_->closeAll();
    const database::DatabaseLocation reopened = database_->location;
    if (!openDatabaseOrAnother()) {
        // The user chose to end rather than open another database.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    if (database_->location != reopened) {
        showOpenedDatabase();
        return;
    }
    recordList_->setDatabase(database_.get(), &colours_);
    showDatabaseName();
}

} // namespace numora::mainwin
