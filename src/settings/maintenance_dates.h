#pragma once
// remind.dat of the settings folder: when the open database was last backed up and last
// reindexed or packed, and when the user was last reminded of each. The maintenance
// reminder reads the dates when the main window closes; the Database Maintenance window
// records its backups, reindexes and packs here; the program's end writes them back.
//
// The file is 32 bytes, four little-endian IEEE doubles, each a day number: days since
// 30 December 1899 in local time, the fraction being the time of day. In file order: last
// backup, last backup reminder, last reindex or pack, last reindex/pack reminder. A
// missing file leaves every date 0; a short one the dates it holds whole.

#include <QDateTime>
#include <QString>

namespace numora::settings {

inline constexpr char kMaintenanceDatesFile[] = "remind.dat";
inline constexpr int kMaintenanceDatesSize = 32;

// The local date and time as a day number.
double dayNumber(const QDateTime &localTime);

// Whether `value` is a date at all: finite and within the years 1 to 9999. A file may hold
// anything; what is no date counts as 0 (never), so the whole-day arithmetic on it stays
// defined.
bool isDayNumber(double value);

// The nearest whole day of a day number; 0 for what is no date.
qint64 wholeDay(double dayNumber);

struct MaintenanceDates {
    double lastBackup = 0;
    double lastBackupReminder = 0;
    double lastMaintenance = 0; // the last reindex or pack
    double lastMaintenanceReminder = 0;

    // A backup or a reindex or pack that succeeded just now: it also counts as the
    // latest reminder, so the next one comes two weeks from now.
    void recordBackup(const QDateTime &now);
    void recordMaintenance(const QDateTime &now);

    // A database never backed up (or never reindexed or packed) counts from its first
    // run, so it is reminded two weeks after that rather than at every close.
    void startCountingFrom(const QDateTime &now);

    bool operator==(const MaintenanceDates &) const = default;
};

QByteArray encodeMaintenanceDates(const MaintenanceDates &dates);
// As many dates as `bytes` holds whole; the others, and any that is no date, are 0.
MaintenanceDates decodeMaintenanceDates(const QByteArray &bytes);

// The dates of remind.dat in `settingsFolder`; all 0 when it cannot be read.
MaintenanceDates readMaintenanceDates(const QString &settingsFolder);
// Writes remind.dat whole or leaves the old file; false when it could not be written.
[[nodiscard]] bool writeMaintenanceDates(const QString &settingsFolder, const MaintenanceDates &dates);

} // namespace numora::settings
