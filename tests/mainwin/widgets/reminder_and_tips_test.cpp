// The Reminder window as the main window's close shows it, and the Tips window, offscreen
// over real folders: what the user sees, which buttons work, and which options and run
// state their answers leave behind.

#include "mainwin/widgets/main_window.h"
#include "mainwin/widgets/reminder_window.h"
#include "mainwin/widgets/tips_window.h"
#include "core/progress.h"
#include "support/catalogue_folders.h"
#include "support/file_bytes.h"
#include "support/scripted_prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace numora::mainwin {
namespace {

// The message the Tips window reports each time it fails to read the hints file; the last two Tips
// tests count it.
const QString kCannotOpen = QStringLiteral("Cannot open the Hints file.");

// What the user does in the next modal window of type `Window`, once it is up.
template <typename Window>
void whenShown(std::function<void(Window &)> act)
{
    // A zero-delay timer fires only once the event loop runs, which is inside the modal window's
    // own loop, so call this before the action that opens the window; if no modal window of that
    // type is active then, the assertion fails and `act` is skipped.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        act(*window);
    });
}

// Builds a started main window over a real catalogue collection with the maintenance reminder
// attached, and counts how often the close path asks for maintenance instead of opening it.
class ReminderOnCloseTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so `collection` exists before `startedSettings`
    // writes into it, and `settings`, `prompt` and `progress` exist before the window takes them;
    // `reminder` is declared after the window and so is attached only in the body.
    ReminderOnCloseTest() : settings(startedSettings(collection)), window(settings, prompt, progress)
    {
        window.start();
        window.setMaintenanceReminder(&reminder);
        window.closeHooks.openMaintenance = [this] { ++maintenanceOpened; };
        // An empty hook gives the close path nothing to do on an owner window, so one test can
        // request close several times.
        window.closeHooks.closeOwnerWindow = [] {};
    }

    static settings::RunSettings startedSettings(const test::CatalogueFolders &collection)
    {
        // The descriptions go to disk before the settings take the folders, so they are already
        // there when the window starts over those folders.
        collection.writeDescriptions({"Aureus"});
        settings::RunSettings settings;
        settings.folders = collection.folders();
        return settings;
    }

    // Closes the main window, answering the Reminder window with `act` if it shows.
    void closeAnswering(std::function<void(ReminderWindow &)> act)
    {
        // Cleared first so that a close which shows no Reminder window leaves it false.
        reminderShown = false;
        QTimer::singleShot(0, [this, act = std::move(act)] {
            if (auto *shown = qobject_cast<ReminderWindow *>(QApplication::activeModalWidget())) {
                reminderShown = true;
                act(*shown);
            }
        });
        window.requestClose();
        // If no modal window opened, the timer has not fired yet; running the events here fires it
        // now, finding no Reminder window, so it cannot answer the window of a later close.
        QApplication::processEvents();
    }

    static void press(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    test::CatalogueFolders collection;
    settings::RunSettings settings;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    TForm3 window;
    MaintenanceReminder reminder;
    int maintenanceOpened = 0;
    bool reminderShown = false;
};

// The first close of a run shows the Reminder window with these texts and the second does not; the
// state saved at program end makes a later run due again 14 days after that end, not 13.
TEST_F(ReminderOnCloseTest, AFirstUseShowsTheReminderOnceAndRemindsAgainTwoWeeksAfterTheEnd)
{
    closeAnswering([](ReminderWindow &shown) {
        EXPECT_EQ(shown.windowTitle(), "Reminder");
        EXPECT_EQ(shown.text()->toPlainText(),
                  "Protect your Data!\n\nWe recommend that you BACKUP, REINDEX \nand PACK your "
                  "database at least twice a month \nand every time you enter new data.\n\nIf you "
                  "want to do it now, just click on GoTo \nMaintenance button.");
        EXPECT_TRUE(shown.text()->isReadOnly());
        EXPECT_EQ(shown.goToMaintenanceButton()->text(), "&GoTo Maintenance");
        EXPECT_EQ(shown.goToMaintenanceButton()->toolTip(), "Backup or Pack your database Now");
        EXPECT_EQ(shown.closeButton()->toolTip(), "Close Reminder Window");
        EXPECT_EQ(shown.doNotDisplayBox()->text(), "Do Not Display");
        EXPECT_FALSE(shown.doNotDisplayBox()->isChecked());
        press(shown.closeButton());
    });
    EXPECT_TRUE(reminderShown);
    EXPECT_EQ(maintenanceOpened, 0);
    // The fixture's reminder was already shown this run, so this close stays quiet.
    closeAnswering([](ReminderWindow &shown) { press(shown.closeButton()); });
    EXPECT_FALSE(reminderShown) << "shown once";

    const QDateTime end = QDateTime::currentDateTime();
    ASSERT_TRUE(reminder.saveAtProgramEnd(settings.folders.settingsFolder, end));
    // A new reminder loaded from the settings folder stands for the next run.
    MaintenanceReminder nextRun;
    nextRun.load(settings.folders.settingsFolder);
    EXPECT_FALSE(nextRun.isDue(end.addDays(13), true));
    EXPECT_TRUE(nextRun.isDue(end.addDays(14), true));
}

// After GoTo Maintenance, each later close opens maintenance again, so the count climbs 1, 2, 3;
// the second close must not show the window, and the option stays on.
TEST_F(ReminderOnCloseTest, GoingToMaintenanceOpensItAtEveryLaterCloseOfTheRun)
{
    closeAnswering([](ReminderWindow &shown) { press(shown.goToMaintenanceButton()); });
    EXPECT_EQ(maintenanceOpened, 1);
    // This answer fails the test if the window shows; the close still opens maintenance a second
    // time.
    closeAnswering([](ReminderWindow &) { ADD_FAILURE() << "not due again"; });
    closeAnswering([](ReminderWindow &) {});
    EXPECT_EQ(maintenanceOpened, 3);
    EXPECT_TRUE(settings.databaseOptions.displayReminders);

    // Switched off, the reminder neither shows nor leads to maintenance any more.
    settings.databaseOptions.displayReminders = false;
    closeAnswering([](ReminderWindow &) {});
    // Still 3: the option is read again at each close.
    EXPECT_EQ(maintenanceOpened, 3);
}

// Every way of leaving the window sets displayReminders to the opposite of the Do Not Display box,
// and only GoTo Maintenance opens maintenance and marks the reminder as going there.
TEST_F(ReminderOnCloseTest, EveryWayOutSetsTheOptionFromDoNotDisplay)
{
    struct Case {
        const char *what;
        bool tick;
        std::function<void(ReminderWindow &)> leave;
        bool opensMaintenance;
    };
    const Case cases[] = {
        {"GoTo, ticked", true, [](ReminderWindow &w) { press(w.goToMaintenanceButton()); }, true},
        {"Close, ticked", true, [](ReminderWindow &w) { press(w.closeButton()); }, false},
        {"Close, unticked", false, [](ReminderWindow &w) { press(w.closeButton()); }, false},
        {"Escape, ticked", true, [](ReminderWindow &w) { QTest::keyClick(&w, Qt::Key_Escape); }, false},
        {"close box, unticked", false, [](ReminderWindow &w) { w.close(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh reminder per case, because the fixture's reminder shows only once per run.
        MaintenanceReminder fresh;
        window.setMaintenanceReminder(&fresh);
        // A ticked earlier case switched the option off, which would keep the window from showing,
        // so it is set back on before each close.
        settings.databaseOptions.displayReminders = true;
        maintenanceOpened = 0;
        closeAnswering([&c](ReminderWindow &shown) {
            shown.doNotDisplayBox()->setChecked(c.tick);
            c.leave(shown);
        });
        EXPECT_TRUE(reminderShown);
        EXPECT_EQ(settings.databaseOptions.displayReminders, !c.tick);
        EXPECT_EQ(maintenanceOpened, c.opensMaintenance ? 1 : 0);
        EXPECT_EQ(fresh.goesToMaintenance(), c.opensMaintenance);
    }
    // Each `fresh` is destroyed at the end of its iteration, so the window is pointed back at the
    // fixture's reminder before the test ends.
    window.setMaintenanceReminder(&reminder);
}

// Help Tips opens the Tips window from the action even while the option is off; closing with the
// box unticked turns the option on, closing with it ticked turns it off.
TEST_F(ReminderOnCloseTest, HelpTipsOpensTheTipsAndClosingThemUntickedSwitchesThemOn)
{
    // A hints file holds the count on its first line and each tip under its bracketed number.
    test::writeFileBytes(QDir(collection.programFolder()).filePath("hints.txt"), "1\n[1]\nOnly tip\n");
    settings.databaseOptions.displayTips = false;
    ASSERT_TRUE(window.action(Command::Tips)->isEnabled());
    // Scheduled before the trigger, since the trigger blocks in the Tips window's modal loop.
    whenShown<TipsWindow>([](TipsWindow &tips) {
        EXPECT_EQ(tips.text()->toPlainText(), "Only tip");
        tips.closeButton()->click();
    });
    window.action(Command::Tips)->trigger();
    EXPECT_TRUE(settings.databaseOptions.displayTips);

    whenShown<TipsWindow>([](TipsWindow &tips) {
        EXPECT_FALSE(tips.doNotDisplayBox()->isChecked()) << "unticked at every opening";
        tips.doNotDisplayBox()->setChecked(true);
        tips.closeButton()->click();
    });
    window.action(Command::Tips)->trigger();
    EXPECT_FALSE(settings.databaseOptions.displayTips);
}

// Builds Tips windows directly on a temporary hints file, with `displayTips` as the option the
// window sets when it closes.
class TipsWindowTest : public ::testing::Test {
protected:
    void writeHints(const QByteArray &text) { test::writeFileBytes(folder.file("hints.txt"), text); }

    // The picker ignores its argument and always returns `first`, so each test fixes the tip shown
    // at opening.
    std::unique_ptr<TipsWindow> open(int first)
    {
        return std::make_unique<TipsWindow>(folder.file("hints.txt"), prompt, displayTips,
                                            [first](int) { return first; });
    }

    test::TempFolder folder;
    test::ScriptedPrompt prompt;
    bool displayTips = true;
};

// With tip 2 of 2 shown, Next is disabled and Previous enabled; after Previous shows tip 1 the
// states swap. The caret returns to the start for each tip, and the tip's last newline is not
// shown.
TEST_F(TipsWindowTest, ShowsThePickedTipInArialOnAquaWithTheCaretAtTheStart)
{
    writeHints("2\n[1]\nFirst\n[2]\nSecond tip,\nover two lines\n");
    const auto tips = open(2);
    EXPECT_EQ(tips->windowTitle(), "Tips");
    EXPECT_EQ(tips->text()->toPlainText(), "Second tip,\nover two lines");
    EXPECT_TRUE(tips->text()->isReadOnly());
    EXPECT_EQ(tips->text()->font().family(), "Arial");
    EXPECT_EQ(tips->text()->palette().color(QPalette::Base), QColor(0, 255, 255));
    EXPECT_EQ(tips->text()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(tips->text()->textCursor().position(), 0);
    EXPECT_EQ(tips->previousButton()->text(), "<< &Previous");
    EXPECT_EQ(tips->previousButton()->toolTip(), "Display Previous Tip");
    EXPECT_EQ(tips->nextButton()->text(), "&Next >>");
    EXPECT_EQ(tips->nextButton()->toolTip(), "Display Next Tip");
    EXPECT_EQ(tips->doNotDisplayBox()->text(), "&Do Not Display Tips");
    EXPECT_EQ(tips->doNotDisplayBox()->toolTip(), "Do Not Display Tips Window On Startup");
    EXPECT_TRUE(tips->previousButton()->isEnabled());
    EXPECT_FALSE(tips->nextButton()->isEnabled());

    tips->previousButton()->click();
    EXPECT_EQ(tips->text()->toPlainText(), "First");
    EXPECT_EQ(tips->text()->textCursor().position(), 0);
    EXPECT_FALSE(tips->previousButton()->isEnabled());
    EXPECT_TRUE(tips->nextButton()->isEnabled());
}

// A count of 0 leaves the text empty and both buttons disabled, and raises no message.
TEST_F(TipsWindowTest, NoTipsOpenOnAnEmptyTextWithBothButtonsDisabled)
{
    writeHints("0\n");
    const auto tips = open(1);
    EXPECT_EQ(tips->text()->toPlainText(), "");
    EXPECT_FALSE(tips->previousButton()->isEnabled());
    EXPECT_FALSE(tips->nextButton()->isEnabled());
    EXPECT_TRUE(prompt.shown.empty());
}

// The file is read again at each change: once it is gone, Next reports it a second time and the
// text stays on tip 2.
TEST_F(TipsWindowTest, AHintsFileThatCannotBeOpenedIsReportedAtOpeningAndAtEveryChange)
{
    // With no hints file yet, constructing the window alone gives the first message.
    const auto missing = open(1);
    EXPECT_EQ(prompt.texts(), QStringList{kCannotOpen});

    writeHints("3\n[1]\nOne\n[2]\nTwo\n[3]\nThree\n");
    const auto tips = open(2);
    ASSERT_TRUE(QFile::remove(folder.file("hints.txt")));
    tips->nextButton()->click();
    EXPECT_EQ(prompt.texts(), QStringList({kCannotOpen, kCannotOpen}));
    EXPECT_EQ(tips->text()->toPlainText(), "Two");
}

TEST_F(TipsWindowTest, ClosingSetsTheOptionToTheOppositeOfTheBox)
{
    writeHints("1\n[1]\nOne\n");
    for (const bool tick : {true, false}) {
        const auto tips = open(1);
        tips->doNotDisplayBox()->setChecked(tick);
        tips->reject(); // the close box and Escape close the window this way
        EXPECT_EQ(displayTips, !tick);
    }
}

} // namespace
} // namespace numora::mainwin
