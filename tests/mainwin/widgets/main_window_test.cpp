// The real main window, offscreen: its layout under resizes, splitter drags and display
// option changes, its commands and the keys it takes from the focused control.

#include "editors/widgets/currency_edit.h"
#include "mainwin/widgets/hot_button.h"
#include "mainwin/widgets/letter_tab_bar.h"
#include "search/widgets/filter_dialog.h"
#include "search/widgets/find_dialog.h"
#include "editors/widgets/multi_img_control.h"
#include "platform/help_key.h"
#include "mainwin/widgets/main_window.h"
#include "options/widgets/choice_group.h"
#include "options/widgets/options_window.h"
#include "maintenance/widgets/maintenance_dialog.h"
#include "database/sort_state.h"
#include "database/activity_log.h"
#include "reports/widgets/print_type_dialog.h"
#include "mainwin/widgets/record_row_button.h"
#include "options/widgets/color_grid.h"
#include "options/widgets/set_colors_dialog.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/maintenance_reminder.h"
#include "mainwin/pane_layout.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/record_speed_bar.h"
#include "search/widgets/sort_dialog.h"
#include "mainwin/widgets/speed_bar.h"
#include "core/help_topics.h"
#include "core/product_constants.h"
#include "mainwin/widgets/template_selector.h"
#include "mainwin/record_templates.h"
#include "core/progress.h"
#include "support/catalogue_folders.h"
#include "support/help_pages.h"
#include "support/modal_dialogs.h"
#include "support/scripted_prompt.h"
#include "database/database_manager.h"
#include "database/widgets/load_database_dialog.h"
#include "database/widgets/table_viewer.h"
#include "database/record_schema.h"
#include "settings/login_state.h"
#include "store/posix_io.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QGroupBox>
#include <QSet>
#include <QSignalSpy>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

namespace numora::mainwin {
namespace {

// A window started on a small collection sorted by description, so letter tabs are in use.
class MainWindowTest : public testing::Test {
protected:
    MainWindowTest()
        : settings(startedSettings(collection)), window(settings, prompt, progress)
    {
        window.start();
        emit window.recordList()->sortRequested(database::SortDescriptor{2, false, 0, false});
        settle();
    }

    static settings::RunSettings startedSettings(const test::CatalogueFolders &collection)
    {
        collection.writeDescriptions({"Aureus", "Denarius", "Sestertius", "Solidus"});
        settings::RunSettings settings;
        settings.folders = collection.folders();
        return settings;
    }

    static void settle() { QApplication::processEvents(); }

    void resizeTo(int width, int height)
    {
        window.resize(width, height);
        settle();
    }

    void dragGrip(int distance)
    {
        QWidget *grip = window.grip();
        const QPointF start = grip->rect().center();
        const QPointF end = start + QPointF(distance, 0);
        auto send = [grip](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, grip->mapToGlobal(at), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(grip, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(QEvent::MouseMove, end, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, end, Qt::NoButton);
        settle();
    }

    bool allButtons(bool compactLook)
    {
        for (const auto &page : window.speedBar()->buttons())
            for (QToolButton *button : page)
                if ((button->toolButtonStyle() == Qt::ToolButtonIconOnly) != compactLook
                    || (compactLook && button->width() != button->height()))
                    return false;
        return true;
    }

    test::CatalogueFolders collection;
    settings::RunSettings settings;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    TForm3 window;
};

TEST_F(MainWindowTest, TheSplitterGripStandsOutFromTheWindow)
{
    const QImage grip = window.grip()->grab().toImage();
    ASSERT_FALSE(grip.isNull());
    const QColor windowColour = window.palette().color(QPalette::Window);
    QSet<QRgb> colours;
    for (int y = 0; y < grip.height(); ++y)
        for (int x = 0; x < grip.width(); ++x)
            colours.insert(grip.pixel(x, y));
    colours.remove(windowColour.rgb());
    EXPECT_GE(colours.size(), 2) << "a raised frame has a light and a dark edge";
}

TEST_F(MainWindowTest, NeverGetsSmallerThanItsMinimum)
{
    // 400 x 300 at least; and the width the list pane, the letter tabs and the narrowest
    // record form pane need together.
    resizeTo(300, 200);
    EXPECT_EQ(window.size(),
              QSize(kMinimumListPaneWidth + kLetterTabBarWidth + kMinimumRecordFormWidth, 300));
}

TEST_F(MainWindowTest, TheRecordFormPaneStartsAtItsDesignWidth)
{
    EXPECT_EQ(window.recordFormPane()->width(), kInitialRecordFormWidth);
}

TEST_F(MainWindowTest, SplitterDragKeepsTheListPaneWideEnough)
{
    struct Case {
        int distance;
        int expectedFormWidth;
    };
    // 640 - 24 (letter tabs) - 180 (least list width) leaves at most 436 for the form.
    const Case cases[] = {{-100, 380}, {-1000, 436}, {1000, kMinimumRecordFormWidth}};
    for (const Case &c : cases) {
        resizeTo(640, 480);
        dragGrip(1000);                          // the least width
        dragGrip(kMinimumRecordFormWidth - 280); // back to 280
        ASSERT_EQ(window.recordFormPane()->width(), 280);
        dragGrip(c.distance);
        EXPECT_EQ(window.recordFormPane()->width(), c.expectedFormWidth) << c.distance;
        EXPECT_GE(window.listPane()->width(), kMinimumListPaneWidth) << c.distance;
    }
}

TEST_F(MainWindowTest, SwitchingTheMenuBarKeepsTheClientHeight)
{
    const int clientHeight = window.clientArea()->height();
    window.setMenusAndSpeedBars(settings::MenusAndSpeedBars::OnlySpeedBars);
    settle();
    EXPECT_FALSE(window.menuBar()->isVisible());
    EXPECT_EQ(window.clientArea()->height(), clientHeight);

    window.setMenusAndSpeedBars(settings::MenusAndSpeedBars::Both);
    settle();
    EXPECT_TRUE(window.menuBar()->isVisible());
    EXPECT_EQ(window.clientArea()->height(), clientHeight);
}

TEST_F(MainWindowTest, HidingTheSpeedBarKeepsThePaneHeight)
{
    const int paneHeight = window.listPane()->height();
    window.setMenusAndSpeedBars(settings::MenusAndSpeedBars::OnlyMenus);
    settle();
    EXPECT_FALSE(window.speedBar()->isVisible());
    EXPECT_EQ(window.listPane()->height(), paneHeight);
}

TEST_F(MainWindowTest, SpeedBarCompactsWhenNarrowAndRestoresWhenWide)
{
    resizeTo(1600, 600);
    ASSERT_TRUE(allButtons(false));
    resizeTo(400, 600);
    EXPECT_TRUE(window.speedBar()->isCompact());
    EXPECT_TRUE(allButtons(true));
    resizeTo(1600, 600);
    EXPECT_FALSE(window.speedBar()->isCompact());
    EXPECT_TRUE(allButtons(false));
}

// Deleting the indexes takes the sort's tag away: the window saves entry order and opens
// the database again, still showing every record.
TEST_F(MainWindowTest, MaintenanceThatDropsTheSortsTagReopensInEntryOrder)
{
    ASSERT_NE(window.database().view().index().descriptor, database::SortDescriptor{});
    auto *waiting = new QTimer;
    waiting->setInterval(10);
    QObject::connect(waiting, &QTimer::timeout, [waiting] {
        auto *dialog = qobject_cast<maintenance::MaintenanceDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        waiting->deleteLater();
        dialog->button(maintenance::Operation::DeleteIndexes)->click();
        dialog->accept();
    });
    waiting->start();
    window.action(Command::Maintenance)->trigger();
    settle();

    EXPECT_EQ(window.database().view().index().descriptor, database::SortDescriptor{});
    EXPECT_EQ(database::SortState::load(collection.databaseFile("data.idx")), database::SortDescriptor{});
    EXPECT_TRUE(window.database().recordTable().isOpen());
    EXPECT_EQ(window.database().recordCount(), 4u);
    ASSERT_FALSE(window.activityLog().entries().empty());
    EXPECT_EQ(window.activityLog().entries().back().description, "Indexes Deleted.");
}

// A reindex's date reaches remind.dat as soon as it is done, not only at the program's
// end, so a run that crashes afterwards still knows when the database was maintained.
TEST_F(MainWindowTest, AReindexDateIsOnDiskAtOnce)
{
    MaintenanceReminder reminder;
    window.setMaintenanceReminder(&reminder);
    auto *waiting = new QTimer;
    waiting->setInterval(10);
    QObject::connect(waiting, &QTimer::timeout, [waiting, this] {
        auto *dialog = qobject_cast<maintenance::MaintenanceDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        waiting->deleteLater();
        prompt.answer(Button::Yes);
        QTest::mouseClick(dialog->button(maintenance::Operation::Reindex), Qt::LeftButton);
        dialog->accept();
    });
    waiting->start();
    window.action(Command::Maintenance)->trigger();
    settle();
    window.setMaintenanceReminder(nullptr);

    ASSERT_FALSE(window.activityLog().entries().empty());
    EXPECT_EQ(window.activityLog().entries().back().description, "Database Reindexed.");
    const settings::MaintenanceDates stored = settings::readMaintenanceDates(settings.folders.settingsFolder);
    EXPECT_GT(stored.lastMaintenance, 0);
    EXPECT_EQ(stored.lastMaintenanceReminder, stored.lastMaintenance);
    EXPECT_EQ(stored.lastBackup, 0);
}

// On a database the user may write, nothing in the menus or on the speed bar is greyed.
// Only the Move menu's items wait for something to move to: each is enabled with its
// paging button or record speed bar button.
TEST_F(MainWindowTest, EveryCommandIsEnabledInMenusAndSpeedBar)
{
    RecordListPane &list = *window.recordList();
    const std::map<Command, QAbstractButton *> moving = {
        {Command::First, list.firstButton()},
        {Command::PageUp, list.pageUpButton()},
        {Command::PageDown, list.pageDownButton()},
        {Command::Last, list.lastButton()},
        {Command::Previous, window.recordSpeedBar()->button(RecordButton::Previous)},
        {Command::Next, window.recordSpeedBar()->button(RecordButton::Next)},
    };
    for (const MenuItem &item : menuItems()) {
        const auto button = moving.find(item.command);
        // A hidden command (Email Support while there is no mailbox) cannot run either.
        const bool expected = window.action(item.command)->isVisible() &&
                              (button == moving.end() || button->second->isEnabled());
        EXPECT_EQ(window.action(item.command)->isEnabled(), expected) << item.caption.toStdString();
    }
    for (const auto &page : window.speedBar()->buttons())
        for (QToolButton *button : page)
            EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
}

using test::whenShown;

// The chosen database opens with all its records and names the caption; one whose files
// are missing is made empty.
TEST_F(MainWindowTest, LoadDatabaseOpensTheChosenDatabase)
{
    {
        store::Table master;
        master.open({.folder = collection.databaseFolder(), .fileName = "master.dbf"});
        master.append();
        master.setText(database::master_column::FileName, "data_2.dbf");
        master.setText(database::master_column::DatabaseName, "Want list");
        master.post();
    }
    whenShown<database::TLoadDatabaseDlg>([](database::TLoadDatabaseDlg &dialog) {
        const QList<QListWidgetItem *> found = dialog.list()->findItems("Want list", Qt::MatchExactly);
        if (found.size() == 1)
            dialog.list()->setCurrentItem(found.front());
        dialog.loadButton()->click();
    });
    window.action(Command::LoadDatabase)->trigger();
    settle();
    EXPECT_EQ(window.database().location.tableFileName, "data_2.dbf");
    EXPECT_EQ(settings.recordTableFileName, "data_2.dbf");
    EXPECT_EQ(window.database().recordCount(), 0u);
    EXPECT_TRUE(window.windowTitle().contains("Want list"));
    EXPECT_EQ(window.database().view().filterState(), database::FilterState::AllRecords);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(MainWindowTest, TableViewHidesTheWindowWhileItRuns)
{
    const QString tagBefore = window.database().recordTable().tagName();
    const quint32 countBefore = window.database().recordCount(); // the letter tab's range
    bool hiddenMeanwhile = false;
    whenShown<database::TTableViewerForm>([&](database::TTableViewerForm &viewer) {
        hiddenMeanwhile = !window.isVisible();
        viewer.reject();
    });
    window.action(Command::TableView)->trigger();
    settle();
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.database().recordTable().isOpen());
    EXPECT_EQ(window.database().recordTable().tagName(), tagBefore);
    EXPECT_EQ(window.database().recordCount(), countBefore);
}

TEST(DatabaseCaption, NamesTheProductTheDatabaseAndItsFolder)
{
    EXPECT_EQ(databaseCaption(QStringLiteral("data.dbf"), "/home/ann/Numora/DATA/", false),
              QStringLiteral("Brenlow Numora - Database: data.dbf (/home/ann/Numora/DATA)"));
    EXPECT_EQ(databaseCaption(QStringLiteral("data.dbf"), "/home/ann/Numora/DATA", true),
              QStringLiteral("Brenlow Numora - Database: data.dbf (/home/ann/Numora/DATA) [Read Only Mode]"));
}

// A control of the window that notes whether a key press reached it.
struct KeyRecorder : QWidget {
    using QWidget::QWidget;
    bool reached = false;
    void keyPressEvent(QKeyEvent *) override { reached = true; }
};

// A key the window takes never reaches the focused control.
TEST_F(MainWindowTest, WindowTakesItsKeysBeforeTheFocusedControl)
{
    struct Case {
        settings::LetterTabs letterTabs;
        QKeyCombination key;
        bool reachesControl;
    };
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    const Case cases[] = {
        {settings::LetterTabs::Use, ctrlAlt | Qt::Key_5, true},
        {settings::LetterTabs::DontUse, ctrlAlt | Qt::Key_5, false},
        {settings::LetterTabs::Use, QKeyCombination(Qt::AltModifier, Qt::Key_U), false},
        {settings::LetterTabs::Use, QKeyCombination(Qt::ControlModifier, Qt::Key_F), false},
        {settings::LetterTabs::Use, QKeyCombination(Qt::ControlModifier, Qt::Key_Home), false},
        {settings::LetterTabs::Use, QKeyCombination(Qt::ControlModifier, Qt::Key_End), false},
        {settings::LetterTabs::Use, QKeyCombination(Qt::Key_X), true},
    };
    KeyRecorder control(window.formPages()->widget(0));
    for (const Case &c : cases) {
        settings.databaseOptions.letterTabs = c.letterTabs;
        control.reached = false;
        QKeyEvent press(QEvent::KeyPress, c.key.key(), c.key.keyboardModifiers());
        QApplication::sendEvent(&control, &press);
        EXPECT_EQ(control.reached, c.reachesControl) << c.key.toCombined();
    }
}

TEST_F(MainWindowTest, CtrlAltLetterJumpsToThatLetterWhileLetterTabsAreInUse)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(window.listPane(), &press);
    EXPECT_EQ(window.recordList()->currentLetter(), QChar('S'));
    EXPECT_EQ(window.recordList()->letterTabBar()->selectedLetter(), QChar('S'));
}

TEST_F(MainWindowTest, PagingKeysTurnTheListPages)
{
    // Denarius is alone under "D": Ctrl+PgDn moves on to "E", Ctrl+PgUp comes back.
    window.recordList()->setLetter('D');
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::ControlModifier);
    QApplication::sendEvent(window.listPane(), &press);
    EXPECT_EQ(window.recordList()->currentLetter(), QChar('E'));
    QKeyEvent back(QEvent::KeyPress, Qt::Key_PageUp, Qt::ControlModifier);
    QApplication::sendEvent(window.listPane(), &back);
    EXPECT_EQ(window.recordList()->currentLetter(), QChar('D'));
}

TEST_F(MainWindowTest, CaptionNamesTheOpenDatabase)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Brenlow Numora - Database: data.dbf (%1)").arg(window.database().location.folder));
}

QMenu *submenu(const QMenu &menu, const QString &title)
{
    for (QAction *item : menu.actions())
        if (item->menu() && item->text() == title)
            return item->menu();
    return nullptr;
}

QStringList tickedItems(const QMenu &menu)
{
    QStringList ticked;
    for (QAction *item : menu.actions())
        if (item->isChecked())
            ticked << item->text();
    return ticked;
}

TEST_F(MainWindowTest, BackgroundMenuTicksTheCurrentDisplayOptions)
{
    settings.databaseOptions.speedBarLocation = settings::SpeedBarLocation::Top;
    settings.databaseOptions.letterTabsLocation = settings::LetterTabsLocation::Right;
    settings.databaseOptions.recordDeleteMode = settings::RecordDeleteMode::Immediate;
    const auto menu = window.createBackgroundMenu();
    struct Case {
        QString submenu;
        QStringList ticked;
    };
    const Case cases[] = {
        {"&Menus And SpeedBars", {"Show Both", "Speed Bar At The Top"}},
        {"&Letter Tabs", {"Enabled", "Display On Right Side"}},
        {"H&int Messages", {"Show"}},
        {"&Record Delete Mode", {"Immediate Delete"}},
    };
    for (const Case &c : cases) {
        QMenu *items = submenu(*menu, c.submenu);
        ASSERT_NE(items, nullptr) << c.submenu.toStdString();
        EXPECT_EQ(tickedItems(*items), c.ticked) << c.submenu.toStdString();
    }
}

TEST_F(MainWindowTest, DisablingLetterTabsFromTheBackgroundMenu)
{
    auto menu = window.createBackgroundMenu();
    for (QAction *item : submenu(*menu, "&Letter Tabs")->actions())
        if (item->text() == "Disabled")
            item->trigger();
    EXPECT_EQ(settings.databaseOptions.letterTabs, settings::LetterTabs::DontUse);
    EXPECT_FALSE(window.recordList()->letterTabsInUse());
    EXPECT_FALSE(window.recordList()->letterTabBar()->tab('A')->isEnabled());
}

TEST_F(MainWindowTest, ColoursOfTheSchemeReachTheAreas)
{
    using E = settings::SchemeElement;
    window.applyColours();
    const auto expected = [this](E element) {
        return window.colours().colour(element).toQColor(window.palette());
    };
    EXPECT_EQ(window.listPane()->palette().color(QPalette::Window), expected(E::ListPages));
    EXPECT_EQ(window.clientArea()->palette().color(QPalette::Window),
              expected(E::ListWindowBackground));
    EXPECT_EQ(window.recordFormPane()->palette().color(QPalette::Window),
              expected(E::FormWindowBackground));
}

// The colour commands of the row, field and label menus open Set Colors for their group;
// OK shows the new colour at once and keeps it in the database folder, Cancel changes
// nothing.
TEST_F(MainWindowTest, ColourCommandsOpenSetColorsForTheirGroupAndApplyTheChange)
{
    using E = settings::SchemeElement;
    auto *form = qobject_cast<RecordFormPages *>(window.formPages());
    const auto positionOf = [form](ControlKind kind) {
        for (int p = 0; p < form->fieldCount(); ++p)
            if (form->field(p).kind == kind)
                return p;
        return -1;
    };
    const int currency = positionOf(ControlKind::Currency);
    ASSERT_GE(currency, 0);
    const auto trigger = [](std::unique_ptr<QMenu> menu, const QString &caption) {
        for (QAction *item : menu->actions())
            if (item->text() == caption) {
                ASSERT_TRUE(item->isEnabled()) << caption.toStdString();
                item->trigger();
                return;
            }
        FAIL() << "no item " << caption.toStdString();
    };
    struct Case {
        const char *groupCaption;
        std::function<void()> open;
        E firstElement;
        std::function<QColor()> shown; // the first element's colour as the window shows it
    };
    const std::vector<Case> cases = {
        {"Record Buttons", [&] { trigger(window.recordList()->createRowMenu(0), "C&olor..."); },
         E::RecordButtonText,
         [&] {
             for (TFormatedButton *row : window.recordList()->rows())
                 if (!row->isSelected())
                     return row->rowColours().text.toQColor(window.palette());
             return QColor();
         }},
        {"Currency Fields", [&] { trigger(form->createFieldMenu(currency), "C&olor..."); },
         E::PositiveCurrencyText,
         [&] { return qobject_cast<editors::TCurrencyEdit *>(form->fieldControl(currency))->plusColour(); }},
        {"Labels", [&] { trigger(form->createLabelMenu(1), "&Color..."); }, E::FormLabelsText,
         [&] { return form->fieldLabel(0)->palette().color(QPalette::WindowText); }},
    };
    const QString schemeFile = QDir(collection.databaseFolder()).filePath("color.lst");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.groupCaption);
        const settings::ColourScheme before = window.colours();
        for (const bool ok : {false, true}) {
            QString caption;
            QTimer::singleShot(0, [&] {
                auto *dialog = qobject_cast<options::TSetColorsDlg *>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                caption = dialog->groupBox()->title();
                options::TColorGrid *grid = dialog->grid();
                QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->swatchRect(13).center());
                ok ? dialog->accept() : dialog->reject();
            });
            QFile::remove(schemeFile);
            c.open();
            EXPECT_EQ(caption, c.groupCaption);
            EXPECT_EQ(QFile::exists(schemeFile), ok);
            if (!ok) {
                EXPECT_EQ(window.colours(), before);
            }
        }
        EXPECT_EQ(window.colours().index(c.firstElement), 13);
        EXPECT_EQ(c.shown(), settings::paletteColour(13).toQColor(window.palette()));
    }
}

TEST_F(MainWindowTest, TeardownWritesTheListHeaderTheUserChanged)
{
    const QString headerFile = QDir(collection.databaseFolder()).filePath("header.dat");
    const lifecycle::MainWindowTeardown teardown = window.teardown();
    ASSERT_TRUE(teardown.saveListHeader());
    EXPECT_FALSE(QFile::exists(headerFile)) << "the default sections keep following the pane";
    ASSERT_TRUE(window.recordList()->headerModel().resizeSection(1, 150));
    ASSERT_TRUE(teardown.saveListHeader());
    EXPECT_TRUE(QFile::exists(headerFile));
}

TEST_F(MainWindowTest, AWindowMaximisedAtExitStartsMaximised)
{
    window.showMaximized();
    settle();
    ASSERT_TRUE(lifecycle::writeWindowPlacement(settings.folders.settingsFolder, window.placementToSave()));
    TForm3 next(settings, prompt, progress);
    next.start();
    settle();
    EXPECT_TRUE(next.isMaximized());
}

TEST(HotButton, CaptionIsRedWhileTheMouseIsOverAnEnabledButton)
{
    QToolButton button;
    makeHotButton(&button, HotButtonKind::SpeedButton);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(isLit(&button));
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(isLit(&button));
    button.setEnabled(false);
    QApplication::sendEvent(&button, &enter);
    EXPECT_FALSE(isLit(&button));
}

TEST_F(MainWindowTest, StatusLineAndCountersFollowTheShownRecord)
{
    const auto statusText = [this] {
        return window.recordFormPane()->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly)
            ->text();
    };
    RecordSpeedBar *bar = window.recordSpeedBar();
    EXPECT_EQ(statusText(), "Read/Write Access");
    EXPECT_EQ(bar->positionCounter()->text(), "1") << "Aureus, alone under A";
    EXPECT_EQ(bar->percentCounter()->text(), "100%");
    EXPECT_FALSE(bar->button(RecordButton::Previous)->isEnabled());
    EXPECT_TRUE(bar->button(RecordButton::Next)->isEnabled()) << "D and S follow";

    window.action(Command::NewRecord)->trigger();
    EXPECT_EQ(statusText(), "New Record");
    EXPECT_EQ(bar->positionCounter()->text(), "");

    window.action(Command::Next)->trigger();
    EXPECT_EQ(statusText(), "Read/Write Access");
    EXPECT_EQ(window.session().recordNumber(), 2) << "Denarius, the next letter with records";
}

// A run on a fresh collection of two coins, in its public folder.
settings::RunSettings twoCoinRun(const test::CatalogueFolders &collection)
{
    collection.writeDescriptions({"Aureus", "Denarius"});
    settings::RunSettings settings;
    settings.folders = collection.folders();
    return settings;
}

// The read-only state comes from the account's rights on the public folder, or from a
// folder the user cannot change; either way the window says so and offers no change.
TEST(MainWindowReadOnly, CaptionStatusAndCommandsFollowTheReadOnlyState)
{
    struct Case {
        const char *name;
        settings::AccessLevel access;
        bool folderUnwritable;
    };
    const Case cases[] = {
        {"a read-only account on the public folder", settings::AccessLevel::ReadOnly, false},
        {"a folder the user cannot write", settings::AccessLevel::ReadWrite, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::CatalogueFolders collection;
        settings::RunSettings settings = twoCoinRun(collection);
        settings.login.accessLevel = c.access;
        test::ScriptedPrompt prompt;
        NoProgress progress;
        {
            database::DatabaseManager used(prompt, progress); // a used folder has its master and copy buffer
            used.programFolder = collection.programFolder();
            used.location.folder = collection.databaseFolder();
            ASSERT_TRUE(used.openDatabase());
        }
        static QString refusedFolder;
        refusedFolder = c.folderUnwritable ? QFileInfo(collection.databaseFolder()).fileName() : QString();
        store::posix::setAccessFault([](const QString &path) { return QFileInfo(path).fileName() == refusedFolder ? EACCES : 0; });
        {
            TForm3 window(settings, prompt, progress);
            window.start();
            QApplication::processEvents();
            EXPECT_EQ(window.windowTitle(), QString("Brenlow Numora - Database: data.dbf (%1) [Read Only Mode]").arg(collection.databaseFolder()));
            EXPECT_EQ(window.recordFormPane()->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly)->text(), "Read Only Access");
            EXPECT_FALSE(window.action(Command::NewRecord)->isEnabled());
            RecordSpeedBar *bar = window.recordSpeedBar();
            EXPECT_FALSE(bar->button(RecordButton::Undo)->isEnabled());
            EXPECT_FALSE(bar->button(RecordButton::Delete)->isEnabled());
            EXPECT_TRUE(bar->button(RecordButton::Next)->isEnabled()) << "browsing goes on";
            for (QLineEdit *field : window.recordFormPane()->findChildren<QLineEdit *>())
                EXPECT_TRUE(field->isReadOnly() || !field->isEnabled()) << field->objectName().toStdString();
            window.action(Command::Next)->trigger();
            EXPECT_EQ(window.session().recordNumber(), 2);
        }
        store::posix::setAccessFault(nullptr);
        EXPECT_EQ(prompt.texts(), QStringList()) << "the state is shown, not announced";
    }
}

// On the public folder only the supervisor may open Maintenance: an account with
// read-and-write access finds the menu item and the speed bar button disabled, and a
// click on the button opens nothing. In its own folder the same account maintains.
TEST(MainWindowMaintenance, OnThePublicFolderOnlyTheSupervisorMayOpenIt)
{
    struct Case {
        const char *name;
        bool supervisor;
        bool ownFolder;
        bool enabled;
    };
    const Case cases[] = {
        {"the supervisor", true, false, true},
        {"a read-and-write account on the public folder", false, false, false},
        {"a read-and-write account on its own folder", false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::CatalogueFolders collection;
        settings::RunSettings settings = twoCoinRun(collection);
        if (c.ownFolder) // the same tables, opened as the account's own database
            settings.folders.dataRoot = collection.databaseFile("elsewhere");
        settings.login = {.supervisor = c.supervisor, .userId = c.supervisor ? "Supervisor" : "carl",
                          .accessLevel = settings::AccessLevel::ReadWrite};
        test::ScriptedPrompt prompt;
        NoProgress progress;
        TForm3 window(settings, prompt, progress);
        window.start();
        QApplication::processEvents();
        EXPECT_EQ(window.action(Command::Maintenance)->isEnabled(), c.enabled);
        QToolButton *button = nullptr;
        for (const auto &page : window.speedBar()->buttons())
            for (QToolButton *candidate : page)
                if (candidate->text() == "Maintenance")
                    button = candidate;
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), c.enabled);
        if (!c.enabled) {
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_EQ(prompt.texts(), QStringList());
        }
    }
}

// F4 opens the record form popup; `whileOpen` sees it as the user does and may pick an
// item from it.
void withRecordFormPopup(TForm1 &window, const std::function<void(QMenu &)> &whileOpen)
{
    QTimer::singleShot(0, [&] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        EXPECT_NE(popup, nullptr);
        if (!popup)
            return;
        whileOpen(*popup);
        if (popup->isVisible())
            popup->close();
    });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(window.listPane(), &press);
}

QAction *menuItem(const QMenu &menu, const QString &caption)
{
    for (QAction *item : menu.actions())
        if (item->text() == caption)
            return item;
    return nullptr;
}

// Undo, Delete, Print Record, Synchronize, Copy and Paste are the record speed bar's
// buttons: enabled with them.
TEST_F(MainWindowTest, RecordFormPopupItemsFollowTheRecordSpeedBar)
{
    const struct {
        const char *caption;
        RecordButton button;
    } items[] = {{"&Undo Changes", RecordButton::Undo},   {"&Delete Record", RecordButton::Delete},
                 {"S&ynchronize", RecordButton::Synchronize}, {"&Copy Record", RecordButton::Copy},
                 {"&Paste Record", RecordButton::Paste}, {"P&rint Record", RecordButton::Print}};
    for (bool enabled : {true, false}) {
        for (const auto &item : items)
            window.recordSpeedBar()->button(item.button)->setEnabled(enabled);
        withRecordFormPopup(window, [&](QMenu &popup) {
            for (const auto &item : items) {
                const QAction *action = menuItem(popup, item.caption);
                ASSERT_NE(action, nullptr) << item.caption;
                EXPECT_EQ(action->isEnabled(), enabled) << item.caption;
            }
        });
    }
}

// Print and Print Record first ask for a report or labels, captioned after the command; a
// list row without a record says it cannot be printed.
TEST_F(MainWindowTest, PrintCommandsAskForTheKindOfPrintoutOrSayTheRowIsEmpty)
{
    reports::ReportDefinition report;
    reports::LabelDefinition label;
    window.setCurrentDefinitions({report, label});
    emit window.recordList()->printRowRequested(1); // letter A holds one record
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Empty Record cannot be Printed.")});

    QStringList captions;
    QTimer cancel; // each chooser as it opens
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (auto *chooser = qobject_cast<reports::TPrtDlg *>(QApplication::activeModalWidget())) {
            captions << chooser->windowTitle();
            EXPECT_EQ(chooser->printType(), reports::PrintType::StandardReport);
            chooser->reject();
        }
    });
    cancel.start(10);
    emit window.recordList()->printRowRequested(0);
    window.recordSpeedBar()->button(RecordButton::Print)->click();
    window.action(Command::Print)->trigger();
    EXPECT_EQ(captions, QStringList({"Print Record", "Print Record", "Print"}));
    EXPECT_EQ(prompt.texts().size(), 1);
}

TEST_F(MainWindowTest, RecordFormPopupRunsTheRecordCommands)
{
    auto *description = qobject_cast<QLineEdit *>(
        qobject_cast<RecordFormPages *>(window.formPages())->fieldControl(0));
    ASSERT_NE(description, nullptr);
    ASSERT_EQ(description->text(), "Aureus");

    description->setText(QStringLiteral("Aureus of Nero"));
    withRecordFormPopup(window, [](QMenu &popup) { QTest::keyClick(&popup, Qt::Key_U); });
    settle();
    EXPECT_EQ(description->text(), "Aureus") << "Undo Changes";

    settings.databaseOptions.recordDeleteMode = settings::RecordDeleteMode::Immediate;
    const quint32 before = window.database().recordCount();
    withRecordFormPopup(window, [](QMenu &popup) { QTest::keyClick(&popup, Qt::Key_D); });
    settle();
    EXPECT_EQ(window.database().recordCount(), before - 1) << "Delete Record";
}

QLineEdit *descriptionField(TForm1 &window)
{
    return qobject_cast<QLineEdit *>(qobject_cast<RecordFormPages *>(window.formPages())->fieldControl(0));
}

void pressAlt(TForm1 &window, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier);
    QApplication::sendEvent(window.listPane(), &press);
}

// After a start copy.dbf's row may hold a record from an earlier run; only a copy in this
// run can be pasted or viewed.
TEST_F(MainWindowTest, PasteAndTheCopyBufferViewWaitForACopyInThisRun)
{
    RecordSpeedBar *bar = window.recordSpeedBar();
    EXPECT_TRUE(bar->button(RecordButton::Copy)->isEnabled());
    EXPECT_FALSE(bar->button(RecordButton::Paste)->isEnabled());
    withRecordFormPopup(window, [](QMenu &popup) {
        EXPECT_FALSE(menuItem(popup, "&View Copy Buffer")->isEnabled());
    });

    pressAlt(window, Qt::Key_C);
    EXPECT_TRUE(bar->button(RecordButton::Paste)->isEnabled());
    withRecordFormPopup(window, [](QMenu &popup) {
        const QAction *view = menuItem(popup, "&View Copy Buffer");
        ASSERT_TRUE(view->isEnabled());
        EXPECT_EQ(view->menu()->actions().value(0)->text(), "Aureus");
    });

    window.action(Command::Next)->trigger();
    ASSERT_EQ(descriptionField(window)->text(), "Denarius");
    pressAlt(window, Qt::Key_T);
    EXPECT_EQ(descriptionField(window)->text(), "Aureus");
    EXPECT_TRUE(prompt.shown.empty());
}

// The list shows "A" with Aureus alone; row 1 is empty.
TEST_F(MainWindowTest, RowCopyAndPasteFillTheEmptyRowAndItsLettersCount)
{
    auto *letters = qobject_cast<LetterTabBar *>(window.letterTabBar());
    ASSERT_NE(letters, nullptr);
    ASSERT_EQ(letters->tab(u'A')->count(), 1u);

    emit window.recordList()->copyRowRequested(1);
    EXPECT_EQ(prompt.texts(), QStringList({"Empty Record - Not Copied!"}));
    EXPECT_FALSE(window.recordSpeedBar()->button(RecordButton::Paste)->isEnabled());

    emit window.recordList()->copyRowRequested(0);
    EXPECT_TRUE(window.recordSpeedBar()->button(RecordButton::Paste)->isEnabled());
    emit window.recordList()->pasteRowRequested(1);
    EXPECT_EQ(letters->tab(u'A')->count(), 2u);
    EXPECT_EQ(window.database().recordCount(), 2u);
    EXPECT_EQ(window.recordList()->rows().at(1)->texts().value(0).text, "Aureus");
    EXPECT_EQ(prompt.shown.size(), 1u);
}

TEST_F(MainWindowTest, TheTemplateSelectorNamesTheTemplateOfNewRecords)
{
    TemplateSelector *selector = window.templateSelector();
    EXPECT_EQ(selector->text(), "Blank");
    EXPECT_EQ(selector->toolTip(), "Left Click - Select New Record Template; Right Click - Popup Menu");
    ASSERT_TRUE(window.recordTemplates().save("Roman & Greek", [](store::Table &row) {
        row.setText(database::record_column::fieldColumn(1), "Denarius of Trajan");
        return true;
    }, {}));

    const std::unique_ptr<QMenu> menu = selector->createMenu();
    QStringList captions;
    for (const QAction *item : menu->actions())
        captions << item->text();
    EXPECT_EQ(captions, QStringList({"Templates For Adding New Records:", "Blank", "Roman && Greek"}))
        << "an \"&\" in a name is no shortcut mark";
    EXPECT_FALSE(menu->actions().at(0)->isEnabled());
    menu->actions().at(2)->trigger();
    EXPECT_EQ(selector->text(), "Roman && Greek");
    EXPECT_EQ(selector->chosen(), "Roman & Greek");

    window.action(Command::NewRecord)->trigger();
    EXPECT_EQ(descriptionField(window)->text(), "Denarius of Trajan");
    EXPECT_TRUE(prompt.shown.empty());
}

// Both Replace submenus list "Blank" and the templates as they are when the menu opens.
TEST_F(MainWindowTest, ReplaceRecordWithTemplateLoadsItIntoTheForm)
{
    ASSERT_TRUE(window.recordTemplates().save("Roman", [](store::Table &row) {
        row.setText(database::record_column::fieldColumn(1), "Denarius of Trajan");
        return true;
    }, {}));
    const std::unique_ptr<QMenu> selectorMenu = window.createTemplateMenu();
    QStringList captions;
    for (const QAction *item : selectorMenu->actions())
        captions << item->text();
    EXPECT_EQ(captions, QStringList({"&Replace Record With Template", "&Save Record To Template", "&Help"}));
    EXPECT_TRUE(menuItem(*selectorMenu, "&Save Record To Template")->isEnabled());

    const std::unique_ptr<QMenu> formMenu = window.createRecordFormMenu();
    QMenu *replace = menuItem(*formMenu, "R&eplace Record With Template")->menu();
    ASSERT_TRUE(replace->isEnabled());
    ASSERT_EQ(replace->actions().size(), 2);
    EXPECT_EQ(replace->actions().at(0)->text(), "Blank");
    replace->actions().at(1)->trigger();
    EXPECT_EQ(descriptionField(window)->text(), "Denarius of Trajan");
    replace->actions().at(0)->trigger();
    EXPECT_EQ(descriptionField(window)->text(), "");
    EXPECT_TRUE(prompt.shown.empty());
}

// Inside the multi-line Notes field Ctrl+Home and Ctrl+End move within the text and the
// typing goes on there; elsewhere the window takes them for paging (see above).
TEST_F(MainWindowTest, CtrlHomeAndEndStayInsideMultiLineText)
{
    auto *form = qobject_cast<RecordFormPages *>(window.formPages());
    auto *notes = qobject_cast<QPlainTextEdit *>(form->fieldControl(24));
    ASSERT_NE(notes, nullptr);
    window.show();
    window.activateWindow();
    form->showField(24);
    notes->setFocus();
    settle();
    notes->setPlainText(QStringLiteral("struck at Lyon\nworn"));
    QTextCursor middle = notes->textCursor();
    middle.setPosition(5);
    notes->setTextCursor(middle);
    const QChar letter = window.recordList()->currentLetter();

    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(notes, QStringLiteral("."));
    QTest::keyClick(notes, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(notes, QStringLiteral("Silver, "));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Silver, struck at Lyon\nworn."));
    EXPECT_EQ(QApplication::focusWidget(), notes);
    EXPECT_EQ(window.recordList()->currentLetter(), letter);

}

// Each command of the two speed bars shows its own picture, found on any desktop through
// the fallback icon theme (the offscreen platform has no theme of its own).
TEST_F(MainWindowTest, SpeedBarCommandsEachShowTheirOwnIcon)
{
    QList<QToolButton *> buttons;
    for (const auto &page : window.speedBar()->buttons())
        buttons << page;
    for (int i = 0; i <= int(RecordButton::Next); ++i)
        buttons << window.recordSpeedBar()->button(RecordButton(i));
    QMap<QString, QImage> pictures; // by icon name
    for (QToolButton *button : buttons) {
        const QString hint = button->toolTip();
        const QIcon icon = button->icon();
        const QImage picture = icon.pixmap(24).toImage();
        ASSERT_FALSE(picture.isNull()) << hint.toStdString();
        for (auto other = pictures.cbegin(); other != pictures.cend(); ++other) {
            if (other.key() == icon.name())
                continue;
            EXPECT_NE(other.value(), picture) << hint.toStdString() << " looks like " << other.key().toStdString();
        }
        pictures.insert(icon.name(), picture);
    }
}

// The menus show the keys, and a key still runs its command once: the window's key
// filter owns it.
TEST_F(MainWindowTest, MenuItemsShowTheirKeysAndAKeyRunsItsCommandOnce)
{
    const struct {
        Command command;
        QKeySequence shown;
    } cases[] = {{Command::NewRecord, QKeySequence(Qt::CTRL | Qt::Key_N)},
                 {Command::First, QKeySequence(Qt::CTRL | Qt::Key_Home)},
                 {Command::Next, QKeySequence(Qt::ALT | Qt::Key_PageDown)}};
    for (const auto &c : cases)
        EXPECT_EQ(window.action(c.command)->shortcut(), c.shown) << c.shown.toString().toStdString();

    window.show();
    window.activateWindow();
    window.listPane()->setFocus();
    settle();
    QSignalSpy runs(window.action(Command::NewRecord), &QAction::triggered);
    QTest::keyClick(window.listPane(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(runs.count(), 1);
}

// Seen from inside each pass: the letter count asks for every letter whether letter tabs
// are on, and writing a record runs the form table's after-post hook.
TEST_F(MainWindowTest, LetterCountAndRecordWriteShowTheHourglassWhileTheyRun)
{
    using Shape = std::optional<Qt::CursorShape>;
    const auto cursorNow = []() -> Shape {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        return cursor ? Shape(cursor->shape()) : std::nullopt;
    };
    database::DatabaseManager &database = window.database();
    const auto letterTabsOn = database.hooks.letterTabsOn;
    Shape duringCount;
    database.hooks.letterTabsOn = [&] {
        duringCount = cursorNow();
        return letterTabsOn();
    };
    database.view().countLetters();
    database.hooks.letterTabsOn = letterTabsOn;
    EXPECT_EQ(duringCount, Qt::WaitCursor);
    EXPECT_EQ(cursorNow(), std::nullopt);

    Shape duringWrite;
    window.session().formTable().afterPost = [&](store::Table &) { duringWrite = cursorNow(); };
    ASSERT_TRUE(window.session().saveCheck()) << "the shown Aureus is written back";
    window.session().formTable().afterPost = nullptr;
    EXPECT_EQ(duringWrite, Qt::WaitCursor);
    EXPECT_EQ(cursorNow(), std::nullopt);
}

TEST_F(MainWindowTest, AltDigitShowsThatFormPage)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_3, Qt::AltModifier);
    QApplication::sendEvent(window.listPane(), &press);
    EXPECT_EQ(window.formPages()->currentIndex(), 2);
}

// Help > Manual hands the manual's first page to the desktop's opener, here a script in
// its place. When the manual is missing, the opener cannot start or it finds no browser,
// the user is told once, with the reason.
TEST_F(MainWindowTest, ManualGoesToTheDesktopOrSaysWhyItCouldNot)
{
    const QString pages = settings.folders.programFolder + "/manual";
    const QString manual = pages + "/index.html";
    const QString handedTo = settings.folders.settingsFolder + "/opened.txt";
    auto opener = [&](const QString &name, const QString &body) {
        const QString path = settings.folders.settingsFolder + "/" + name;
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        return path;
    };
    // The message names the file the program looked for, not one it never opens.
    const QString unsaid = "Could not load manual/index.html file!\rTry to load manual/index.html file into "
                           "your web browser.";
    struct Case {
        const char *what;
        bool manualThere;
        QString opener;
        QString reason; // empty: opened, nothing said
    } cases[] = {
        {"no manual", false, opener("takes.sh", "echo \"$1\" > '" + handedTo + "'"),
         "manual/index.html is neither in"},
        {"opened", true, opener("takes.sh", "echo \"$1\" > '" + handedTo + "'"), {}},
        {"no browser", true,
         opener("refuses.sh", "echo 'xdg-open: 882: firefox: not found' >&2; "
                              "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3"),
         "xdg-open: no method available for opening '" + manual + "'"},
        {"silent failure", true, opener("quiet.sh", "exit 4"),
         settings.folders.settingsFolder + "/quiet.sh: no program could open the file."},
        {"no opener", true, settings.folders.settingsFolder + "/absent-opener", "absent-opener"},
    };
    for (const Case &c : cases) {
        prompt.shown.clear();
        QFile::remove(handedTo);
        if (c.manualThere) {
            ASSERT_TRUE(QDir().mkpath(pages));
            QFile page(manual);
            ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        }
        window.manualOpener = c.opener;
        window.action(Command::Manual)->trigger();
        // The opener runs apart from the program; its end is what is waited for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt.shown.empty() || QFileInfo(handedTo).size() > 0; }, 10000))
            << c.what;
        settle();
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(prompt.shown.empty()) << c.what;
            QFile handed(handedTo);
            ASSERT_TRUE(handed.open(QIODevice::ReadOnly)) << c.what;
            EXPECT_EQ(QString::fromUtf8(handed.readAll()).trimmed(), manual) << c.what;
            continue;
        }
        ASSERT_EQ(prompt.shown.size(), 1u) << c.what;
        EXPECT_EQ(prompt.shown[0].text, unsaid) << c.what;
        EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error) << c.what;
        EXPECT_FALSE(prompt.shown[0].detail.contains("firefox")) << c.what;
        EXPECT_TRUE(prompt.shown[0].detail.contains(c.reason)) << c.what << ": "
                                                               << prompt.shown[0].detail.toStdString();
    }
}

// F1 opens the help page of what has the focus: the main window's parts, a form field by
// its kind, and each window the commands open.
TEST_F(MainWindowTest, F1OpensThePageOfWhatHasTheFocus)
{
    platform::installHelpKey(*qApp);
    reports::ReportDefinition report;
    reports::LabelDefinition label;
    window.setCurrentDefinitions({report, label});
    struct Place {
        const char *what;
        QWidget *focus;
        QString page;
    } places[] = {
        {"the window", &window, "The main window"},
        {"the record list", window.recordList(), "The record list and letter tabs"},
        {"a text field", window.formPages()->findChild<QLineEdit *>(), "Editing the record's fields"},
        {"a picture field", window.formPages()->findChild<editors::TDbMultiImgControl *>(),
         "Picture fields"},
    };
    for (const Place &place : places) {
        ASSERT_NE(place.focus, nullptr) << place.what;
        test::pressF1(place.focus);
        EXPECT_EQ(test::takeHelpShown(), QStringList{place.page}) << place.what;
    }

    struct Window {
        Command command;
        QString page;
    } windows[] = {
        {Command::Sort, "The Sort Options dialog"},
        {Command::Options, "The Options window"},
        {Command::Filter, "Setting a filter"},
        {Command::Print, "Printing a report"},
        {Command::LoadDatabase, "Loading, creating and deleting databases"},
        {Command::TableView, "The Table Viewer"},
    };
    for (const Window &opened : windows) {
        QStringList shown;
        whenShown<QDialog>([&shown](QDialog &dialog) {
            test::pressF1(dialog.focusWidget() ? dialog.focusWidget() : &dialog);
            shown = test::takeHelpShown();
            dialog.reject();
        });
        window.action(opened.command)->trigger();
        settle();
        EXPECT_EQ(shown, QStringList{opened.page}) << opened.page.toStdString();
    }

    window.action(Command::Find)->trigger();
    settle();
    auto *find = window.findChild<search::TFindDlg *>();
    ASSERT_NE(find, nullptr);
    test::pressF1(find->focusWidget() ? find->focusWidget() : find);
    EXPECT_EQ(test::takeHelpShown(), QStringList{"Finding text"});
    find->close();
}

// Until the project has a web site, Home Page (its key, its menu item and the sponsor
// button) and Online FAQ open the manual's pages that stand in for it, through the same
// opener as the manual; with no support mailbox Email Support is not offered at all.
TEST_F(MainWindowTest, HelpItemsOpenTheManualsPagesAndNoMailItemWithoutAMailbox)
{
    const QString pages = settings.folders.programFolder + "/manual/";
    ASSERT_TRUE(QDir().mkpath(pages));
    for (const char *page : {"index.html", "getting-help.html", "faq.html"}) {
        QFile file(pages + page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString handedTo = settings.folders.settingsFolder + "/opened.txt";
    const QString script = settings.folders.settingsFolder + "/takes.sh";
    {
        QFile opener(script);
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(("#!/bin/sh\necho \"$1\" > '" + handedTo + "'\n").toUtf8());
        opener.close();
        opener.setPermissions(opener.permissions() | QFile::ExeOwner);
    }
    window.manualOpener = script;
    QList<QUrl> addressed;
    window.urlOpener = [&](const QUrl &url) {
        addressed << url;
        return true;
    };
    struct Case {
        const char *what;
        std::function<void()> act;
        const char *page;
    } cases[] = {
        {"Ctrl+G", [&] { QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier); }, "getting-help.html"},
        {"Help > Home Page", [&] { window.action(Command::HomePage)->trigger(); }, "getting-help.html"},
        {"the sponsor button",
         [&] { QTest::mouseClick(window.recordList()->sponsorButton(), Qt::LeftButton); }, "getting-help.html"},
        {"Help > Online FAQ", [&] { window.action(Command::OnlineFaq)->trigger(); }, "faq.html"},
        {"Help > Manual", [&] { window.action(Command::Manual)->trigger(); }, "index.html"},
    };
    window.show();
    settle();
    for (const Case &c : cases) {
        QFile::remove(handedTo);
        c.act();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(handedTo).size() > 0; }, 10000)) << c.what;
        QFile handed(handedTo);
        ASSERT_TRUE(handed.open(QIODevice::ReadOnly)) << c.what;
        EXPECT_EQ(QString::fromUtf8(handed.readAll()).trimmed(), pages + c.page) << c.what;
    }
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_TRUE(addressed.isEmpty()) << "no web or mail address is handed out";

    EXPECT_FALSE(window.action(Command::EmailSupport)->isVisible()) << "the Help menu offers Email Support";
}

// Runs `use` on the modal window of type Dialog the main window opens next. Saving the
// record before the dialog may run the event loop, so the dialog is waited for.
template <typename Dialog>
void withModal(const std::function<void(Dialog &)> &use)
{
    auto *waiting = new QTimer;
    waiting->setInterval(10);
    QObject::connect(waiting, &QTimer::timeout, [waiting, use] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        waiting->deleteLater();
        use(*dialog);
    });
    waiting->start();
}

// The sort dialog the window opens next; `whileOpen` sets it as the user would, then it
// closes with OK or Cancel.
void withSortDialog(const std::function<void(search::TSortDlg &)> &whileOpen, bool ok)
{
    withModal<search::TSortDlg>([whileOpen, ok](search::TSortDlg &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Sort Options");
        whileOpen(dialog);
        ok ? dialog.accept() : dialog.reject();
    });
}

// The Options window the window opens next: `whileOpen` sets it, then it closes with
// "&Close" or any other way.
void withOptionsWindow(const std::function<void(options::OptionsWindow &)> &whileOpen, bool close)
{
    withModal<options::OptionsWindow>([whileOpen, close](options::OptionsWindow &window) {
        whileOpen(window);
        close ? window.closeButton()->click() : window.reject();
    });
}

// What the Options window stored shows at once; what it did not store changes nothing.
TEST_F(MainWindowTest, OptionsShowWhatCloseKept)
{
    int trayReapplied = 0;
    window.trayOptionChanged = [&] { ++trayReapplied; };
    for (const bool close : {false, true}) {
        withOptionsWindow(
            [](options::OptionsWindow &options) {
                for (options::ChoiceGroup *group : options.findChildren<options::ChoiceGroup *>())
                    if (group->title() == "Menus and Speed Bars")
                        group->choose(int(settings::MenusAndSpeedBars::OnlySpeedBars));
            },
            close);
        window.action(Command::Options)->trigger();
        settle();

        EXPECT_EQ(settings.databaseOptions.menusAndSpeedBars,
                  close ? settings::MenusAndSpeedBars::OnlySpeedBars : settings::MenusAndSpeedBars::Both);
        EXPECT_EQ(window.menuBar()->isVisibleTo(&window), !close);
        // Laid out again, the list still shows its records.
        EXPECT_EQ(window.recordList()->rows().at(0)->texts().value(0).text, "Aureus");
    }
    EXPECT_EQ(trayReapplied, 2);
}

QRadioButton *orderChoice(QGroupBox *order, const QString &caption)
{
    for (QRadioButton *choice : order->findChildren<QRadioButton *>())
        if (choice->text() == caption)
            return choice;
    return nullptr;
}

// Every way to the dialog ends on the sort bar's path: a new order shows all records,
// the same order or Cancel leaves a filtered list as it is.
TEST_F(MainWindowTest, TheSortDialogsChoiceSwitchesAFilterOffOnlyForANewOrder)
{
    const std::function<void()> opens[] = {
        [this] { window.action(Command::Sort)->trigger(); },
        [this] { window.recordList()->sortButton(0)->click(); },
        [this] { window.recordList()->sortButton(1)->click(); },
    };
    const auto unchanged = [](search::TSortDlg &) {};
    const auto descending = [](search::TSortDlg &dialog) {
        orderChoice(dialog.primaryOrder(), "Descending")->click();
    };
    const auto entryOrder = [](search::TSortDlg &dialog) { dialog.primaryField()->setCurrentIndex(0); };
    struct Case {
        const char *name;
        std::function<void(search::TSortDlg &)> change;
        bool ok;
        database::SortDescriptor sort;
        database::FilterState filter;
    };
    const database::SortDescriptor byDescription{2, false, 0, false};
    const Case cases[] = {
        {"OK on the same order", unchanged, true, byDescription, database::FilterState::Normal},
        {"Cancel on a new order", entryOrder, false, byDescription, database::FilterState::Normal},
        {"OK on a new order", descending, true, {2, true, 0, false}, database::FilterState::AllRecords},
    };
    for (const std::function<void()> &open : opens) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            emit window.recordList()->sortRequested(byDescription);
            emit window.recordList()->filterStateRequested(database::FilterState::Normal);
            settle();
            ASSERT_EQ(window.database().view().filterState(), database::FilterState::Normal);
            QSignalSpy newOrders(&window, &TForm1::sortOrderChanged);
            withSortDialog(c.change, c.ok);
            open();
            settle();
            EXPECT_EQ(window.database().view().index().descriptor, c.sort);
            EXPECT_EQ(window.database().view().filterState(), c.filter);
            EXPECT_EQ(window.recordList()->sortCaption(2),
                      c.filter == database::FilterState::Normal ? "Normal Filter" : "All Records");
            EXPECT_EQ(newOrders.count(), c.sort == byDescription ? 0 : 1);
            EXPECT_TRUE(prompt.shown.empty()) << prompt.texts().join('\n').toStdString();
        }
    }
}

// The dialog goes as it came: the field the user was typing in has the focus again.
TEST_F(MainWindowTest, TheFocusReturnsToTheFormFieldAfterTheSortDialog)
{
    auto *form = qobject_cast<RecordFormPages *>(window.formPages());
    QWidget *field = form->fieldControl(3);
    ASSERT_NE(field, nullptr);
    window.show();
    window.activateWindow();
    form->showField(3);
    field->setFocus();
    settle();
    ASSERT_EQ(window.focusWidget(), field);
    withSortDialog([](search::TSortDlg &dialog) { orderChoice(dialog.primaryOrder(), "Descending")->click(); }, true);
    window.action(Command::Sort)->trigger();
    settle();
    EXPECT_EQ(window.database().view().index().descriptor, (database::SortDescriptor{2, true, 0, false}));
    EXPECT_EQ(window.focusWidget(), field);
}

} // namespace
} // namespace numora::mainwin


namespace numora::mainwin {
namespace {

// Runs `work` on the modal window of type T as soon as it is open: the command that
// opens it may let the event loop run before the window shows.
template <typename T>
void whenOpen(const std::function<void(T &)> &work)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, work] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window)
            return;
        poll->stop();
        poll->deleteLater();
        work(*window);
    });
    poll->start(5);
}

// A collection of coins from two countries, listed by description without letter tabs,
// so the list shows every record the filter scope lets through.
class FilterCommandTest : public testing::Test {
protected:
    FilterCommandTest()
    {
        collection.writeRecords({{{1, "Aureus"}, {2, "Rome"}},
                                 {{1, "Denarius"}, {2, "Rome"}},
                                 {{1, "Drachm"}, {2, "Greece"}},
                                 {{1, "Sestertius"}, {2, "Rome"}},
                                 {{1, "Stater"}, {2, "Greece"}}});
        settings.folders = collection.folders();
        settings.databaseOptions.letterTabs = settings::LetterTabs::DontUse;
        startWindow();
    }

    void startWindow()
    {
        window = std::make_unique<TForm3>(settings, prompt, progress);
        window->start();
        emit window->recordList()->sortRequested(database::SortDescriptor{2, false, 0, false});
        QApplication::processEvents();
    }

    // What the end of a run does with the window: its settings saved, its tables closed.
    void endWindow()
    {
        const lifecycle::MainWindowTeardown teardown = window->teardown();
        EXPECT_TRUE(teardown.saveFilter());
        teardown.closeTables();
        window.reset();
    }

    QStringList shownDescriptions() const
    {
        QStringList descriptions;
        for (TFormatedButton *row : window->recordList()->rows())
            if (!row->texts().isEmpty())
                descriptions << row->columnTexts().value(0);
        return descriptions;
    }

    QString scopeCaption() const { return window->recordList()->sortCaption(2); }

    // Runs the Filter command; `work` does what the user does in "Set Filter".
    void runFilterCommand(const std::function<void(search::TFilterDlg &)> &work)
    {
        bool ran = false;
        whenOpen<search::TFilterDlg>([&](search::TFilterDlg &dialog) {
            ran = true;
            work(dialog);
        });
        window->action(Command::Filter)->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(ran);
    }

    // In "Set Filter": the condition Country = `country`, through the field's window.
    static void setCountryCondition(search::TFilterDlg &dialog, const QString &country)
    {
        QListWidget *all = dialog.allFields();
        for (int row = 0; row < all->count(); ++row)
            if (all->item(row)->data(Qt::UserRole).toInt() == database::record_column::fieldColumn(2))
                all->setCurrentRow(row);
        dialog.addSelectedField();
        whenOpen<search::TFieldFilterDlg>([country](search::TFieldFilterDlg &field) {
            field.operatorButton(search::FilterOperator::Equal)->click();
            static_cast<QLineEdit *>(field.firstEditor())->setText(country);
            field.accept();
        });
        dialog.editSelectedCondition();
    }

    test::CatalogueFolders collection;
    settings::RunSettings settings;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    std::unique_ptr<TForm3> window;
};

const QStringList kRoman = {"Aureus", "Denarius", "Sestertius"};
const QStringList kGreek = {"Drachm", "Stater"};

TEST_F(FilterCommandTest, ApplyShowsTheMatchesAndReversedTheOthersAlsoAfterARestart)
{
    ASSERT_EQ(shownDescriptions().size(), 5);
    runFilterCommand([](search::TFilterDlg &dialog) {
        setCountryCondition(dialog, QStringLiteral("Rome"));
        EXPECT_TRUE(dialog.applyButton()->isEnabled());
        dialog.done(search::TFilterDlg::Applied);
    });
    EXPECT_EQ(scopeCaption(), QStringLiteral("Normal Filter"));
    EXPECT_EQ(shownDescriptions(), kRoman);

    runFilterCommand([](search::TFilterDlg &dialog) {
        dialog.scopeButton(database::FilterState::Reversed)->setChecked(true);
        dialog.okButton()->click();
    });
    EXPECT_EQ(scopeCaption(), QStringLiteral("Reversed Filter"));
    EXPECT_EQ(shownDescriptions(), kGreek);

    // A new run starts on all records, as the product always has; the marks and the
    // filter are still there.
    endWindow();
    startWindow();
    EXPECT_EQ(scopeCaption(), QStringLiteral("All Records"));
    ASSERT_EQ(window->searchState().filter.count(), 1);
    EXPECT_FALSE(window->searchState().filter.at(0)->isUnset());
    emit window->recordList()->filterStateRequested(database::FilterState::Reversed);
    QApplication::processEvents();
    EXPECT_EQ(shownDescriptions(), kGreek);
    emit window->recordList()->filterStateRequested(database::FilterState::Normal);
    QApplication::processEvents();
    EXPECT_EQ(shownDescriptions(), kRoman);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'|').toStdString();
}

TEST_F(FilterCommandTest, ASaveAfterThePassMarksTheRecordByTheFilter)
{
    runFilterCommand([](search::TFilterDlg &dialog) {
        setCountryCondition(dialog, QStringLiteral("Rome"));
        dialog.applyButton()->click();
    });
    ASSERT_EQ(shownDescriptions(), kRoman);
    // The form shows the first record; the user moves it to Greece and leaves it.
    auto *pages = qobject_cast<RecordFormPages *>(window->formPages());
    ASSERT_NE(pages, nullptr);
    auto *country = qobject_cast<QComboBox *>(pages->fieldControl(1));
    ASSERT_NE(country, nullptr);
    country->setEditText(QStringLiteral("Greece"));
    ASSERT_TRUE(window->session().commit());
    emit window->recordList()->filterStateRequested(database::FilterState::Reversed);
    QApplication::processEvents();
    EXPECT_EQ(shownDescriptions(), (QStringList{"Aureus", "Drachm", "Stater"}));
}

TEST_F(FilterCommandTest, OkWithTheSameScopeLeavesTheListAlone)
{
    runFilterCommand([](search::TFilterDlg &dialog) {
        setCountryCondition(dialog, QStringLiteral("Rome"));
        dialog.okButton()->click(); // no pass: every mark is still as the table came
    });
    EXPECT_EQ(scopeCaption(), QStringLiteral("All Records"));
    EXPECT_EQ(shownDescriptions().size(), 5);
    EXPECT_EQ(window->searchState().filter.count(), 1) << "the condition stays in the filter";
}

} // namespace
} // namespace numora::mainwin
