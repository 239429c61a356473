#pragma once
// The "Reminder" window the main window shows on closing when backing up, reindexing or
// packing is due (MaintenanceReminder decides when). "&GoTo Maintenance" leads to the
// Database Maintenance window, "&Close" goes on closing; either way "Do Not Display"
// switches the reminder off. Closing the window otherwise (its close box, Escape) counts
// as "&Close": the user has not asked for maintenance.

#include "mainwin/maintenance_reminder.h"

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace numora::mainwin {

class ReminderWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReminderWindow(QWidget *parent = nullptr);

    // How the window was left; Close until a button chose otherwise.
    ReminderAnswer answer() const { return answer_; }
    bool doNotDisplay() const;

    QPlainTextEdit *text() const { return text_; }
    QPushButton *goToMaintenanceButton() const { return goTo_; }
    QPushButton *closeButton() const { return close_; }
    QCheckBox *doNotDisplayBox() const { return doNotDisplay_; }

private:
    QPlainTextEdit *text_;
    QPushButton *goTo_;
    QPushButton *close_;
    QCheckBox *doNotDisplay_;
    ReminderAnswer answer_ = ReminderAnswer::Close;
};

// Shows the window modally over `parent` and hands the answer to `reminder`, which sets
// `reminderOption` from it.
void askAboutMaintenance(QWidget *parent, MaintenanceReminder &reminder, bool &reminderOption);

} // namespace numora::mainwin
