// The manual's table of who may do what on a shared folder, read from the manual page
// itself, against the real main window: each kind of user logs in, the window opens the
// public database (or the user's own), and every command the table names must be offered
// exactly where the table says Yes. A row the program does not know, or a cell it does
// not match, fails, so the manual and the program cannot drift apart unnoticed.

#include "accounts/login.h"
#include "accounts/user_accounts.h"
#include "options/options_navigation.h"
#include "mainwin/widgets/main_window.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/record_row_button.h"
#include "options/widgets/options_window.h"
#include "mainwin/widgets/record_speed_bar.h"
#include "core/progress.h"
#include "database/database_manager.h"
#include "support/catalogue_folders.h"
#include "support/modal_dialogs.h"
#include "support/scripted_prompt.h"
#include "settings/login_state.h"
#include "store/folder_lookup.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace numora::mainwin {
namespace {

struct TableRow {
    QString command;
    QStringList cells; // one "Yes" or "No" per column, in the table's column order
};

struct AccessTable {
    QStringList columns;
    QList<TableRow> rows;
};

QString cellText(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

AccessTable readAccessTable()
{
    QFile page(QStringLiteral(NUMORA_MANUAL_DIR "/sharing.html"));
    if (!page.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(page.readAll());
    const QRegularExpression tableAt(QStringLiteral("<table id=\"access-rights\">(.*?)</table>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression rowAt(QStringLiteral("<tr>(.*?)</tr>"),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression cellAt(QStringLiteral("<t[hd]>(.*?)</t[hd]>"),
                                    QRegularExpression::DotMatchesEverythingOption);
    AccessTable table;
    const QString body = tableAt.match(html).captured(1);
    for (const QRegularExpressionMatch &row : rowAt.globalMatch(body)) {
        QStringList cells;
        for (const QRegularExpressionMatch &cell : cellAt.globalMatch(row.captured(1)))
            cells << cellText(cell.captured(1));
        if (cells.isEmpty())
            continue;
        if (table.columns.isEmpty())
            table.columns = cells.mid(1);
        else
            table.rows.append({cells.first(), cells.mid(1)});
    }
    return table;
}

// Who logs in, and whether the open database is the public one or the account's own.
struct Identity {
    QString userId;
    bool ownFolder = false;
};

const std::map<QString, Identity> &identities()
{
    static const std::map<QString, Identity> byColumn = {
        {"Supervisor", {"Supervisor"}},
        {"Read and Write", {"rita"}},
        {"Read Only", {"otto"}},
        {"None", {"nina"}},
        {"Own folder", {"otto", true}},
    };
    return byColumn;
}

accounts::UserAccountList accountList()
{
    accounts::UserAccountList list;
    const auto add = [&list](int number, const QString &userId, accounts::PublicAccess access) {
        accounts::UserAccount account;
        account.number = number;
        account.name = userId;
        account.userId = userId;
        account.dataDirectory = QStringLiteral("data%1").arg(number, 4, 10, QLatin1Char('0'));
        account.publicAccess = access;
        list.accounts.append(account);
    };
    add(1, "rita", accounts::PublicAccess::ReadAndWrite);
    add(2, "otto", accounts::PublicAccess::ReadOnly);
    add(3, "nina", accounts::PublicAccess::None);
    return list;
}

// Whether the Options window lets this user onto the supervisor's pages.
bool reachesSupervisorPages(TForm1 &window)
{
    bool reached = false;
    test::whenShown<options::OptionsWindow>([&reached](options::OptionsWindow &options) {
        options.beep = [] {};
        options.findChild<QTabWidget *>()->setCurrentIndex(int(options::OptionsPage::Users));
        reached = options.currentPage() == options::OptionsPage::Users;
        options.reject();
    });
    window.action(Command::Options)->trigger();
    QApplication::processEvents();
    return reached;
}

bool formTakesTyping(const TForm1 &window)
{
    if (!window.recordSpeedBar()->button(RecordButton::Undo)->isEnabled())
        return false;
    for (const QLineEdit *field : window.recordFormPane()->findChildren<QLineEdit *>())
        if (field->isEnabled() && !field->isReadOnly())
            return true;
    return false;
}

// A folder in use has its master table and copy buffer, which a read-only user could not
// make. `filtered`: a user who may write has filtered its order too, so the filter's
// index is there.
void useFolder(const test::CatalogueFolders &collection, bool filtered)
{
    test::ScriptedPrompt prompt;
    NoProgress progress;
    database::DatabaseManager used(prompt, progress);
    used.programFolder = collection.programFolder();
    used.location.folder = collection.databaseFolder();
    ASSERT_TRUE(used.openDatabase());
    if (filtered) {
        ASSERT_TRUE(used.view().setFilterState(database::FilterState::Normal));
        ASSERT_TRUE(used.view().setFilterState(database::FilterState::AllRecords));
    }
}

using Probe = std::function<bool(TForm1 &)>;

const std::map<QString, Probe> &probes()
{
    const auto offered = [](Command command) {
        return Probe([command](TForm1 &window) { return window.action(command)->isEnabled(); });
    };
    const auto button = [](RecordButton which) {
        return Probe([which](TForm1 &window) { return window.recordSpeedBar()->button(which)->isEnabled(); });
    };
    static const std::map<QString, Probe> byRow = {
        {"New Record", offered(Command::NewRecord)},
        {"Change a record (typing into the form, Undo)", formTakesTyping},
        {"Delete Record", button(RecordButton::Delete)},
        {"Copy Record", button(RecordButton::Copy)},
        {"Replace", offered(Command::Replace)},
        {"Import", offered(Command::Import)},
        {"Export", offered(Command::Export)},
        {"Maintenance (Reindex, Delete Indexes, Pack, Delete All Records, Delete Selected Records, "
         "Repair, Backup, Restore, Edit Lists)",
         offered(Command::Maintenance)},
        {"Options: User Interface, Data, Date, Fonts and Colors", offered(Command::Options)},
        {"Options: Security and Users, User Accounts", reachesSupervisorPages},
        {"Password (your own)", offered(Command::Password)},
        {"Load Database", offered(Command::LoadDatabase)},
        {"Sort, Filter",
         [](TForm1 &window) {
             return window.action(Command::Sort)->isEnabled() && window.action(Command::Filter)->isEnabled();
         }},
    };
    return byRow;
}

TEST(AccessRightsTable, TheWindowOffersWhatTheManualsTableSays)
{
    const AccessTable table = readAccessTable();
    ASSERT_EQ(table.columns, QStringList(
        {"Supervisor", "Read and Write", "Read Only", "None", "Own folder"}));
    ASSERT_FALSE(table.rows.isEmpty());
    for (const TableRow &row : table.rows) {
        ASSERT_TRUE(probes().contains(row.command)) << "no check for the row " << row.command.toStdString();
        ASSERT_EQ(row.cells.size(), table.columns.size()) << row.command.toStdString();
    }

    for (qsizetype column = 0; column < table.columns.size(); ++column) {
        const Identity &who = identities().at(table.columns[column]);
        SCOPED_TRACE(table.columns[column].toStdString());
        test::CatalogueFolders collection;
        collection.writeDescriptions({"Aureus", "Denarius"});
        settings::RunSettings run;
        run.folders = collection.folders();
        run.programOptions.usersCount = settings::UsersCount::MultiUser;
        ASSERT_EQ(accounts::logIn(run.login, run.folders, run.programOptions, accountList(), {who.userId, {}}),
                  accounts::LoginOutcome::Accepted);
        // The collection's tables stand for the database the user opens: the public one,
        // or, with the public folder elsewhere, the account's own.
        run.folders.databaseFolder = collection.databaseFolder();
        if (who.ownFolder)
            run.folders.dataRoot = collection.databaseFile("elsewhere");
        ASSERT_EQ(store::isSameFolder(run.folders.databaseFolder, run.folders.publicDatabaseFolder()),
                  !who.ownFolder);

        test::ScriptedPrompt prompt;
        NoProgress progress;
        ASSERT_NO_FATAL_FAILURE(useFolder(collection, false));
        TForm3 window(run, prompt, progress);
        ASSERT_TRUE(window.start());
        QApplication::processEvents();
        for (const TableRow &row : table.rows) {
            const bool expected = row.cells[column] == "Yes";
            EXPECT_EQ(probes().at(row.command)(window), expected) << row.command.toStdString();
        }
    }
}

// A read-only user whose filter leaves the list empty is told there is nothing to show,
// not offered a new record he could not store, also after clicking the list's empty rows.
TEST(AccessRightsTable, AnEmptyListInTheReadOnlyStateSaysItHasNoRecords)
{
    test::CatalogueFolders collection;
    collection.writeDescriptions({"Aureus", "Denarius"});
    settings::RunSettings run;
    run.folders = collection.folders();
    run.programOptions.usersCount = settings::UsersCount::MultiUser;
    ASSERT_EQ(accounts::logIn(run.login, run.folders, run.programOptions, accountList(), {"otto", {}}),
              accounts::LoginOutcome::Accepted);
    run.folders.databaseFolder = collection.databaseFolder();
    test::ScriptedPrompt prompt;
    NoProgress progress;
    ASSERT_NO_FATAL_FAILURE(useFolder(collection, true));
    TForm3 window(run, prompt, progress);
    ASSERT_TRUE(window.start());
    QApplication::processEvents();
    const auto status = [&window] {
        return window.recordFormPane()->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly)->text();
    };
    ASSERT_EQ(status(), "Read Only Access");

    const std::unique_ptr<QMenu> filterMenu = window.recordList()->createFilterMenu();
    for (QAction *item : filterMenu->actions())
        if (item->text() == "&Normal Filter")
            item->trigger();
    QApplication::processEvents();
    ASSERT_EQ(window.recordList()->sortCaption(2), "Normal Filter") << prompt.texts().join(" | ").toStdString();
    ASSERT_TRUE(window.recordList()->rows().value(0)->texts().isEmpty()) << "no record is marked";

    for (const char *step : {"filtered", "an empty row clicked"}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(status(), "No Records");
        EXPECT_FALSE(window.action(Command::NewRecord)->isEnabled());
        for (const RecordButton button : {RecordButton::Delete, RecordButton::Undo, RecordButton::Print,
                                          RecordButton::Synchronize, RecordButton::Copy, RecordButton::Paste})
            EXPECT_FALSE(window.recordSpeedBar()->button(button)->isEnabled()) << int(button);
        QTest::mouseClick(window.recordList()->rows().value(0), Qt::LeftButton);
        QApplication::processEvents();
    }
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

} // namespace
} // namespace numora::mainwin
