/*
 * Tests the users.lst format and how it is read and written. Accounts round-trip through encode
 * and decode. Reading looks in the data root before the program folder, and writing goes to the
 * data root. A list read from a damaged file is refused, and clear passwords are replaced by
 * hashes on write. accountFolderName accepts only a plain folder name. The last test runs
 * account_file_peer as a second process rewriting the file while this one reads and logs in 300
 * times, and no read may return a partial list.
 */
#include "accounts/login.h"
#include "accounts/user_accounts.h"

#include "core/value_stream.h"
#include "settings/password_hash.h"
#include "settings/scrambled_text.h"

#include "support/cheap_password_hashes.h"
#include "support/peer_process.h"
#include "support/temp_folder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace numora::accounts {
namespace {

// Status and public access keep UserAccount's defaults; the folder is the default for the number.
UserAccount account(int number, const QString &userId, const QString &password = {})
{
    UserAccount result;
    result.number = number;
    result.name = "Name " + userId;
    result.userId = userId;
    result.password = password;
    result.dataDirectory = defaultAccountFolderName(number);
    return result;
}

// A program folder with a separate data root.
class UserAccountFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both folders exist before any read or write, and the data root is set apart from the
        // program folder.
        QDir().mkpath(temp.file("program"));
        QDir().mkpath(temp.file("root"));
        folders = settings::Folders::forProgramFolder(temp.file("program"));
        folders.dataRoot = temp.file("root");
    }

    test::TempFolder temp;
    settings::Folders folders;
};

TEST_F(UserAccountFileTest, RoundTripsTheFieldsInFileOrder)
{
    UserAccount second = account(2, "bob");
    second.status = AccountStatus::NotActive;
    second.publicAccess = PublicAccess::None;
    const QList<UserAccount> accounts{account(1, "ann"), second};
    const QByteArray bytes = encodeUserAccounts(accounts);

    // List begin, then the first item: its number raw, its name scrambled.
    EXPECT_EQ(bytes.left(3), QByteArray::fromHex("010100"));
    // A single length byte, 8 for "Name ann", comes before the 8 scrambled name bytes at offsets 4
    // to 11.
    EXPECT_EQ(bytes.mid(3, 1), QByteArray(1, char(QByteArray("Name ann").size())));
    EXPECT_EQ(bytes.mid(4, 8), settings::scrambled("Name ann", settings::kUserAccountFileKey));
    EXPECT_EQ(bytes.right(3), QByteArray::fromHex("010200"));
    const UserAccountList read = decodeUserAccounts(bytes);
    EXPECT_TRUE(read.whole);
    EXPECT_EQ(read.accounts, accounts);
}

TEST_F(UserAccountFileTest, ReadsTheDataRootFirstThenTheProgramFolderAndWritesTheDataRoot)
{
    // With no file in either place the list is empty.
    EXPECT_TRUE(readUserAccounts(folders).accounts.isEmpty());
    ASSERT_TRUE(writeSettingsFile(temp.file("program/users.lst"),
                                  encodeUserAccounts({account(1, "program")})));
    EXPECT_EQ(readUserAccounts(folders).accounts.value(0).userId, "program");

    UserAccountList list = readUserAccounts(folders);
    list.accounts[0].userId = "root";
    // The write goes to the data root, whose copy then shadows the program folder's, which stays
    // "program".
    ASSERT_EQ(writeUserAccounts(folders, list), AccountsWrite::Written);
    EXPECT_EQ(readUserAccounts(folders).accounts.value(0).userId, "root");
    EXPECT_EQ(decodeUserAccounts(*readSettingsFile(temp.file("program/users.lst"))).accounts[0].userId,
              "program");
}

TEST_F(UserAccountFileTest, ADamagedListGivesTheAccountsBeforeTheDamageAndIsNeverWrittenBack)
{
    const QByteArray whole = encodeUserAccounts({account(1, "ann"), account(2, "bob")});
    // Dropping the last 5 bytes damages the second entry. Decoding keeps Ann, marks the list not
    // whole and write refuses it.
    const QByteArray damaged = whole.left(whole.size() - 5);
    ASSERT_TRUE(writeSettingsFile(temp.file("root/users.lst"), damaged));

    const UserAccountList list = readUserAccounts(folders);
    EXPECT_FALSE(list.whole);
    ASSERT_EQ(list.accounts.size(), 1);
    EXPECT_EQ(list.accounts[0].userId, "ann");
    EXPECT_EQ(writeUserAccounts(folders, list), AccountsWrite::RefusedDamaged);
    EXPECT_EQ(*readSettingsFile(temp.file("root/users.lst")), damaged);
}

TEST_F(UserAccountFileTest, AnEarlierVersionsFileLogsInAndIsStoredHashedAfterOneWrite)
{
    // ann's "clear" is stored in the clear as an earlier version would have stored it, and logIn
    // accepts it.
    ASSERT_TRUE(writeSettingsFile(temp.file("root/users.lst"),
                                  encodeUserAccounts({account(1, "ann", "clear"), account(2, "bob")})));
    settings::ProgramOptions options;
    options.passwordMode = settings::PasswordMode::Required;
    settings::LoginState login;
    EXPECT_EQ(logIn(login, folders, options, readUserAccounts(folders), {"ann", "clear"}),
              LoginOutcome::Accepted);

    ASSERT_EQ(writeUserAccounts(folders, readUserAccounts(folders)), AccountsWrite::Written);
    const QByteArray bytes = *readSettingsFile(temp.file("root/users.lst"));
    // After one write the scrambled clear text appears nowhere in the file, yet "clear" still logs
    // in against the hash.
    EXPECT_FALSE(bytes.contains(settings::scrambled("clear", settings::kUserAccountFileKey)));
    const UserAccountList stored = decodeUserAccounts(bytes);
    EXPECT_TRUE(settings::isPasswordHash(stored.accounts[0].password));
    EXPECT_EQ(stored.accounts[1].password, "") << "no password stays no password";
    EXPECT_EQ(logIn(login, folders, options, stored, {"ann", "clear"}), LoginOutcome::Accepted);
    EXPECT_EQ(logIn(login, folders, options, stored, {"bob", ""}), LoginOutcome::Accepted);
}

TEST(AccountFolderTest, OnlyAPlainFolderNameInsideTheDataRootIsTaken)
{
    struct Case {
        QString stored;
        QString folder;
    } cases[] = {
        {"data0007", "data0007"}, {"Mine", "Mine"},        {"", "data0007"},
        {".", "data0007"},        {"..", "data0007"},      {"DATA", "data0007"},
        {"data", "data0007"},     {"../elsewhere", "data0007"}, {"/etc", "data0007"},
        {"a\\b", "data0007"},
    };
    for (const Case &c : cases) {
        UserAccount stored = account(7, "x");
        stored.dataDirectory = c.stored;
        EXPECT_EQ(accountFolderName(stored), c.folder) << c.stored.toStdString();
    }
}

TEST_F(UserAccountFileTest, ALoginWhileAnotherProcessRewritesTheFileAlwaysSeesAWholeList)
{
    test::PeerProcess peer(ACCOUNT_FILE_PEER, {folders.dataRoot});
    // Waits for the peer's first write, so the file exists before the first read.
    ASSERT_EQ(peer.readLine(), "writing");
    settings::ProgramOptions options;
    options.passwordMode = settings::PasswordMode::Required;
    for (int i = 0; i < 300; ++i) {
        const UserAccountList list = readUserAccounts(folders);
        ASSERT_TRUE(list.whole) << "read " << i;
        // The peer alternates lists of 40 and 80 accounts, so any other size would be a list read
        // part-way through a rewrite.
        ASSERT_TRUE(list.accounts.size() == 40 || list.accounts.size() == 80) << list.accounts.size();
        settings::LoginState login;
        settings::Folders loginFolders = folders;
        // The last account, "last" with "pw", must log in, which needs the whole list to have been
        // read.
        ASSERT_EQ(logIn(login, loginFolders, options, list, {"last", "pw"}), LoginOutcome::Accepted);
    }
    peer.finish();
}

} // namespace
} // namespace numora::accounts
