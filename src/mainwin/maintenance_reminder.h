#pragma once
// The maintenance reminder (the text's "Reminder"): when the main window closes it asks
// the user to back up, reindex and pack the database once either has not been done for
// two weeks, and not more than once a week for each. The user's answer may send every
// later close of the run to the Database Maintenance window.
//
// One MaintenanceReminder lives for the run (the program keeps it beside the main
// window): it holds the run's remind.dat dates, which the Database Maintenance window
// updates through noteBackup() and noteMaintenance(), and the go-to-maintenance choice,
// which lasts until the run ends.

#include "settings/maintenance_dates.h"

namespace numora::mainwin {

// Days a task may go undone before it is reminded, and days between two reminders of it.
inline constexpr qint64 kDaysBeforeReminder = 14;
inline constexpr qint64 kDaysBetweenReminders = 7;

struct ReminderCheck {
    bool due = false;
    // The dates with the reminder date of each due task moved to now.
    settings::MaintenanceDates dates;
};

// Whether the reminder is due at `now` (a day number). Every date is taken to its nearest
// whole day first, so a backup late one evening and a close early the next morning but
// one are two days apart. Nothing is due while the reminder option is off.
ReminderCheck checkReminders(const settings::MaintenanceDates &dates, double now,
                             bool reminderOption);

// How the Reminder window was left.
enum class ReminderAnswer { GoToMaintenance, Close };

class MaintenanceReminder {
public:
    settings::MaintenanceDates &dates() { return dates_; }
    const settings::MaintenanceDates &dates() const { return dates_; }

    void load(const QString &settingsFolder);
    // A backup, or a reindex or pack, that succeeded just now: its dates change and
    // remind.dat is written at once, so a run that ends in a crash keeps them. False when
    // it could not be written; the program's end tries again.
    [[nodiscard]] bool noteBackup(const QString &settingsFolder, const QDateTime &now);
    [[nodiscard]] bool noteMaintenance(const QString &settingsFolder, const QDateTime &now);
    // The program's end: a task never done counts from now, then remind.dat is written.
    // False when it could not be written.
    [[nodiscard]] bool saveAtProgramEnd(const QString &settingsFolder, const QDateTime &now);

    // The check of a close: true when the Reminder window is to be shown now.
    bool isDue(const QDateTime &now, bool reminderOption);
    // The user's answer. The option becomes the opposite of "Do Not Display"; going to
    // maintenance is remembered for the rest of the run, closing forgets it.
    void answer(ReminderAnswer answer, bool doNotDisplay, bool &reminderOption);
    // Whether this close (and, until the user answers otherwise, every later one) opens
    // the Database Maintenance window.
    bool goesToMaintenance() const { return goToMaintenance_; }

private:
    settings::MaintenanceDates dates_;
    bool goToMaintenance_ = false;
};

} // namespace numora::mainwin
