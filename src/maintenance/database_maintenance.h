#pragma once
// What the "Database Maintenance" window does: rebuild or drop the record table's sort
// tags, pack it, delete all or the filter's records, repair it, back it up and restore
// it, edit the lookup lists and show the activity log. Each operation asks its
// confirmations, runs the database manager's step, tells the user the outcome and leaves
// an entry in the activity log; a message, a log entry and a reminder date follow only
// from success. The window hands back what the main window must renew afterwards.
//
// The window supplies what needs a widget or lives above this layer through the hooks.
//
// On the public database folder only the supervisor maintains: every other account,
// whatever its access, could otherwise empty or replace the collection all users share.
// The rule is asked again by every operation when it runs, and after its security check,
// since an accepted check may have changed who is working.

#include "core/prompt.h"
#include "settings/login_state.h"

#include <QString>

#include <functional>
#include <optional>

namespace numora::database {
class ActivityLog;
class DatabaseManager;
class TableMaintenance;
} // namespace numora::database

namespace numora::maintenance {

enum class Operation {
    Reindex,
    DeleteIndexes,
    Pack,
    DeleteAllRecords,
    DeleteSelectedRecords,
    Repair,
    Backup,
    Restore,
    EditLists,
    DisplayLog,
};

struct MaintenanceHooks {
    // The type-"YES" confirmation: what the box holds on OK, nothing on Cancel.
    std::function<std::optional<QString>(const QString &operationLine, const QString &warningLine)> strongConfirm;
    // The password asked before a destructive operation; unset: nothing to ask.
    std::function<bool()> securityCheck;
    // The reminder's dates: a backup, a reindex or pack done now.
    std::function<void()> recordBackup;
    std::function<void()> recordMaintenance;
    std::function<void()> editLists;
    std::function<void()> showLog;
    // The hourglass on and "&Close" off while an operation runs (true), back after it.
    std::function<void(bool running)> running;
    // Runs a record-copying pass with the Progress window up under this caption.
    std::function<void(const QString &caption, const std::function<void()> &pass)> withProgress;
};

// Who is maintaining, and which database folder is open; both live for the whole run.
struct Maintainer {
    const settings::LoginState &login;
    const settings::Folders &folders;
};

// Whether `who` may maintain the open database; tells the user why not.
[[nodiscard]] bool mayMaintain(const Maintainer &who, Prompt &prompt);

// What the main window renews once the window closes.
struct MaintenanceOutcome {
    bool databaseChanged = false;
    bool sortResetNeeded = false;
    bool listsChanged = false;
};

class DatabaseMaintenance {
public:
    // All must outlive this. The database's name is read now, as the log entries name it.
    DatabaseMaintenance(database::DatabaseManager &database, database::ActivityLog &log, Prompt &prompt,
                        Maintainer who, MaintenanceHooks hooks);

    void run(Operation operation);
    const MaintenanceOutcome &outcome() const { return outcome_; }

private:
    void rebuild(const QString &question, bool (database::TableMaintenance::*step)(), const QString &logLine);
    void deleteIndexes();
    void deleteAllRecords();
    void deleteSelectedRecords();
    void repair();
    void backup();
    void restore();
    // The strong confirmation with the operation's line and the warning, then the
    // security check and the rule again; false when any of them says no.
    bool confirmedAndAllowed(const QString &operationLine);
    void withProgress(const QString &caption, const std::function<void()> &pass);
    void log(const QString &description);
    static void call(const std::function<void()> &hook);

    database::DatabaseManager &database_;
    database::ActivityLog &log_;
    Prompt &prompt_;
    Maintainer who_;
    MaintenanceHooks hooks_;
    QString databaseName_;
    MaintenanceOutcome outcome_;
};

} // namespace numora::maintenance
