/*
 * Tests the password change, which asks for the old password when one is set, then the new one and
 * its reentry through a question callback. It stores a hash in the account's entry in users.lst
 * or, when the login state is left default, in ProgramOptions' supervisor password. SetUp seeds
 * users.lst with Ann's clear password and Bob's empty one. change() feeds scripted answers in
 * order and records each question. Tests check the questions, the prompt messages and the file
 * bytes, which must not change after a wrong answer, a Cancel or a damaged list. The last test
 * adds an account between questions and checks that the saved file keeps it.
 */
#include "accounts/password_change.h"

#include "accounts/account_editing.h"
#include "accounts/account_file_lock.h"

#include "core/value_stream.h"
#include "settings/password_hash.h"

#include "support/cheap_password_hashes.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <deque>

namespace numora::accounts {
namespace {

class PasswordChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // users.lst goes in the temp folder, the one readUserAccounts reads for these folders.
        folders = settings::Folders::forProgramFolder(temp.path());
        options.passwordMode = settings::PasswordMode::Required;
        ASSERT_TRUE(writeSettingsFile(temp.file("users.lst"), encodeUserAccounts(accounts)));
    }

    // Answers the password questions in order, keeping the questions asked; an answer of
    // nothing is Cancel.
    bool change(std::deque<std::optional<QString>> answers)
    {
        // answers is captured by reference and consumed from the front, so the nth question gets
        // the nth answer. An empty optional returns to PasswordChange as Cancel.
        PasswordChange passwordChange(login, folders, options, prompt,
                                      [&](const QString &question) -> std::optional<QString> {
                                          questions << question;
                                          const auto answer = answers.front();
                                          answers.pop_front();
                                          return answer;
                                      });
        return passwordChange.run();
    }

    // Reads the file anew on each call, so it shows what run() actually wrote.
    QString storedPassword(int index) const { return readUserAccounts(folders).accounts[index].password; }

    test::TempFolder temp;
    settings::Folders folders;
    settings::ProgramOptions options;
    settings::LoginState login;
    // An earlier version's list: the first password in the clear, the second none.
    QList<UserAccount> accounts{
        {1, "Ann", "ann", "old", "data0001", AccountStatus::Active, PublicAccess::ReadAndWrite},
        {2, "Bob", "bob", "", "data0002", AccountStatus::Active, PublicAccess::ReadAndWrite},
    };
    test::ScriptedPrompt prompt;
    QStringList questions;
};

// Ann's old password is clear text in the file and still matches. The new one is stored as a hash,
// and Bob's empty password is written back empty.
TEST_F(PasswordChangeTest, AUserChangesTheAccountsPasswordInTheFile)
{
    login = {false, "ann", settings::AccessLevel::ReadWrite};
    EXPECT_TRUE(change({"old", "new", "new"}));
    EXPECT_EQ(questions, QStringList({kOldPasswordQuestion, kNewPasswordQuestion, kReenterPasswordQuestion}));
    EXPECT_EQ(prompt.texts(), QStringList{message::kPasswordAccepted});
    EXPECT_TRUE(settings::passwordMatches(storedPassword(0), "new"));
    EXPECT_TRUE(settings::isPasswordHash(storedPassword(0)));
    EXPECT_EQ(storedPassword(1), "") << "the other account keeps having no password";
}

TEST_F(PasswordChangeTest, WithoutAPasswordTheOldOneIsNotAsked)
{
    // Bob has no password, so the first question is the new password and two answers suffice.
    login = {false, "bob", settings::AccessLevel::ReadWrite};
    EXPECT_TRUE(change({"new", "new"}));
    EXPECT_EQ(questions.first(), kNewPasswordQuestion);
}

// Each case ends at the first wrong answer or Cancel, and a Cancel shows no message.
TEST_F(PasswordChangeTest, WrongAnswersAndCancelStoreNothing)
{
    struct Case {
        const char *name;
        std::deque<std::optional<QString>> answers;
        QStringList messages;
    } cases[] = {
        {"wrong old password", {"OLD"}, {message::kWrongPassword}},
        {"cancel at the old password", {std::nullopt}, {}},
        {"reentered differently", {"old", "new", "neW"}, {message::kReenteredDifferent}},
        {"cancel at the reentry", {"old", "new", std::nullopt}, {}},
    };
    login = {false, "ann", settings::AccessLevel::ReadWrite};
    const QByteArray before = *readSettingsFile(temp.file("users.lst"));
    for (Case &c : cases) {
        // Clears the messages, so each case compares only its own.
        prompt.shown.clear();
        EXPECT_FALSE(change(c.answers)) << c.name;
        EXPECT_EQ(prompt.texts(), c.messages) << c.name;
        // Compares the file byte for byte, since a failed run must not write it.
        EXPECT_EQ(*readSettingsFile(temp.file("users.lst")), before) << c.name;
    }
}

TEST_F(PasswordChangeTest, TheSupervisorChangesTheProgramWidePasswordAndMayTurnPasswordsOn)
{
    login = {};
    options.passwordMode = settings::PasswordMode::NotRequired;
    options.supervisorPassword = "boss";
    // Replies queued in the order the messages appear: Ok to kPasswordAccepted, then Yes to
    // kActivatePasswords, which switches the mode to Required.
    prompt.answer(Button::Ok);
    prompt.answer(Button::Yes);
    EXPECT_TRUE(change({"boss", "chief", "chief"}));
    EXPECT_TRUE(settings::isPasswordHash(options.supervisorPassword));
    EXPECT_TRUE(settings::passwordMatches(options.supervisorPassword, "chief"));
    EXPECT_EQ(prompt.texts(), QStringList({message::kPasswordAccepted, message::kActivatePasswords}));
    EXPECT_EQ(options.passwordMode, settings::PasswordMode::Required);
}

TEST_F(PasswordChangeTest, ADamagedListIsNotWrittenBack)
{
    const QByteArray whole = encodeUserAccounts(accounts);
    // Cut 3 bytes short, the list reads as damaged, so run() stops before asking anything and no
    // answers are scripted.
    ASSERT_TRUE(writeSettingsFile(temp.file("users.lst"), whole.left(whole.size() - 3)));
    login = {false, "ann", settings::AccessLevel::ReadWrite};
    EXPECT_FALSE(change({}));
    EXPECT_EQ(prompt.texts(), QStringList{message::kAccountFileDamaged});
    EXPECT_EQ(*readSettingsFile(temp.file("users.lst")), whole.left(whole.size() - 3));
}

TEST_F(PasswordChangeTest, AChangeKeepsWhatAnotherWindowChangedMeanwhile)
{
    login = {false, "ann", settings::AccessLevel::ReadWrite};
    // Another window adds an account while the user types.
    PasswordChange passwordChange(login, folders, options, prompt,
                                  [&](const QString &question) -> std::optional<QString> {
                                      // At the reentry question, after the old and new answers,
                                      // another writer appends Cid. Keeping Cid means the change
                                      // is made to the list as it stands when written, not to a
                                      // copy read before the questions.
                                      if (question == kReenterPasswordQuestion) {
                                          UserAccountList list = readUserAccounts(folders);
                                          list.accounts.append({3, "Cid", "cid", "", "data0003",
                                                                AccountStatus::Active,
                                                                PublicAccess::ReadAndWrite});
                                          EXPECT_EQ(writeUserAccounts(folders, list), AccountsWrite::Written);
                                      }
                                      return question == kOldPasswordQuestion ? "old" : "new";
                                  });
    EXPECT_TRUE(passwordChange.run());
    const UserAccountList list = readUserAccounts(folders);
    ASSERT_EQ(list.accounts.size(), 3);
    EXPECT_TRUE(settings::passwordMatches(list.accounts[0].password, "new"));

    // Within one process the first lock holds and the second, given 50, fails and reports a
    // failure text.
    const AccountFileLock other(folders);
    ASSERT_TRUE(other.held());
    const AccountFileLock second(folders, 50);
    EXPECT_FALSE(second.held()) << "the lock is exclusive between open files";
    EXPECT_FALSE(second.failure().isEmpty());
}

} // namespace
} // namespace numora::accounts
