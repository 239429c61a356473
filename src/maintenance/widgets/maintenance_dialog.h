#pragma once
// The "Database Maintenance" window: one button per operation of DatabaseMaintenance,
// each with its hint, "&Close" and Help. Opened from the maintenance reminder, it marks
// the operations the reminder asks for with ">>". While an operation runs the hourglass
// shows and "&Close" is disabled; both come back however the operation ends.

#include "maintenance/database_maintenance.h"
#include "platform/busy_cursor.h"

#include <QDialog>
#include <QMap>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace numora {
class Progress;
}

namespace numora::maintenance {

// What the window works with; all must outlive it.
struct MaintenanceSide {
    database::DatabaseManager &database;
    database::ActivityLog &log;
    Prompt &prompt;
    Progress &progress; // the Progress window, when it is one, is shown for long passes
    Maintainer who;
};

class MaintenanceDialog : public QDialog {
    Q_OBJECT
public:
    // `hooks` brings the security check, the reminder's dates, Edit Lists and the log
    // window; the confirmation, the busy state and the progress are the window's own
    // unless a test sets them.
    MaintenanceDialog(const MaintenanceSide &side, MaintenanceHooks hooks, bool fromReminder,
                      QWidget *parent = nullptr);
    ~MaintenanceDialog() override;

    QPushButton *button(Operation operation) const { return buttons_.value(operation); }
    QPushButton *closeButton() const { return close_; }
    // Whether the ">>" marker stands beside the operation's button.
    bool markerShown(Operation operation) const;
    const MaintenanceOutcome &outcome() const { return maintenance_->outcome(); }

private:
    void setRunning(bool running);

    std::unique_ptr<DatabaseMaintenance> maintenance_;
    QMap<Operation, QPushButton *> buttons_;
    QMap<Operation, QLabel *> markers_;
    QPushButton *close_;
    std::optional<platform::BusyCursor> busy_;
};

} // namespace numora::maintenance
