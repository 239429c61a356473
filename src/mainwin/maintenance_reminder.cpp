#include "mainwin/maintenance_reminder.h"

namespace numora::mainwin {

namespace {

// Whether a task last done on `done` and last reminded on `reminded` is to be reminded on
// `today` (all whole days).
bool reminderDue(qint64 today, double done, double reminded)
{
    return today - settings::wholeDay(done) >= kDaysBeforeReminder
           && today - settings::wholeDay(reminded) >= kDaysBetweenReminders;
}

} // namespace

ReminderCheck checkReminders(const settings::MaintenanceDates &dates, double now,
                             bool reminderOption)
{
    ReminderCheck check{false, dates};
    if (!reminderOption)
        return check;
    const qint64 today = settings::wholeDay(now);
    if (reminderDue(today, dates.lastBackup, dates.lastBackupReminder)) {
        check.dates.lastBackupReminder = now;
        check.due = true;
    }
    if (reminderDue(today, dates.lastMaintenance, dates.lastMaintenanceReminder)) {
        check.dates.lastMaintenanceReminder = now;
        check.due = true;
    }
    return check;
}

void MaintenanceReminder::load(const QString &settingsFolder)
{
    dates_ = settings::readMaintenanceDates(settingsFolder);
}

bool MaintenanceReminder::noteBackup(const QString &settingsFolder, const QDateTime &now)
{
    dates_.recordBackup(now);
    return settings::writeMaintenanceDates(settingsFolder, dates_);
}

bool MaintenanceReminder::noteMaintenance(const QString &settingsFolder, const QDateTime &now)
{
    dates_.recordMaintenance(now);
    return settings::writeMaintenanceDates(settingsFolder, dates_);
}

bool MaintenanceReminder::saveAtProgramEnd(const QString &settingsFolder, const QDateTime &now)
{
    dates_.startCountingFrom(now);
    return settings::writeMaintenanceDates(settingsFolder, dates_);
}

bool MaintenanceReminder::isDue(const QDateTime &now, bool reminderOption)
{
    const ReminderCheck check = checkReminders(dates_, settings::dayNumber(now), reminderOption);
    dates_ = check.dates;
    return check.due;
}

void MaintenanceReminder::answer(ReminderAnswer answer, bool doNotDisplay, bool &reminderOption)
{
    reminderOption = !doNotDisplay;
    goToMaintenance_ = answer == ReminderAnswer::GoToMaintenance;
}

} // namespace numora::mainwin
