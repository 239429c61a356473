#include "maintenance/widgets/log_form.h"
#include "maintenance/widgets/maintenance_dialog.h"

#include "platform/strong_confirmation.h"
#include "support/open_catalogue.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::maintenance;

namespace {

// The supervisor, whom the folder rule lets maintain whatever folder is open.
const settings::LoginState kSupervisor;
const settings::Folders kAnyFolders;

struct Caption {
    Operation operation;
    QString caption;
    QString hint;
    bool markedFromReminder;
};

TEST(MaintenanceDialog, ShowsEveryOperationAndMarksWhatTheReminderAsksFor)
{
    test::OpenCatalogue catalogue({{{1, "Thaler"}}});
    const std::vector<Caption> captions = {
        {Operation::Reindex, "&Reindex Database", "Rebuild All Indexes", true},
        {Operation::DeleteIndexes, "Delete &Indexes", "Delete Indexes - Decreases Size Of Index File", false},
        {Operation::Pack, "&Pack Database", "Remove Deleted Records", true},
        {Operation::DeleteAllRecords, "Delete &All Records", "Very Dangerous - Use With Caution", false},
        {Operation::DeleteSelectedRecords, "&Delete Selected Records", "Delete All Displayed Records (Selected By A Filter)", false},
        {Operation::Repair, "Repair Data &File", "Try To Recreate A Corrupt Data File", false},
        {Operation::Backup, "&Backup", "Backup Current Data File", true},
        {Operation::Restore, "Re&store", "Restore Current Data File from The Backup File", false},
        {Operation::EditLists, "&Edit Lists", "Modify/Create/Delete List Items", false},
        {Operation::DisplayLog, "Display &Log", "Display Maintenance Log", false},
    };
    for (const bool fromReminder : {false, true}) {
        MaintenanceDialog dialog({catalogue.manager, catalogue.log, catalogue.prompt, catalogue.progress, {kSupervisor, kAnyFolders}}, {}, fromReminder);
        EXPECT_EQ(dialog.windowTitle(), "Database Maintenance");
        EXPECT_EQ(dialog.closeButton()->text(), "&Close");
        for (const Caption &c : captions) {
            SCOPED_TRACE(c.caption.toStdString());
            ASSERT_NE(dialog.button(c.operation), nullptr);
            EXPECT_EQ(dialog.button(c.operation)->text(), c.caption);
            EXPECT_EQ(dialog.button(c.operation)->toolTip(), c.hint);
            EXPECT_EQ(dialog.markerShown(c.operation), fromReminder && c.markedFromReminder);
        }
    }
}

// The title bar, laid out by the style at the width the window opens with and carrying
// the minimise, maximise and close buttons a window manager shows, has room for the whole
// caption in its bold font.
TEST(MaintenanceDialog, OpensWideEnoughForItsWholeTitle)
{
    test::OpenCatalogue catalogue({{{1, "Thaler"}}});
    MaintenanceDialog dialog({catalogue.manager, catalogue.log, catalogue.prompt, catalogue.progress, {kSupervisor, kAnyFolders}}, {}, false);
    dialog.show();
    QStyleOptionTitleBar bar;
    bar.initFrom(&dialog);
    bar.text = dialog.windowTitle();
    bar.titleBarFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                        | Qt::WindowCloseButtonHint;
    bar.rect = QRect(0, 0, dialog.width(), 24);
    const QRect label = dialog.style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, &dialog);
    QFont bold = dialog.font();
    bold.setBold(true);
    EXPECT_GE(label.width(), QFontMetrics(bold).horizontalAdvance(QStringLiteral("Database Maintenance")));
}

// The confirmation box capitalises what is typed, so "yes" is as good as "YES"; the
// backup runs, is logged, and "&Close" is usable again afterwards.
TEST(MaintenanceDialog, TypedYesInSmallLettersConfirms)
{
    test::OpenCatalogue catalogue({{{1, "Thaler"}}, {{1, "Ducat"}}});
    int backupsNoted = 0;
    MaintenanceHooks hooks;
    hooks.recordBackup = [&] { ++backupsNoted; };
    MaintenanceDialog dialog({catalogue.manager, catalogue.log, catalogue.prompt, catalogue.progress, {kSupervisor, kAnyFolders}}, std::move(hooks), false);
    QString typed;
    QString caption;
    auto *waiting = new QTimer;
    waiting->setInterval(10);
    QObject::connect(waiting, &QTimer::timeout, [&, waiting] {
        auto *confirmation = qobject_cast<platform::StrongConfirmation *>(QApplication::activeModalWidget());
        if (!confirmation)
            return;
        waiting->deleteLater();
        caption = confirmation->windowTitle();
        QTest::keyClicks(confirmation->entry(), "yes");
        typed = confirmation->entry()->text();
        confirmation->accept();
    });
    waiting->start();
    dialog.button(Operation::Backup)->click();

    EXPECT_EQ(caption, "Confirm Action");
    EXPECT_EQ(typed, "YES");
    EXPECT_EQ(backupsNoted, 1);
    ASSERT_EQ(catalogue.log.entries().size(), 1u);
    EXPECT_EQ(catalogue.log.entries()[0].description, "Database Backed Up - 2 records.");
    EXPECT_TRUE(dialog.closeButton()->isEnabled());
}

TEST(MaintenanceDialog, CloseIsDisabledWhileAnOperationRuns)
{
    test::OpenCatalogue catalogue({{{1, "Thaler"}}});
    std::vector<bool> closeEnabled;
    MaintenanceDialog *shown = nullptr;
    MaintenanceHooks hooks;
    hooks.strongConfirm = [](const QString &, const QString &) { return QStringLiteral("YES"); };
    hooks.withProgress = [&](const QString &, const std::function<void()> &pass) {
        closeEnabled.push_back(shown->closeButton()->isEnabled());
        pass();
    };
    MaintenanceDialog dialog({catalogue.manager, catalogue.log, catalogue.prompt, catalogue.progress, {kSupervisor, kAnyFolders}}, std::move(hooks), false);
    shown = &dialog;
    QFile(catalogue.collection.databaseFile("BACKUP")).open(QIODevice::WriteOnly); // the backup fails
    dialog.button(Operation::Backup)->click();
    EXPECT_EQ(closeEnabled, std::vector<bool>{false});
    EXPECT_TRUE(dialog.closeButton()->isEnabled()) << "given back after a failure";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

struct LogFixture {
    LogFixture()
    {
        int second = 0;
        database::ActivityLog writer(folder.path(), prompt, [&] { return QDateTime(QDate(2024, 3, 9), QTime(10, 0, second)); });
        for (const char *description : {"a", "b", "c"}) {
            writer.add("Coins", description);
            ++second;
        }
        log.read();
    }
    QStringList descriptions(const QTableWidget &grid) const
    {
        QStringList texts;
        for (int row = 0; row < grid.rowCount(); ++row)
            texts << grid.item(row, 3)->text();
        return texts;
    }

    test::TempFolder folder;
    test::ScriptedPrompt prompt;
    database::ActivityLog log{folder.path(), prompt};
};

TEST(MaintenanceLog, ShowsTheEntriesInFourColumns)
{
    LogFixture f;
    TLogForm form(f.log, f.prompt);
    EXPECT_EQ(form.windowTitle(), "Maintenance Log");
    QTableWidget &grid = *form.grid();
    const QStringList headers = {"Date", "Time", "Database File", "Description"};
    const int widths[] = {80, 80, 150, 500};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(grid.horizontalHeaderItem(column)->text(), headers[column]);
        EXPECT_EQ(grid.columnWidth(column), widths[column]);
    }
    EXPECT_EQ(f.descriptions(grid), QStringList({"a", "b", "c"}));
    EXPECT_EQ(grid.item(0, 2)->text(), "Coins");
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(MaintenanceLog, DeleteAndClearAskFirst)
{
    struct Case {
        const char *name;
        bool clear;
        Button answer;
        QString question;
        QStringList left;
    };
    const std::vector<Case> cases = {
        {"delete, yes", false, Button::Yes, "Remove Selected Items?", {"b"}},
        {"delete, no", false, Button::No, "Remove Selected Items?", {"a", "b", "c"}},
        {"clear, yes", true, Button::Yes, "Delete ALL Items?", {}},
        {"clear, no", true, Button::No, "Delete ALL Items?", {"a", "b", "c"}},
    };
    for (const Case &c : cases) {
        LogFixture f;
        TLogForm form(f.log, f.prompt);
        form.grid()->setSelectionMode(QAbstractItemView::MultiSelection);
        form.grid()->selectRow(0);
        form.grid()->selectRow(2);
        f.prompt.answer(c.answer);
        (c.clear ? form.clearButton() : form.deleteButton())->click();
        EXPECT_EQ(f.prompt.texts(), QStringList{c.question}) << c.name;
        EXPECT_EQ(f.descriptions(*form.grid()), c.left) << c.name;
        database::ActivityLog reread(f.folder.path(), f.prompt);
        reread.read();
        EXPECT_EQ(reread.entries().size(), size_t(c.left.size())) << c.name << ": log.dat follows";
    }
}

} // namespace
