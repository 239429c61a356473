#include "settings/maintenance_dates.h"

#include "core/value_stream.h"

#include <QDir>
#include <QtEndian>

#include <array>
#include <cmath>

namespace numora::settings {

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr double kMillisecondsPerDay = 24.0 * 60 * 60 * 1000;

// Day numbers of 1 January of the year 1 and 31 December 9999: what a date can be.
const double kEarliestDay = static_cast<double>(kDayZero.daysTo(QDate(1, 1, 1)));
const double kLatestDay = static_cast<double>(kDayZero.daysTo(QDate(9999, 12, 31))) + 1;

// The fields in file order; one list so reading and writing cannot disagree.
std::array<double MaintenanceDates::*, 4> fieldsInFileOrder()
{
    return {&MaintenanceDates::lastBackup, &MaintenanceDates::lastBackupReminder,
            &MaintenanceDates::lastMaintenance, &MaintenanceDates::lastMaintenanceReminder};
}

QString datesPath(const QString &settingsFolder)
{
    return QDir(settingsFolder).filePath(QString::fromLatin1(kMaintenanceDatesFile));
}

} // namespace

double dayNumber(const QDateTime &localTime)
{
    const QDateTime local = localTime.toLocalTime();
    return static_cast<double>(kDayZero.daysTo(local.date()))
           + local.time().msecsSinceStartOfDay() / kMillisecondsPerDay;
}

bool isDayNumber(double value)
{
    return std::isfinite(value) && value >= kEarliestDay && value <= kLatestDay;
}

qint64 wholeDay(double dayNumber)
{
    return isDayNumber(dayNumber) ? std::llround(dayNumber) : 0;
}

void MaintenanceDates::recordBackup(const QDateTime &now)
{
    lastBackup = lastBackupReminder = dayNumber(now);
}

void MaintenanceDates::recordMaintenance(const QDateTime &now)
{
    lastMaintenance = lastMaintenanceReminder = dayNumber(now);
}

void MaintenanceDates::startCountingFrom(const QDateTime &now)
{
    if (lastBackup == 0)
        lastBackup = dayNumber(now);
    if (lastMaintenance == 0)
        lastMaintenance = dayNumber(now);
}

QByteArray encodeMaintenanceDates(const MaintenanceDates &dates)
{
    QByteArray bytes(kMaintenanceDatesSize, '\0');
    char *out = bytes.data();
    for (double MaintenanceDates::*field : fieldsInFileOrder()) {
        qToLittleEndian<double>(dates.*field, out);
        out += sizeof(double);
    }
    return bytes;
}

MaintenanceDates decodeMaintenanceDates(const QByteArray &bytes)
{
    MaintenanceDates dates;
    qsizetype offset = 0;
    for (double MaintenanceDates::*field : fieldsInFileOrder()) {
        if (offset + qsizetype(sizeof(double)) > bytes.size())
            break;
        const double value = qFromLittleEndian<double>(bytes.constData() + offset);
        dates.*field = isDayNumber(value) ? value : 0;
        offset += sizeof(double);
    }
    return dates;
}

MaintenanceDates readMaintenanceDates(const QString &settingsFolder)
{
    const std::optional<QByteArray> bytes = readSettingsFile(datesPath(settingsFolder));
    return bytes ? decodeMaintenanceDates(*bytes) : MaintenanceDates{};
}

bool writeMaintenanceDates(const QString &settingsFolder, const MaintenanceDates &dates)
{
    return writeSettingsFile(datesPath(settingsFolder), encodeMaintenanceDates(dates));
}

} // namespace numora::settings
