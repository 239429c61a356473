/*
 * Tests how a login attempt picks an identity, a database folder and an access level, and what a
 * later security check or guarded operation may do with them. logIn compares a user ID and
 * password with the supervisor password in ProgramOptions or with the first account that has that
 * user ID. It then writes the LoginState and points Folders::databaseFolder at the public folder
 * or at the account's own folder. The fixture keeps login, folders, options and accounts between
 * calls, so each logInAs sees what the one before it left. checkIdentity, used for security
 * checks, changes the identity here but not the open folder. mayRunGuarded then decides from the
 * identity and that folder. One test also reads a damaged options.dat and checks that each damaged
 * choice falls back to its most restrictive value.
 */
#include "accounts/login.h"

#include "settings/password_hash.h"
#include "core/value_stream.h"
#include "lifecycle/entry_sequence.h"

#include "support/cheap_password_hashes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace numora::accounts {
namespace {

using settings::AccessLevel;
using settings::PasswordMode;
using settings::PublicFilesAccess;

// Gives the account the name "Name <number>" and the default folder for its number, which is
// data0001 for 1, as the folder checks below expect.
UserAccount account(int number, const QString &userId, const QString &password,
                    AccountStatus status = AccountStatus::Active,
                    PublicAccess access = PublicAccess::ReadAndWrite)
{
    return {number, "Name " + QString::number(number), userId, password,
            defaultAccountFolderName(number), status, access};
}

// A multi-user installation with a protected supervisor and three accounts; accounts 1
// and 2 share a user ID.
class LoginTest : public ::testing::Test {
protected:
    LoginTest()
    {
        // Account 1's password is hashed while account 2's is plain text, and account 4's is
        // empty, so both stored forms and no password are covered. Account 3 is deactivated with
        // read-only access, and account 4 has no public access.
        folders = settings::Folders::forProgramFolder("/srv/numora");
        options.passwordMode = PasswordMode::Required;
        options.usersCount = settings::UsersCount::MultiUser;
        options.supervisorPassword = settings::hashPassword("boss");
        accounts.accounts = {
            account(1, "kim", settings::hashPassword("first")),
            account(2, "kim", "second"),
            account(3, "off", "pw", AccountStatus::NotActive, PublicAccess::ReadOnly),
            account(4, "viewer", "", AccountStatus::Active, PublicAccess::None),
        };
        // Starts as supervisor, so a rejected attempt must visibly clear the flag.
        login.supervisor = true;
    }

    LoginOutcome logInAs(const QString &userId, const QString &password)
    {
        // Passes the fixture's own login and folders, so their changes persist into the test's
        // later checks.
        return logIn(login, folders, options, accounts, {userId, password});
    }

    settings::Folders folders;
    settings::ProgramOptions options;
    UserAccountList accounts;
    settings::LoginState login;
};

// "Supervisor" as user ID is checked against options.supervisorPassword, and under NotRequired any
// password passes. Accepted or rejected, the folder ends at the public database and the level at
// ReadWrite. The supervisor flag is set only when the attempt is accepted.
TEST_F(LoginTest, TheSupervisorNeedsTheSupervisorPasswordUnlessNoneIsRequired)
{
    struct Case {
        PasswordMode mode;
        QString password;
        LoginOutcome outcome;
    } cases[] = {
        {PasswordMode::Required, "boss", LoginOutcome::Accepted},
        {PasswordMode::Required, "Boss", LoginOutcome::Rejected},
        {PasswordMode::Required, "", LoginOutcome::Rejected},
        {PasswordMode::NotRequired, "anything at all", LoginOutcome::Accepted},
    };
    for (const Case &c : cases) {
        options.passwordMode = c.mode;
        EXPECT_EQ(logInAs("Supervisor", c.password), c.outcome) << c.password.toStdString();
        EXPECT_EQ(login.supervisor, c.outcome == LoginOutcome::Accepted);
        EXPECT_EQ(folders.databaseFolder, folders.publicDatabaseFolder());
        EXPECT_EQ(login.accessLevel, AccessLevel::ReadWrite);
    }
    // User IDs match exactly, so letter case counts.
    EXPECT_EQ(logInAs("supervisor", "boss"), LoginOutcome::Rejected) << "the ID is exact";
}

TEST_F(LoginTest, AUserGetsTheFirstAccountWithTheUserIdAndItsFolder)
{
    // Account 2's password "second" fails because the lookup stops at account 1, the first account
    // with user ID kim.
    EXPECT_EQ(logInAs("kim", "second"), LoginOutcome::Rejected) << "only the first kim counts";
    EXPECT_EQ(logInAs("kim", "first"), LoginOutcome::Accepted);
    EXPECT_FALSE(login.supervisor);
    EXPECT_EQ(login.userId, "kim");
    EXPECT_EQ(folders.databaseFolder, "/srv/numora/data0001");
    EXPECT_EQ(login.accessLevel, AccessLevel::ReadWrite);
    // A failed login sends the folder back to the public database, although the accepted login
    // just before had opened data0001.
    EXPECT_EQ(logInAs("nobody", ""), LoginOutcome::Rejected);
    EXPECT_EQ(folders.databaseFolder, folders.publicDatabaseFolder());
}

// The right password for a deactivated account still sets that account's folder and its ReadOnly
// level before AccountDeactivated is reported. A wrong password stays Rejected, so only someone
// who knows the password learns that the account is deactivated.
TEST_F(LoginTest, ADeactivatedAccountIsSetUpAndThenTurnedAway)
{
    EXPECT_EQ(logInAs("off", "pw"), LoginOutcome::AccountDeactivated);
    EXPECT_EQ(folders.databaseFolder, "/srv/numora/data0003");
    EXPECT_EQ(login.accessLevel, AccessLevel::ReadOnly);
    EXPECT_EQ(logInAs("off", "wrong"), LoginOutcome::Rejected);
}

TEST_F(LoginTest, WithoutRequiredPasswordsAnyPasswordPasses)
{
    options.passwordMode = PasswordMode::NotRequired;
    EXPECT_EQ(logInAs("kim", "whatever"), LoginOutcome::Accepted);
}

// viewer's own account grants no public access. Each program-wide choice other than PerAccount
// replaces that setting, so ReadAndWrite lifts viewer to ReadWrite, and under PerAccount the
// account's None applies.
TEST_F(LoginTest, TheProgramWideAccessGoesBeforeTheAccounts)
{
    struct Case {
        PublicFilesAccess programWide;
        AccessLevel level;
    } cases[] = {
        {PublicFilesAccess::PerAccount, AccessLevel::None},
        {PublicFilesAccess::ReadAndWrite, AccessLevel::ReadWrite},
        {PublicFilesAccess::ReadOnly, AccessLevel::ReadOnly},
        {PublicFilesAccess::None, AccessLevel::None},
    };
    for (const Case &c : cases) {
        options.publicFilesAccess = c.programWide;
        ASSERT_EQ(logInAs("viewer", ""), LoginOutcome::Accepted);
        EXPECT_EQ(login.accessLevel, c.level) << int(c.programWide);
    }
}

// options.dat as damage or a hand edit leaves it: each 2-byte choice holds a value no
// version writes. Read back from the program folder, it must grant no more than the choice
// that grants least: a password asked for, no public access, the login window shown.
TEST_F(LoginTest, HostileProgramOptionsGrantNothing)
{
    struct Case {
        int offset; // of the 2-byte choice in the file
        qint16 value;
        const char *field;
    };
    // Starts from an accepted file with no password, a single user and an empty data root, so the
    // text field holds only its length byte.
    settings::ProgramOptions stored = options;
    stored.passwordMode = PasswordMode::NotRequired;
    stored.usersCount = settings::UsersCount::SingleUser;
    stored.dataRoot.clear();
    const QByteArray clean = settings::encodeProgramOptions(stored);
    const int usersCountOffset = 5; // after the two choices and the empty text's length byte
    // The layout is password mode at bytes 0-1, program-wide access at 2-3, the data root's length
    // byte at 4 and the users count at 5-6.
    const std::vector<Case> cases = {
        {0, 2, "Password"},
        {0, -1, "Password"},
        {0, 0x7fff, "Password"},
        {2, 4, "Public Files Access Rights (All Users)"},
        {2, -1, "Public Files Access Rights (All Users)"},
        {2, qint16(0x8000), "Public Files Access Rights (All Users)"},
        {usersCountOffset, 2, "Users Count"},
        {usersCountOffset, -2, "Users Count"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        test::TempFolder home;
        QByteArray bytes = clean;
        // Writes the value low byte first, so 0x7fff becomes ff 7f and -1 becomes ff ff.
        bytes[c.offset] = char(quint16(c.value) & 0xff);
        bytes[c.offset + 1] = char(quint16(c.value) >> 8);
        ASSERT_TRUE(writeSettingsFile(home.file("options.dat"), bytes));
        settings::Folders homeFolders = settings::Folders::forProgramFolder(home.path());
        settings::ProgramOptions read;
        const settings::ProgramOptionsLoad load = settings::loadProgramOptions(read, homeFolders);
        EXPECT_TRUE(load.read);
        // The file still counts as read, and the one damaged choice is named by its label as read
        // restrictively.
        EXPECT_EQ(load.readAsRestrictive, QStringList{c.field});

        // A damaged password mode or users count never skips the gate (the file stood for a
        // 1-user system without a password), an account that grants read and write gets no
        // more than the damaged program-wide choice allows, and a wrong supervisor password
        // is refused.
        const bool accessDamaged = c.offset == 2;
        EXPECT_EQ(lifecycle::loginGateSkipped(read), accessDamaged);
        options = read;
        ASSERT_EQ(logInAs("kim", "first"), LoginOutcome::Accepted);
        // kim's account grants ReadAndWrite, but a damaged program-wide choice reads as None and
        // overrides it.
        EXPECT_EQ(login.accessLevel, accessDamaged ? AccessLevel::None : AccessLevel::ReadWrite);
        if (c.offset == 0) {
            EXPECT_EQ(logInAs("Supervisor", "guess"), LoginOutcome::Rejected);
        }
    }
}

// Single user hides the user ID box, presets Supervisor and focuses the password box. Multi-user
// shows both boxes without focusing the password. NotRequired hides the password box.
TEST_F(LoginTest, TheWindowAsksWhatTheSystemNeeds)
{
    options.usersCount = settings::UsersCount::SingleUser;
    const LoginFields single = loginFields(options);
    EXPECT_FALSE(single.userIdShown);
    EXPECT_EQ(single.presetUserId, "Supervisor");
    EXPECT_TRUE(single.passwordShown && single.passwordFocused);

    options.usersCount = settings::UsersCount::MultiUser;
    EXPECT_TRUE(loginFields(options).userIdShown && loginFields(options).passwordShown);
    EXPECT_FALSE(loginFields(options).passwordFocused);
    options.passwordMode = PasswordMode::NotRequired;
    EXPECT_FALSE(loginFields(options).passwordShown);
}

TEST_F(LoginTest, ASecurityCheckThatFailsChangesNothing)
{
    // A user without access to the public folder mistyping must not end up with full
    // rights on it.
    ASSERT_EQ(logInAs("viewer", ""), LoginOutcome::Accepted);
    folders.databaseFolder = folders.publicDatabaseFolder(); // as a supervisor left it
    const settings::LoginState before = login;
    const QString folderBefore = folders.databaseFolder;
    // The three failures are a wrong password, a deactivated account with its right password and a
    // wrong supervisor password. In logIn the second would have moved the folder, but here none
    // may change the state.
    for (const LoginAttempt &attempt :
         {LoginAttempt{"viewer", "typo"}, LoginAttempt{"off", "pw"}, LoginAttempt{"Supervisor", "x"}}) {
        EXPECT_NE(checkIdentity(login, folders, options, accounts, attempt), LoginOutcome::Accepted);
        EXPECT_EQ(login.supervisor, before.supervisor);
        EXPECT_EQ(login.userId, before.userId);
        EXPECT_EQ(login.accessLevel, before.accessLevel);
        EXPECT_EQ(folders.databaseFolder, folderBefore);
    }
}

TEST_F(LoginTest, AnAcceptedSecurityCheckTakesTheIdentityButKeepsTheOpenDatabase)
{
    ASSERT_EQ(logInAs("Supervisor", "boss"), LoginOutcome::Accepted);
    // A deactivated account found by checkIdentity leaves the supervisor identity in place.
    EXPECT_EQ(checkIdentity(login, folders, options, accounts, {"off", "pw"}),
              LoginOutcome::AccountDeactivated);
    EXPECT_TRUE(login.supervisor);
    // An accepted check takes viewer's identity and None level, but the public database opened for
    // the supervisor stays open.
    EXPECT_EQ(checkIdentity(login, folders, options, accounts, {"viewer", ""}),
              LoginOutcome::Accepted);
    EXPECT_FALSE(login.supervisor);
    EXPECT_EQ(login.userId, "viewer");
    EXPECT_EQ(login.accessLevel, AccessLevel::None);
    EXPECT_EQ(folders.databaseFolder, folders.publicDatabaseFolder());
    // ... and so the guarded operation may not run on the public database.
    EXPECT_FALSE(mayRunGuarded(login, folders, false));
}

// A check asks only when a supervisor password is set and passwords are Required. Removing either
// condition stops the asking.
TEST_F(LoginTest, SecurityChecksAskOnlyWhenAPasswordProtectsTheProgram)
{
    EXPECT_TRUE(securityCheckAsks(options));
    options.supervisorPassword.clear();
    EXPECT_FALSE(securityCheckAsks(options));
    options.supervisorPassword = "x";
    options.passwordMode = PasswordMode::NotRequired;
    EXPECT_FALSE(securityCheckAsks(options));
}

// On the public database the supervisor may run everything, and a ReadWrite user may run only
// operations that do not need the supervisor. Read-only and None users may run nothing there. In a
// user's own folder the None and ReadOnly cases both run, even for an operation marked as needing
// the supervisor.
TEST(GuardedOperationTest, RunsOnlyWhereTheIdentityMayChangeTheDatabase)
{
    const auto folders = [] {
        auto result = settings::Folders::forProgramFolder("/srv/numora");
        result.databaseFolder = result.publicDatabaseFolder();
        return result;
    }();
    auto privateFolders = folders;
    privateFolders.databaseFolder = "/srv/numora/data0001";
    struct Case {
        const char *name;
        bool supervisor;
        AccessLevel level;
        bool publicOpen;
        bool needsSupervisor;
        bool mayRun;
    } cases[] = {
        {"supervisor, public", true, AccessLevel::ReadWrite, true, true, true},
        {"user, public, read-write", false, AccessLevel::ReadWrite, true, false, true},
        {"user, public, supervisor's", false, AccessLevel::ReadWrite, true, true, false},
        {"user, public, read-only", false, AccessLevel::ReadOnly, true, false, false},
        {"user, public, none", false, AccessLevel::None, true, false, false},
        {"user, own folder, none", false, AccessLevel::None, false, true, true},
        {"user, own folder, read-only", false, AccessLevel::ReadOnly, false, false, true},
    };
    for (const Case &c : cases) {
        // The fields are filled in order: supervisor flag, user ID, access level.
        const settings::LoginState login{c.supervisor, "someone", c.level};
        EXPECT_EQ(mayRunGuarded(login, c.publicOpen ? folders : privateFolders, c.needsSupervisor),
                  c.mayRun)
            << c.name;
    }
}

} // namespace
} // namespace numora::accounts
