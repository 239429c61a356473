// remind.dat: its byte layout, what a missing, short or hostile file gives, and the day
// numbers the reminder's arithmetic works on.

#include "settings/maintenance_dates.h"

#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <QtEndian>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace numora::settings {
namespace {

// Builds the bytes remind.dat is expected to hold: each value as its 8 little-endian bytes,
// appended in the given order, so two values give 16 bytes.
QByteArray doubles(std::initializer_list<double> values)
{
    QByteArray bytes;
    for (const double value : values) {
        char raw[sizeof(double)];
        qToLittleEndian<double>(value, raw);
        bytes.append(raw, sizeof raw);
    }
    return bytes;
}

// A fixed local noon; the recording tests compare each field with dayNumber of this moment or of
// the same moment a day later.
const QDateTime kNoon(QDate(2026, 3, 14), QTime(12, 0));

TEST(MaintenanceDatesTest, DayNumbersCountLocalDaysSinceTheEndOf1899)
{
    // Day 0 is midnight of 30 December 1899, so 06:00 on 1 January 1900 is two whole days plus a
    // quarter, 2.25.
    EXPECT_EQ(dayNumber(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_EQ(dayNumber(QDateTime(QDate(1900, 1, 1), QTime(6, 0))), 2.25);
    // The whole days a collector sees on the calendar, whatever the zone's offset.
    EXPECT_EQ(wholeDay(dayNumber(QDateTime(QDate(2026, 3, 14), QTime(11, 0)))), 46095);
    EXPECT_EQ(wholeDay(dayNumber(QDateTime(QDate(2026, 3, 15), QTime(13, 0)))), 46097);
}

TEST(MaintenanceDatesTest, WritesTheFourDatesInFileOrderAndReadsThemBack)
{
    test::TempFolder folder;
    // The fractions .25, .5 and .75 are exact in binary, so the exact equality checks on the
    // written bytes and on the values read back hold.
    const MaintenanceDates dates{46000.25, 46001.5, 45990.75, 45995.0};
    ASSERT_TRUE(writeMaintenanceDates(folder.path(), dates));
    // The file is nothing but the four doubles in field order, 32 bytes with no header, so the
    // comparison covers the whole layout.
    EXPECT_EQ(test::fileBytes(folder.file("remind.dat")), doubles({46000.25, 46001.5, 45990.75, 45995.0}));
    EXPECT_EQ(readMaintenanceDates(folder.path()), dates);
}

TEST(MaintenanceDatesTest, AMissingOrShortFileLeavesTheUnreadDatesZero)
{
    test::TempFolder folder;
    // With no file every field reads as 0, the same as a default-built MaintenanceDates.
    EXPECT_EQ(readMaintenanceDates(folder.path()), MaintenanceDates{});

    // Two whole dates and half of the third.
    test::writeFileBytes(folder.file("remind.dat"), doubles({46000.5, 46001.5}) + QByteArray(4, '\x7f'));
    // After 16 whole bytes only 4 of the third double remain, too few to read, so the third and
    // fourth fields stay 0 and the partial bytes are not used.
    EXPECT_EQ(readMaintenanceDates(folder.path()), (MaintenanceDates{46000.5, 46001.5, 0, 0}));
}

TEST(MaintenanceDatesTest, AValueThatIsNoDateCountsAsNever)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // NaN, both infinities, huge magnitudes and 3000000.0 all give day 0; decoding judges each
    // field on its own, so the valid second and fourth values survive beside them.
    for (const double hostile : {nan, infinity, -infinity, 1e300, -1e300, 9.3e18, 3000000.0}) {
        SCOPED_TRACE(hostile);
        EXPECT_EQ(wholeDay(hostile), 0);
        EXPECT_EQ(decodeMaintenanceDates(doubles({hostile, 46001.5, hostile, 46003.5})),
                  (MaintenanceDates{0, 46001.5, 0, 46003.5}));
    }
}

TEST(MaintenanceDatesTest, RecordingATaskAlsoCountsAsItsLatestReminder)
{
    MaintenanceDates dates{1, 2, 3, 4};
    // recordBackup writes the same day number into the first two fields and leaves the third and
    // fourth as they were.
    dates.recordBackup(kNoon);
    EXPECT_EQ(dates, (MaintenanceDates{dayNumber(kNoon), dayNumber(kNoon), 3, 4}));
    // recordMaintenance does the same for the third and fourth fields, leaving the backup pair
    // from the previous call.
    dates.recordMaintenance(kNoon.addDays(1));
    const double tomorrow = dayNumber(kNoon.addDays(1));
    EXPECT_EQ(dates, (MaintenanceDates{dayNumber(kNoon), dayNumber(kNoon), tomorrow, tomorrow}));
}

TEST(MaintenanceDatesTest, OnlyATaskNeverDoneStartsCountingAtTheEnd)
{
    MaintenanceDates dates{0, 5, 46000.5, 0};
    // Only the first field, a zero task date, takes the day; the zero fourth field and the nonzero
    // third stay as they were.
    dates.startCountingFrom(kNoon);
    EXPECT_EQ(dates, (MaintenanceDates{dayNumber(kNoon), 5, 46000.5, 0}));
}

TEST(MaintenanceDatesTest, WritingIntoAMissingFolderFails)
{
    test::TempFolder folder;
    // The target folder does not exist, and the write reports failure rather than creating it.
    EXPECT_FALSE(writeMaintenanceDates(folder.file("missing"), MaintenanceDates{}));
}

} // namespace
} // namespace numora::settings
