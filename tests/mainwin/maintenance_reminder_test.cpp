// The maintenance reminder over real remind.dat files: when it is due, what it moves, what
// the user's answer keeps for the run, and a database's first use from start to end.

#include "mainwin/maintenance_reminder.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace numora::mainwin {
namespace {

using settings::dayNumber;
using settings::MaintenanceDates;

const QDateTime kMarch14At11(QDate(2026, 3, 14), QTime(11, 0));

TEST(MaintenanceReminderTest, ADatabaseUsedForTheFirstTimeIsRemindedOnceThenTwoWeeksLater)
{
    test::TempFolder folder;
    const QDateTime firstClose = kMarch14At11;
    {
        MaintenanceReminder run;
        run.load(folder.path());
        EXPECT_TRUE(run.isDue(firstClose, true));
        EXPECT_FALSE(run.isDue(firstClose.addSecs(60), true)) << "shown once per run and week";
        ASSERT_TRUE(run.saveAtProgramEnd(folder.path(), firstClose.addSecs(120)));
    }
    MaintenanceReminder next;
    next.load(folder.path());
    EXPECT_EQ(next.dates().lastBackup, dayNumber(firstClose.addSecs(120)));
    EXPECT_EQ(next.dates().lastMaintenance, dayNumber(firstClose.addSecs(120)));
    EXPECT_FALSE(next.isDue(firstClose.addDays(13), true));
    EXPECT_TRUE(next.isDue(firstClose.addDays(14), true));
}

// A backup or a reindex or pack is written to remind.dat when it is noted, with its
// reminder date; the program's end is not waited for.
TEST(MaintenanceReminderTest, ANotedDateIsWrittenAtOnce)
{
    test::TempFolder folder;
    MaintenanceReminder run;
    run.load(folder.path());
    ASSERT_TRUE(run.noteBackup(folder.path(), kMarch14At11));
    EXPECT_EQ(settings::readMaintenanceDates(folder.path()),
              (MaintenanceDates{dayNumber(kMarch14At11), dayNumber(kMarch14At11), 0, 0}));
    ASSERT_TRUE(run.noteMaintenance(folder.path(), kMarch14At11.addDays(1)));
    EXPECT_EQ(settings::readMaintenanceDates(folder.path()),
              (MaintenanceDates{dayNumber(kMarch14At11), dayNumber(kMarch14At11), dayNumber(kMarch14At11.addDays(1)),
                                dayNumber(kMarch14At11.addDays(1))}));
    EXPECT_FALSE(run.noteBackup(folder.file("unplugged"), kMarch14At11)) << "a folder that is gone";
}

TEST(MaintenanceReminderTest, DaysAreCountedWholeAfterRoundingEachDate)
{
    struct Case {
        const char *what;
        QDateTime backup;
        QDateTime check;
        bool due;
    };
    const QDateTime at11 = kMarch14At11;
    const QDateTime at13 = QDateTime(at11.date(), QTime(13, 0));
    const Case cases[] = {
        // 11:00 rounds down and 13:00 up: 13 days and 2 hours are 14 whole days.
        {"11:00 to 13:00 thirteen days later", at11, at13.addDays(13), true},
        {"11:00 to 11:00 thirteen days later", at11, at11.addDays(13), false},
        {"13:00 to 11:00 fourteen days later", at13, at11.addDays(14), false},
        {"13:00 to 13:00 fourteen days later", at13, at13.addDays(14), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const MaintenanceDates dates{dayNumber(c.backup), 0, dayNumber(c.check), dayNumber(c.check)};
        EXPECT_EQ(checkReminders(dates, dayNumber(c.check), true).due, c.due);
    }
}

TEST(MaintenanceReminderTest, EachTaskIsRemindedOnItsOwnAtMostOnceAWeek)
{
    const double today = dayNumber(kMarch14At11);
    struct Case {
        const char *what;
        MaintenanceDates dates;
        bool due;
        MaintenanceDates after;
    };
    const Case cases[] = {
        {"both done lately", {today - 13, 0, today - 1, 0}, false, {today - 13, 0, today - 1, 0}},
        {"backup old, reminded six days ago", {today - 30, today - 6, today, 0}, false,
         {today - 30, today - 6, today, 0}},
        {"backup old, reminded seven days ago", {today - 30, today - 7, today, 0}, true,
         {today - 30, today, today, 0}},
        {"only the reindex or pack old", {today, 0, today - 20, today - 9}, true,
         {today, 0, today - 20, today}},
        {"both never done", {}, true, {0, today, 0, today}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ReminderCheck check = checkReminders(c.dates, today, true);
        EXPECT_EQ(check.due, c.due);
        EXPECT_EQ(check.dates, c.after);
    }
}

TEST(MaintenanceReminderTest, NothingIsDueOrMovedWhileTheOptionIsOff)
{
    const ReminderCheck check = checkReminders({}, dayNumber(kMarch14At11), false);
    EXPECT_FALSE(check.due);
    EXPECT_EQ(check.dates, MaintenanceDates{});
}

TEST(MaintenanceReminderTest, TheAnswerSetsTheOptionAndTheRunKeepsTheWayToMaintenance)
{
    MaintenanceReminder run;
    run.dates().recordBackup(kMarch14At11);
    run.dates().recordMaintenance(kMarch14At11);
    bool option = true;
    run.answer(ReminderAnswer::GoToMaintenance, false, option);
    EXPECT_TRUE(option);
    EXPECT_TRUE(run.goesToMaintenance());
    // Later closes find nothing due but still go to maintenance.
    EXPECT_FALSE(run.isDue(kMarch14At11, true));
    EXPECT_TRUE(run.goesToMaintenance());

    run.answer(ReminderAnswer::Close, true, option);
    EXPECT_FALSE(option);
    EXPECT_FALSE(run.goesToMaintenance());
}

TEST(MaintenanceReminderTest, HostileDatesCountAsNeverDone)
{
    test::TempFolder folder;
    QByteArray bytes(32, '\xff'); // four NaNs
    QFile file(folder.file("remind.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    MaintenanceReminder run;
    run.load(folder.path());
    EXPECT_TRUE(run.isDue(kMarch14At11, true));
    ASSERT_TRUE(run.saveAtProgramEnd(folder.path(), kMarch14At11));
    MaintenanceReminder next;
    next.load(folder.path());
    EXPECT_FALSE(next.isDue(kMarch14At11.addDays(13), true));
}

} // namespace
} // namespace numora::mainwin
