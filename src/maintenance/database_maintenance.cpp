#include "maintenance/database_maintenance.h"

#include "accounts/login.h"
#include "core/help_topics.h"
#include "core/log_categories.h"
#include "database/activity_log.h"
#include "database/database_manager.h"
#include "store/store_error.h"

namespace numora::maintenance {

namespace {

const QString kCannotBeUndone = QStringLiteral("WARNING! This operation cannot be Undone!");

QString records(int count) { return QString::number(count) + QStringLiteral(" records."); }

// What failed in a restore that found its backup, in the user's words. Restore only
// reads the backup, so each says it is still there: a user who believed it gone would
// run Backup over the only good copy.
QString restoreFailure(database::CopyStep step)
{
    using database::CopyStep;
    QString what;
    switch (step) {
    case CopyStep::Unfinished: what = QStringLiteral("An earlier repair, backup or restore could not be finished."); break;
    case CopyStep::Source: what = QStringLiteral("The backup could not be opened."); break;
    case CopyStep::Lists: what = QStringLiteral("The backup's lookup lists could not be copied."); break;
    case CopyStep::WorkTable: what = QStringLiteral("The work file temp$00.dbf could not be made."); break;
    case CopyStep::Copy: what = QStringLiteral("The restored records could not be written."); break;
    case CopyStep::Swap: what = QStringLiteral("The restored data file could not be put in place."); break;
    case CopyStep::None:
    case CopyStep::Missing: break;
    }
    return QStringLiteral("Data File Restore Failed! ") + what + QStringLiteral("\rNothing was restored; the backup is intact.");
}

} // namespace

bool mayMaintain(const Maintainer &who, Prompt &prompt)
{
    if (accounts::mayRunGuarded(who.login, who.folders, true))
        return true;
    prompt.inform(QStringLiteral("You have to be logged in as Supervisor to maintain the Public Database!"), MessageKind::Warning);
    return false;
}

DatabaseMaintenance::DatabaseMaintenance(database::DatabaseManager &database, database::ActivityLog &log,
                                         Prompt &prompt, Maintainer who, MaintenanceHooks hooks)
    : database_(database), log_(log), prompt_(prompt), who_(who), hooks_(std::move(hooks))
{
    try {
        databaseName_ = database_.masterTable().databaseName();
    } catch (const store::DatabaseError &error) {
        databaseName_ = database_.location.tableFileName;
        qCInfo(lcDatabase) << "the log names the record table's file:" << error.message();
    }
}

void DatabaseMaintenance::call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

void DatabaseMaintenance::run(Operation operation)
{
    if (!mayMaintain(who_, prompt_))
        return;
    switch (operation) {
    case Operation::Reindex:
        rebuild(QStringLiteral("Rebuilding indexes may be time consuming. Are you sure you want to do this?"),
                &database::TableMaintenance::reindex, QStringLiteral("Database Reindexed."));
        break;
    case Operation::DeleteIndexes: deleteIndexes(); break;
    case Operation::Pack:
        rebuild(QStringLiteral("Packing the Database may be time consuming. Are you sure you want to do this?"),
                &database::TableMaintenance::pack, QStringLiteral("Database Packed."));
        break;
    case Operation::DeleteAllRecords: deleteAllRecords(); break;
    case Operation::DeleteSelectedRecords: deleteSelectedRecords(); break;
    case Operation::Repair: repair(); break;
    case Operation::Backup: backup(); break;
    case Operation::Restore: restore(); break;
    case Operation::EditLists:
        call(hooks_.editLists);
        outcome_.listsChanged = true;
        break;
    case Operation::DisplayLog: call(hooks_.showLog); break;
    }
}

void DatabaseMaintenance::log(const QString &description) { log_.add(databaseName_, description); }

bool DatabaseMaintenance::confirmedAndAllowed(const QString &operationLine)
{
    // The box turns what is typed into capitals, so "yes" typed holds "YES" here.
    const std::optional<QString> typed = hooks_.strongConfirm ? hooks_.strongConfirm(operationLine, kCannotBeUndone) : std::nullopt;
    if (typed != QStringLiteral("YES"))
        return false;
    if (hooks_.securityCheck && !hooks_.securityCheck())
        return false;
    return mayMaintain(who_, prompt_);
}

void DatabaseMaintenance::withProgress(const QString &caption, const std::function<void()> &pass)
{
    if (hooks_.withProgress)
        hooks_.withProgress(caption, pass);
    else
        pass();
}

// Reindex and pack: the record table's step, then the master table's pack. Every user of
// the folder keeps the master table open, so that part often cannot run, which costs
// only space (see MasterTable::pack).
void DatabaseMaintenance::rebuild(const QString &question, bool (database::TableMaintenance::*step)(), const QString &logLine)
{
    if (!prompt_.confirm(question, MessageKind::Warning))
        return;
    const database::HookScope running(hooks_.running);
    outcome_.databaseChanged = true;
    if (!(database_.maintenance().*step)())
        return; // the manager has said why
    // Done, but with files or an index left for the next open: the user hears what.
    if (!database_.maintenance().untidied().isEmpty())
        prompt_.inform(logLine, MessageKind::Information, database_.maintenance().untidied());
    database_.masterTable().pack();
    call(hooks_.recordMaintenance);
    log(logLine);
}

void DatabaseMaintenance::deleteIndexes()
{
    if (!prompt_.confirm(QStringLiteral("Deleting indexes may be time consuming. Are you sure you want to do this?"), MessageKind::Warning))
        return;
    const database::HookScope running(hooks_.running);
    outcome_.databaseChanged = true;
    outcome_.sortResetNeeded = true;
    if (!database_.maintenance().deleteIndexes())
        return;
    if (!database_.maintenance().untidied().isEmpty())
        prompt_.inform(QStringLiteral("Indexes Deleted."), MessageKind::Information, database_.maintenance().untidied());
    log(QStringLiteral("Indexes Deleted."));
}

void DatabaseMaintenance::deleteAllRecords()
{
    if (!confirmedAndAllowed(QStringLiteral("If you want to Delete All Records please")))
        return;
    const database::HookScope running(hooks_.running);
    outcome_.databaseChanged = true;
    const std::optional<quint32> deleted = database_.maintenance().empty();
    if (!deleted)
        return;
    prompt_.inform(QStringLiteral("All Records Deleted."), MessageKind::Information, database_.maintenance().untidied());
    log(QStringLiteral("All Records Deleted - ") + records(int(*deleted)));
}

void DatabaseMaintenance::deleteSelectedRecords()
{
    const database::FilterState state = database_.view().filterState();
    if (state != database::FilterState::Normal && state != database::FilterState::Reversed) {
        prompt_.inform(QStringLiteral("You have to set a Normal or Reversed Filter first!"), MessageKind::Warning);
        return;
    }
    if (!confirmedAndAllowed(QStringLiteral("If you want to Delete All Displayed Records please")))
        return;
    const database::HookScope running(hooks_.running);
    outcome_.databaseChanged = true;
    const database::RangeDeletion result = database_.maintenance().deleteRangeRecords();
    if (result.notDeleted == 0 && result.reason.isEmpty())
        prompt_.inform(QStringLiteral("All Displayed Records Deleted."), MessageKind::Information);
    else
        prompt_.inform(QString::number(result.notDeleted) + QStringLiteral(" records could not be Deleted!"), MessageKind::Warning,
                       result.reason);
    log(QStringLiteral("Selected Records Deleted - ") + records(result.deleted));
}

void DatabaseMaintenance::repair()
{
    if (!confirmedAndAllowed(QStringLiteral("If you want to Repair the Data File please")))
        return;
    const database::HookScope running(hooks_.running);
    outcome_.databaseChanged = true;
    outcome_.sortResetNeeded = true;
    database::CopyResult result;
    withProgress(QStringLiteral("Data Repair Progress"), [&] { result = database_.copies().repair(); });
    if (result.refused)
        return;
    if (result.ok) {
        prompt_.inform(QStringLiteral("Data File Repaired Successfully. The original file is saved as temp$$$.dbf"), MessageKind::Information,
                       database_.copies().untidied());
        log(QStringLiteral("Database Repaired."));
    } else if (result.damaged == 0) {
        prompt_.inform(QStringLiteral("Data File Repair Failed! Check if you have enough free disk space."), MessageKind::Warning, result.reason);
    } else {
        prompt_.inform(QString::number(result.damaged) + QStringLiteral(" records could not be Recovered!"), MessageKind::Warning,
                       database_.copies().untidied());
    }
}

void DatabaseMaintenance::backup()
{
    if (!confirmedAndAllowed(QStringLiteral("If you want to Backup the Data File please")))
        return;
    const database::HookScope running(hooks_.running);
    database::CopyResult result;
    withProgress(QStringLiteral("Backup Progress"), [&] { result = database_.copies().backup(); });
    const Buttons okAndHelp = Button::Ok | Button::Help;
    if (result.ok) {
        prompt_.ask(QStringLiteral("Database Backed Up Successfully.\rIMPORTANT: You should now copy all files from BACKUP directory to a "
                                   "diskette or backup media. You may have to use some compression or backup software."),
                    MessageKind::Information, okAndHelp, help::Maintenance, database_.copies().untidied());
        call(hooks_.recordBackup);
        log(QStringLiteral("Database Backed Up - ") + records(result.nextNumber - 1));
    } else if (result.damaged == 0) {
        prompt_.ask(QStringLiteral("Backup Failed! Check if you have enough free disk space."), MessageKind::Warning, okAndHelp, help::Maintenance,
                    result.reason);
    } else {
        prompt_.ask(QString::number(result.damaged) + QStringLiteral(" records could not be Backed Up!"), MessageKind::Warning, okAndHelp,
                    help::Maintenance);
    }
}

void DatabaseMaintenance::restore()
{
    if (!confirmedAndAllowed(QStringLiteral("If you want to Restore data from the Backup file please")))
        return;
    const bool lists = prompt_.confirm(QStringLiteral("Do you also want to Restore Lists?\r(Recommended Answer - YES)"));
    const database::HookScope running(hooks_.running);
    outcome_.databaseChanged = true;
    outcome_.sortResetNeeded = true;
    database::CopyResult result;
    withProgress(QStringLiteral("Restore Progress"), [&] { result = database_.copies().restore(lists); });
    if (result.refused)
        return;
    if (result.ok) {
        prompt_.inform(QStringLiteral("Data File Restored Successfully. Original File Renamed To: temp$$$.dbf"), MessageKind::Information,
                       database_.copies().untidied());
        log(QStringLiteral("Database Restored from backup - ") + records(result.nextNumber - 1));
    } else if (result.damaged > 0) {
        prompt_.inform(QString::number(result.damaged) + QStringLiteral(" records could not be Restored!"), MessageKind::Warning,
                       database_.copies().untidied());
    } else if (result.failed == database::CopyStep::Missing) {
        prompt_.inform(QStringLiteral("Backup Data File not found!"), MessageKind::Warning);
    } else {
        prompt_.inform(restoreFailure(result.failed), MessageKind::Warning, result.reason);
    }
}

} // namespace numora::maintenance
