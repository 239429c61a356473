/*
 * Tests the editor that adds, edits, removes and saves user accounts against a temporary data
 * root. SetUp builds that root beside a separate program folder, with options.dat and
 * DATA/data.dbf, and store() can seed users.lst. Each test then builds a UserAccountsEditor over
 * those folders and a ScriptedPrompt. It checks the editor's list in memory, the account folders
 * on disk and the messages the prompt kept. After save(), it also checks what readUserAccounts
 * returns.
 */
#include "accounts/account_editing.h"

#include "core/value_stream.h"
#include "settings/password_hash.h"

#include "support/cheap_password_hashes.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace numora::accounts {
namespace {

// Builds the editor's input for one account with status Active and public access ReadAndWrite. The
// empty default password stands for an empty password box, which edit() treats as leaving the
// stored password unchanged.
AccountFields fields(const QString &name, const QString &userId = "id", const QString &password = {})
{
    return {name, userId, password, AccountStatus::Active, PublicAccess::ReadAndWrite};
}

// Creates or truncates the file and writes one byte, so it exists and is not empty. A failed
// ASSERT_TRUE here returns only from this helper, not from the calling test.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// A data root beside the program folder, with its public folder and program-wide
// options, which no account operation may touch.
class AccountEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Program folder and data root are separate folders, so the deletion test can tell files
        // under one from files under the other.
        folders = settings::Folders::forProgramFolder(temp.file("program"));
        folders.dataRoot = temp.file("root");
        QDir().mkpath(folders.programFolder);
        QDir().mkpath(folders.dataRoot + "/DATA/BACKUP");
        // options.dat and DATA/data.dbf are the files the deletion checks require to survive.
        touch(folders.dataRoot + "/options.dat");
        touch(folders.dataRoot + "/DATA/data.dbf");
    }

    // Reads through the same reader a later session would use, so tests see the whole flag and the
    // stored password form.
    UserAccountList stored() const { return readUserAccounts(folders); }

    // Writes `accounts` as users.lst, as an earlier session or another program left it.
    void store(const QList<UserAccount> &accounts)
    {
        ASSERT_TRUE(numora::writeSettingsFile(folders.dataRoot + "/users.lst", encodeUserAccounts(accounts)));
    }

    test::TempFolder temp;
    settings::Folders folders;
    test::ScriptedPrompt prompt;
};

// Ann, Bob and Cid take numbers 1 to 3, which is why data0003 with its BACKUP folder exists.
// Removing Bob frees 2 and deletes data0002, so Dee gets 2 rather than 4.
TEST_F(AccountEditingTest, NewAccountsTakeTheLowestFreeNumberAndGetTheirFolders)
{
    UserAccountsEditor editor(folders, prompt);
    for (const char *name : {"Ann", "Bob", "Cid"})
        ASSERT_TRUE(editor.add(fields(name)));
    EXPECT_TRUE(QDir(folders.dataRoot + "/data0003/BACKUP").exists());
    editor.remove("Bob");
    EXPECT_FALSE(QDir(folders.dataRoot + "/data0002").exists());

    ASSERT_TRUE(editor.add(fields("Dee")));
    EXPECT_EQ(editor.find("Dee")->number, 2);
    EXPECT_EQ(editor.find("Dee")->dataDirectory, "data0002");
    EXPECT_FALSE(editor.add(fields("Dee", "other"))) << "a name in use adds nothing";
    EXPECT_EQ(editor.sortedNames(), QStringList({"Ann", "Cid", "Dee"}));
    // Nothing on this path shows a message, including the refused duplicate name.
    EXPECT_TRUE(prompt.shown.empty());
}

// No stored account holds number 1, but data0001 exists and is not empty, so the editor passes
// over 1 and Ann gets 2.
TEST_F(AccountEditingTest, ANewAccountNeverGetsAFolderSomeoneLeftFilesIn)
{
    // A deletion that failed half-way left data0001 with a file in it.
    QDir().mkpath(folders.dataRoot + "/data0001");
    touch(folders.dataRoot + "/data0001/data.dbf");
    UserAccountsEditor editor(folders, prompt);
    ASSERT_TRUE(editor.add(fields("Ann")));
    EXPECT_EQ(editor.find("Ann")->number, 2);
}

TEST_F(AccountEditingTest, NumbersThatWouldEndTheListEarlyAreSkipped)
{
    // Account 256 would be written beginning with a 0 byte, the end-of-list mark.
    QList<UserAccount> accounts;
    for (int number = 1; number <= 255; ++number)
        accounts.append({number, QString::number(number), "u", {}, defaultAccountFolderName(number),
                         AccountStatus::Active, PublicAccess::ReadAndWrite});
    store(accounts);
    UserAccountsEditor editor(folders, prompt);
    ASSERT_TRUE(editor.add(fields("Next")));
    // 1 to 255 are taken and 256 is not storable, so the lowest free number is 257.
    EXPECT_EQ(editor.find("Next")->number, 257);
    ASSERT_TRUE(editor.save());
    // 255 seeded accounts plus Next give 256 stored accounts, and the list still reads as whole.
    EXPECT_EQ(stored().accounts.size(), 256);
    EXPECT_TRUE(stored().whole);
}

TEST_F(AccountEditingTest, NoAccountIsAddedPastTheLastNumber)
{
    QList<UserAccount> full;
    // Takes every storable number up to kLastAccountNumber, so no number is left.
    for (int number = 1; number <= kLastAccountNumber; ++number)
        if (isStorableAccountNumber(number))
            full.append({number, QString::number(number), "u", {}, defaultAccountFolderName(number),
                         AccountStatus::Active, PublicAccess::ReadAndWrite});
    store(full);
    UserAccountsEditor editor(folders, prompt);
    ASSERT_EQ(editor.list().accounts.size(), full.size());
    // nextNumber() answers 0 when no number is free, and add() then refuses with
    // kNoAccountNumberLeft.
    EXPECT_EQ(editor.nextNumber(), 0);
    EXPECT_FALSE(editor.add(fields("One too many")));
    EXPECT_EQ(prompt.texts(), QStringList{message::kNoAccountNumberLeft});
    EXPECT_EQ(editor.list().accounts.size(), full.size());
}

TEST_F(AccountEditingTest, AFolderThatCannotBeMadeIsReportedAndTheAccountKept)
{
    // A plain file named data0001 stops the folder from being made.
    touch(folders.dataRoot + "/data0001"); // a file where the folder should go
    UserAccountsEditor editor(folders, prompt);
    // add() still succeeds and keeps Ann; the folder failure only shows a message.
    EXPECT_TRUE(editor.add(fields("Ann")));
    EXPECT_EQ(prompt.texts(), QStringList{"Could not create data directory!"});
    EXPECT_NE(editor.find("Ann"), nullptr);
}

TEST_F(AccountEditingTest, AnEditMayNotTakeANameAnotherAccountHas)
{
    UserAccountsEditor editor(folders, prompt);
    ASSERT_TRUE(editor.add(fields("Ann", "ann", "a")));
    ASSERT_TRUE(editor.add(fields("Bob", "bob", "b")));
    // mayEdit judges a proposed edit of Bob. Taking Ann's name is refused, while keeping Bob's own
    // name or taking an unused one passes.
    EXPECT_FALSE(editor.mayEdit("Bob", fields("Ann", "bob")));
    EXPECT_EQ(prompt.texts(), QStringList{message::kNameInUse});
    EXPECT_TRUE(editor.mayEdit("Bob", fields("Bob", "robert")));
    EXPECT_TRUE(editor.mayEdit("Bob", fields("Robert", "bob")));

    // An empty password box leaves the password alone.
    editor.edit("Bob", fields("Robert", "rob"));
    EXPECT_EQ(editor.find("Robert")->password, "b");
    EXPECT_EQ(editor.find("Robert")->userId, "rob");
    editor.edit("Robert", fields("Robert", "rob", "new"));
    EXPECT_EQ(editor.find("Robert")->password, "new");
}

TEST_F(AccountEditingTest, DeletionRemovesTheAccountsFolderAndNothingOutsideIt)
{
    // Stored data directories that would point deletion at the data root, the public
    // folder or beyond; each deletes data0001 instead, the account's own folder.
    for (const QString dataDirectory : {"", ".", "..", "DATA", "../program", "data0001"}) {
        QDir().mkpath(folders.dataRoot + "/data0001/BACKUP");
        touch(folders.dataRoot + "/data0001/data.dbf");
        touch(folders.dataRoot + "/data0001/BACKUP/data.dbf");
        touch(folders.programFolder + "/options.dat");
        store({{1, "Ann", "ann", {}, dataDirectory, AccountStatus::Active, PublicAccess::ReadAndWrite}});
        UserAccountsEditor editor(folders, prompt);
        editor.remove("Ann");
        EXPECT_TRUE(editor.list().accounts.isEmpty());
        EXPECT_FALSE(QDir(folders.dataRoot + "/data0001").exists()) << dataDirectory.toStdString();
        // The program-wide options, the public database and the program folder's options must each
        // survive every case.
        for (const QString &kept : {folders.dataRoot + "/options.dat", folders.dataRoot + "/DATA/data.dbf",
                                    folders.programFolder + "/options.dat"})
            EXPECT_TRUE(QFile::exists(kept)) << dataDirectory.toStdString() << " " << kept.toStdString();
    }
}

TEST_F(AccountEditingTest, SavingWritesHashesAndNeverADamagedList)
{
    UserAccountsEditor editor(folders, prompt);
    // The first save stores a hash of "secret" in place of the text.
    ASSERT_TRUE(editor.add(fields("Ann", "ann", "secret")));
    ASSERT_TRUE(editor.save());
    EXPECT_TRUE(settings::passwordMatches(stored().accounts[0].password, "secret"));
    EXPECT_TRUE(settings::isPasswordHash(stored().accounts[0].password));

    // The stored list is written twice over and cut 4 bytes short, so it reads as not whole.
    const QByteArray whole = encodeUserAccounts(stored().accounts + stored().accounts);
    ASSERT_TRUE(numora::writeSettingsFile(folders.dataRoot + "/users.lst", whole.left(whole.size() - 4)));
    UserAccountsEditor damaged(folders, prompt);
    ASSERT_TRUE(damaged.add(fields("Bob")));
    // An editor loaded from the damaged file refuses to save and shows kAccountFileDamaged. The
    // file stays byte for byte as it was.
    EXPECT_FALSE(damaged.save());
    EXPECT_EQ(prompt.texts().last(), message::kAccountFileDamaged);
    EXPECT_EQ(*readSettingsFile(folders.dataRoot + "/users.lst"), whole.left(whole.size() - 4));
}

// A fields set is complete only when both the name and the user ID are non-empty.
TEST(AccountFieldsTest, NameAndUserIdAreBothNeeded)
{
    EXPECT_TRUE(accountFieldsComplete(fields("Ann", "ann")));
    EXPECT_FALSE(accountFieldsComplete(fields("", "ann")));
    EXPECT_FALSE(accountFieldsComplete(fields("Ann", "")));
}

} // namespace
} // namespace numora::accounts
