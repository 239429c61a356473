// The account windows as the user sees them: which boxes the Login window shows, the
// masked password boxes, and the User Accounts window over a real users.lst.

#include "accounts/widgets/login_dialog.h"
#include "accounts/widgets/password_dialog.h"
#include "accounts/widgets/user_account_dialog.h"
#include "accounts/widgets/user_accounts_dialog.h"

#include "accounts/login.h"
#include "core/value_stream.h"
#include "settings/password_hash.h"

#include "platform/message_box_prompt.h"
#include "support/cheap_password_hashes.h"
#include "support/modal_dialogs.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace numora::accounts {
namespace {

TEST(LoginWindowTest, ShowsTheBoxesTheSystemNeeds)
{
    settings::ProgramOptions options;
    options.usersCount = settings::UsersCount::SingleUser;
    TLoginDlg single(kLoginCaption, loginFields(options));
    single.show();
    QApplication::processEvents();
    EXPECT_EQ(single.windowTitle(), "Login");
    EXPECT_FALSE(single.userIdBox()->isVisible());
    EXPECT_EQ(single.attempt().userId, "Supervisor");
    EXPECT_TRUE(single.passwordBox()->hasFocus());
    EXPECT_EQ(single.passwordBox()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(single.passwordBox()->maxLength(), 20);

    options.usersCount = settings::UsersCount::MultiUser;
    options.passwordMode = settings::PasswordMode::NotRequired;
    TLoginDlg multi(kSecurityCheckCaption, loginFields(options));
    multi.show();
    QApplication::processEvents();
    EXPECT_EQ(multi.windowTitle(), "Security Check");
    EXPECT_TRUE(multi.userIdBox()->isVisible());
    EXPECT_TRUE(multi.userIdBox()->hasFocus());
    EXPECT_EQ(multi.userIdBox()->maxLength(), 10);
    EXPECT_FALSE(multi.passwordBox()->isVisible());
}

TEST(PasswordWindowTest, AsksOneQuestionWithAMaskedBox)
{
    TPasswordDlg window("Enter New Password:");
    EXPECT_EQ(window.windowTitle(), "Password Dialog");
    EXPECT_EQ(window.question()->text(), "Enter New Password:");
    EXPECT_EQ(window.passwordBox()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window.passwordBox()->maxLength(), 20);
}

TEST(UserAccountWindowTest, AnEditShowsTheFolderButNeverThePassword)
{
    const UserAccount account{3, "Ann", "ann", settings::hashPassword("pw"), "data0003",
                              AccountStatus::NotActive, PublicAccess::None};
    TUserAccountDlg edit(&account, {});
    EXPECT_EQ(edit.windowTitle(), "User Account");
    EXPECT_EQ(edit.nameBox()->text(), "Ann");
    EXPECT_EQ(edit.nameBox()->maxLength(), 40);
    EXPECT_EQ(edit.userIdBox()->maxLength(), 10);
    EXPECT_EQ(edit.passwordBox()->text(), "");
    EXPECT_EQ(edit.passwordBox()->maxLength(), 10);
    ASSERT_NE(edit.dataDirectoryBox(), nullptr);
    EXPECT_TRUE(edit.dataDirectoryBox()->isReadOnly());
    EXPECT_EQ(edit.dataDirectoryBox()->text(), "data0003");
    EXPECT_EQ(edit.statusGroup()->checkedButton()->text(), "Not Active");
    EXPECT_EQ(edit.accessGroup()->checkedButton()->text(), "None");

    TUserAccountDlg added(nullptr, {});
    EXPECT_EQ(added.dataDirectoryBox(), nullptr);
    EXPECT_EQ(added.statusGroup()->checkedButton()->text(), "Active");
    EXPECT_EQ(added.accessGroup()->checkedButton()->text(), "Read and Write");
    added.show();
    added.nameBox()->setText("Bob");
    added.accept();
    EXPECT_TRUE(added.isVisible()) << "a user ID is needed too";
    added.userIdBox()->setText("bob");
    added.accept();
    EXPECT_FALSE(added.isVisible());
}

// The User Accounts window over a data root with two accounts and their folders.
class UserAccountsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders = settings::Folders::forProgramFolder(temp.path());
        for (const char *folder : {"data0001/BACKUP", "data0002/BACKUP"})
            QDir().mkpath(temp.file(folder));
        const QList<UserAccount> accounts{
            {1, "Zoe", "zoe", "", "data0001", AccountStatus::Active, PublicAccess::ReadAndWrite},
            {2, "Adam", "adam", "", "data0002", AccountStatus::Active, PublicAccess::ReadOnly},
        };
        ASSERT_TRUE(writeSettingsFile(temp.file("users.lst"), encodeUserAccounts(accounts)));
    }

    QStringList listed(const TUserAccountsDlg &window) const
    {
        QStringList names;
        for (int row = 0; row < window.names()->count(); ++row)
            names << window.names()->item(row)->text();
        return names;
    }

    test::TempFolder temp;
    settings::Folders folders;
    test::ScriptedPrompt prompt;
};

// The real message box: Enter at the deletion question is No, so a user and his data
// are never gone through one key pressed too soon.
TEST_F(UserAccountsWindowTest, EnterAtTheDeletionQuestionKeepsTheUser)
{
    platform::MessageBoxPrompt boxes;
    TUserAccountsDlg window(folders, boxes);
    window.show();
    window.askText = [](const QString &, const QString &) -> std::optional<QString> {
        ADD_FAILURE() << "asked to type YES after the question was answered No";
        return QStringLiteral("YES");
    };
    QString asked;
    bool noIsDefault = false;
    test::whenShown<QMessageBox>([&](QMessageBox &box) {
        asked = box.text();
        noIsDefault = box.defaultButton() == box.button(QMessageBox::No);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QListWidget &names = *window.names();
    QTest::mouseClick(names.viewport(), Qt::LeftButton, {}, names.visualItemRect(names.item(0)).center());
    ASSERT_EQ(names.currentItem()->text(), "Adam");
    QTest::mouseClick(window.deleteButton(), Qt::LeftButton);

    EXPECT_EQ(asked, "Delete Selected User and his Data?");
    EXPECT_TRUE(noIsDefault);
    EXPECT_EQ(listed(window), QStringList({"Adam", "Zoe"}));
    EXPECT_TRUE(QDir(temp.file("data0002")).exists());
    window.closeButton()->click();
    EXPECT_EQ(readUserAccounts(folders).accounts.size(), 2);
}

TEST_F(UserAccountsWindowTest, DeletionTakesYesInCapitalsOnly)
{
    TUserAccountsDlg window(folders, prompt);
    EXPECT_EQ(window.windowTitle(), "User Accounts");
    EXPECT_EQ(listed(window), QStringList({"Adam", "Zoe"}));
    QStringList asked;
    QString typed;
    window.askText = [&](const QString &caption, const QString &question) -> std::optional<QString> {
        asked << caption << question;
        return typed;
    };
    for (const char *answer : {"yes", "Yes", "YES "}) {
        typed = answer;
        window.deleteSelected();
        EXPECT_EQ(listed(window), QStringList({"Adam", "Zoe"})) << answer;
    }
    EXPECT_EQ(asked.mid(0, 2), QStringList({"Confirm User Deletion", "Type in YES:"}));
    EXPECT_EQ(prompt.shown.front().text, "Delete Selected User and his Data?");
    EXPECT_EQ(prompt.shown.front().kind, MessageKind::Confirmation);

    prompt.answer(Button::No);
    typed = "YES";
    window.deleteSelected();
    EXPECT_EQ(listed(window), QStringList({"Adam", "Zoe"})) << "No at the first question";

    window.deleteSelected();
    EXPECT_EQ(listed(window), QStringList({"Zoe"}));
    EXPECT_FALSE(QDir(temp.file("data0002")).exists());
    EXPECT_TRUE(QDir(temp.file("data0001")).exists());
    window.closeButton()->click();
    EXPECT_EQ(readUserAccounts(folders).accounts.size(), 1);
}

TEST_F(UserAccountsWindowTest, NewAndEditGoThroughTheAccountWindowAndTheFileIsWrittenAtClose)
{
    TUserAccountsDlg window(folders, prompt);
    window.runAccountWindow = [](TUserAccountDlg &account) {
        account.nameBox()->setText("Mia");
        account.userIdBox()->setText("mia");
        account.passwordBox()->setText("secret");
        return int(QDialog::Accepted);
    };
    window.newButton()->click();
    EXPECT_EQ(listed(window), QStringList({"Adam", "Mia", "Zoe"}));
    EXPECT_TRUE(QDir(temp.file("data0003/BACKUP")).exists());
    EXPECT_EQ(readUserAccounts(folders).accounts.size(), 2) << "written only at close";

    // Giving Zoe Adam's name is refused and the account window stays open.
    window.names()->setCurrentRow(2);
    bool closedWithAdamsName = true;
    window.runAccountWindow = [&](TUserAccountDlg &account) {
        account.show();
        account.nameBox()->setText("Adam");
        account.accept();
        closedWithAdamsName = !account.isVisible();
        account.nameBox()->setText("Zoey");
        return int(QDialog::Accepted);
    };
    window.editButton()->click();
    EXPECT_FALSE(closedWithAdamsName);
    EXPECT_EQ(prompt.texts(), QStringList{message::kNameInUse});
    EXPECT_EQ(listed(window), QStringList({"Adam", "Mia", "Zoey"}));

    window.reject();
    const UserAccountList stored = readUserAccounts(folders);
    ASSERT_EQ(stored.accounts.size(), 3);
    EXPECT_EQ(stored.accounts[0].name, "Zoey");
    EXPECT_TRUE(settings::passwordMatches(stored.accounts[2].password, "secret"));
}

TEST_F(UserAccountsWindowTest, ADamagedListIsShownButCannotBeChanged)
{
    const QByteArray whole = *readSettingsFile(temp.file("users.lst"));
    const QByteArray damaged = whole.left(whole.size() - 3);
    ASSERT_TRUE(writeSettingsFile(temp.file("users.lst"), damaged));
    TUserAccountsDlg window(folders, prompt);
    EXPECT_EQ(prompt.texts(), QStringList{message::kAccountFileDamaged});
    EXPECT_EQ(listed(window), QStringList{"Zoe"});
    for (QPushButton *button : {window.editButton(), window.newButton(), window.deleteButton()})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    window.closeButton()->click();
    EXPECT_EQ(*readSettingsFile(temp.file("users.lst")), damaged);
    EXPECT_EQ(prompt.shown.size(), 1u);
}

// Passwords are stored hashed and never shown, so an empty box keeps the password; the
// supervisor takes one away with "No password", which the window then shows ticked.
TEST_F(UserAccountsWindowTest, NoPasswordTakesThePasswordAwayAndAnEmptyBoxKeepsIt)
{
    const QList<UserAccount> accounts{
        {1, "Zoe", "zoe", settings::hashPassword("z"), "data0001", AccountStatus::Active, PublicAccess::ReadAndWrite},
        {2, "Adam", "adam", settings::hashPassword("a"), "data0002", AccountStatus::Active, PublicAccess::ReadOnly},
    };
    ASSERT_TRUE(writeSettingsFile(temp.file("users.lst"), encodeUserAccounts(accounts)));
    {
        TUserAccountsDlg window(folders, prompt);
        window.names()->setCurrentRow(0); // Adam
        window.runAccountWindow = [](TUserAccountDlg &account) {
            EXPECT_FALSE(account.noPasswordBox()->isChecked());
            account.passwordBox()->setText("dropped");
            account.noPasswordBox()->click();
            EXPECT_FALSE(account.passwordBox()->isEnabled());
            EXPECT_EQ(account.passwordBox()->text(), "");
            return int(QDialog::Accepted);
        };
        window.editButton()->click();
        window.names()->setCurrentRow(1); // Zoe: nothing typed
        window.runAccountWindow = [](TUserAccountDlg &) { return int(QDialog::Accepted); };
        window.editButton()->click();
        window.closeButton()->click();
    }

    settings::ProgramOptions options;
    options.passwordMode = settings::PasswordMode::Required;
    options.usersCount = settings::UsersCount::MultiUser;
    const UserAccountList stored = readUserAccounts(folders);
    struct Case {
        const char *userId, *password;
        LoginOutcome outcome;
    };
    for (const Case &c : {Case{"adam", "", LoginOutcome::Accepted}, Case{"adam", "a", LoginOutcome::Rejected},
                          Case{"zoe", "z", LoginOutcome::Accepted}, Case{"zoe", "", LoginOutcome::Rejected}}) {
        settings::LoginState login;
        settings::Folders loginFolders = folders;
        EXPECT_EQ(logIn(login, loginFolders, options, stored, {c.userId, c.password}), c.outcome)
            << c.userId << " " << c.password;
    }

    TUserAccountsDlg again(folders, prompt);
    again.names()->setCurrentRow(0);
    bool shownTicked = false;
    again.runAccountWindow = [&](TUserAccountDlg &account) {
        shownTicked = account.noPasswordBox()->isChecked() && !account.passwordBox()->isEnabled();
        return int(QDialog::Rejected);
    };
    again.editButton()->click();
    EXPECT_TRUE(shownTicked);
    EXPECT_TRUE(prompt.shown.empty());
}

// users.lst with a status or access byte no version writes. The supervisor is told when
// the window opens, Edit shows the choice that grants least (it used to find no button for
// the stored value and crash), the login gets no more than that, and closing the window
// stores what was shown.
TEST_F(UserAccountsWindowTest, HostileStatusAndAccessBytesGrantNothing)
{
    struct Case {
        quint8 status, access;
        AccountStatus readStatus;
        PublicAccess readAccess;
    };
    const std::vector<Case> cases = {
        {2, 0, AccountStatus::NotActive, PublicAccess::ReadAndWrite},
        {255, 1, AccountStatus::NotActive, PublicAccess::ReadOnly},
        {0, 3, AccountStatus::Active, PublicAccess::None},
        {0, 255, AccountStatus::Active, PublicAccess::None},
        {128, 128, AccountStatus::NotActive, PublicAccess::None},
    };
    const QStringList statusText{"Active", "Not Active"};
    const QStringList accessText{"Read and Write", "Read Only", "None"};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(c.access));
        QByteArray bytes = encodeUserAccounts(
            {{1, "Zoe", "zoe", "", "data0001", AccountStatus::Active, PublicAccess::ReadAndWrite}});
        bytes[bytes.size() - 3] = char(c.status); // the item's last two bytes, then the list's end
        bytes[bytes.size() - 2] = char(c.access);
        ASSERT_TRUE(writeSettingsFile(temp.file("users.lst"), bytes));

        settings::LoginState login;
        settings::Folders loginFolders = folders;
        const LoginOutcome outcome =
            logIn(login, loginFolders, settings::ProgramOptions{}, readUserAccounts(folders), {"zoe", ""});
        EXPECT_EQ(outcome, c.readStatus == AccountStatus::Active ? LoginOutcome::Accepted
                                                                 : LoginOutcome::AccountDeactivated);
        EXPECT_EQ(int(login.accessLevel), int(c.readAccess) + 1);

        prompt.shown.clear();
        TUserAccountsDlg window(folders, prompt);
        EXPECT_EQ(prompt.texts(), QStringList{message::accountsReadAsRestrictive({"Zoe"})});
        EXPECT_EQ(prompt.shown.front().kind, MessageKind::Warning);
        QString shownStatus, shownAccess;
        window.runAccountWindow = [&](TUserAccountDlg &account) {
            shownStatus = account.statusGroup()->checkedButton()->text();
            shownAccess = account.accessGroup()->checkedButton()->text();
            return int(QDialog::Rejected);
        };
        window.editButton()->click();
        EXPECT_EQ(shownStatus, statusText[int(c.readStatus)]);
        EXPECT_EQ(shownAccess, accessText[int(c.readAccess)]);
        window.closeButton()->click();

        const UserAccountList stored = readUserAccounts(folders);
        ASSERT_EQ(stored.accounts.size(), 1);
        EXPECT_EQ(stored.accounts[0].status, c.readStatus);
        EXPECT_EQ(stored.accounts[0].publicAccess, c.readAccess);
        EXPECT_FALSE(stored.accounts[0].readAsRestrictive);
    }
}

} // namespace
} // namespace numora::accounts
