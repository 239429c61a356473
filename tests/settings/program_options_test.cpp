/*
 * Checks how program options reach options.dat and how the program finds and writes them. Texts
 * are stored as one length byte and XOR-scrambled bytes, and the numbers as two-byte little-endian
 * values in a fixed field order. A short file leaves every field from its end onward untouched.
 * Loading follows a chain: the program folder's file names a data root, whose own options.dat may
 * name another. The first file fixes the data root, the last one read gives the security settings,
 * and the chain stops at a folder already seen. Saving writes the program folder's file and also
 * the data root's when that is another folder, with the password hashed.
 */
#include "settings/program_options.h"
#include "settings/password_hash.h"
#include "settings/scrambled_text.h"

#include "support/cheap_password_hashes.h"
#include "support/temp_folder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace numora::settings {
namespace {

TEST(ScrambledTextTest, TheKeyRestartsAfterItsTenthByte)
{
    ValueWriter writer;
    // Writes a length byte and then each character XORed with key byte i % 10, so 12 characters
    // give 13 bytes and the 11th and 12th reuse key bytes 0 and 1.
    writeScrambledText(writer, QString(12, 'A'), kOptionsFileKey);
    const QByteArray bytes = writer.bytes();
    ASSERT_EQ(bytes.size(), 13);
    EXPECT_EQ(quint8(bytes[0]), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(quint8(bytes[1 + i]), quint8('A' ^ kOptionsFileKey[size_t(i % 10)])) << i;

    ValueReader reader(bytes);
    EXPECT_EQ(readScrambledText(reader, kOptionsFileKey), QString(12, 'A'));
    // The two files use different keys, so a text scrambled for one file does not read back as the
    // same text from the other.
    EXPECT_NE(kOptionsFileKey, kUserAccountFileKey);
}

TEST(ScrambledTextTest, TextsAreCutTo255Bytes)
{
    ValueWriter writer;
    // 300 characters come back as 255, the most one length byte can count.
    writeScrambledText(writer, QString(300, 'p'), kUserAccountFileKey);
    ValueReader reader(writer.bytes());
    EXPECT_EQ(readScrambledText(reader, kUserAccountFileKey), QString(255, 'p'));
}

TEST(ProgramOptionsFileTest, FieldsAreWrittenInOrder)
{
    ProgramOptions options;
    options.dataRoot = "/x";
    // 1 password not required, 0 as in accounts, "/x" scrambled, 0 one user, no password
    const QByteArray expected = QByteArray::fromHex("0100" "0000") + char(2)
                                + char('/' ^ kOptionsFileKey[0]) + char('x' ^ kOptionsFileKey[1])
                                + QByteArray::fromHex("0000" "00");
    EXPECT_EQ(encodeProgramOptions(options), expected);
}

TEST(ProgramOptionsFileTest, RoundTripsByteForByte)
{
    // The cases are the defaults, a multi-user setup, a 255-character data root (the longest a
    // length byte allows) and a non-ASCII password.
    const std::vector<ProgramOptions> cases = {
        {},
        {PasswordMode::Required, PublicFilesAccess::ReadOnly, "/srv/numora", UsersCount::MultiUser,
         "s3cret"},
        {PasswordMode::NotRequired, PublicFilesAccess::None, QString(255, 'r'),
         UsersCount::SingleUser, "pässword"},
    };
    for (const ProgramOptions &options : cases) {
        const QByteArray bytes = encodeProgramOptions(options);
        ProgramOptions read;
        // dataRoot starts as "before", so a decode that skipped the field would show up as a
        // mismatch.
        read.dataRoot = "before";
        decodeProgramOptions(bytes, read);
        EXPECT_EQ(read, options);
        // Encoding the decoded options again gives the same bytes, so the decode neither drops nor
        // changes anything.
        EXPECT_EQ(encodeProgramOptions(read), bytes);
    }
}

TEST(ProgramOptionsFileTest, AShortFileLeavesTheLaterFieldsAlone)
{
    const ProgramOptions full{PasswordMode::Required, PublicFilesAccess::ReadOnly, "/srv",
                              UsersCount::MultiUser, "pw"};
    const QByteArray bytes = encodeProgramOptions(full);
    ProgramOptions read;
    read.dataRoot = "/default";
    // Five bytes hold both two-byte numbers and the data root's length byte but none of its text,
    // so the two numbers are read and the data root keeps "/default".
    decodeProgramOptions(bytes.left(5), read); // two numbers and the text's length byte
    EXPECT_EQ(read.passwordMode, PasswordMode::Required);
    EXPECT_EQ(read.publicFilesAccess, PublicFilesAccess::ReadOnly);
    EXPECT_EQ(read.dataRoot, "/default");
    // The users count lies past the cut-off, so it keeps its default, SingleUser, even though the
    // full file said MultiUser.
    EXPECT_EQ(read.usersCount, UsersCount::SingleUser);
}

// A program folder and two data roots, each of which may hold an options.dat.
class ProgramOptionsChainTest : public ::testing::Test {
protected:
    // Creates the program folder and both data roots and builds the Folders for the program
    // folder; each test then writes whichever options files it needs.
    ProgramOptionsChainTest()
        : program(temp.file("program")), rootA(temp.file("rootA")), rootB(temp.file("rootB"))
    {
        for (const QString &folder : {program, rootA, rootB})
            QDir().mkpath(folder);
        folders = Folders::forProgramFolder(program);
    }

    // Writes an options file with the given data root and password and with the password required,
    // so every file of a chain can be told apart by its password; fileName lets a case change the
    // letter case.
    static void write(const QString &folder, const QString &dataRoot, const QString &password,
                      const QString &fileName = "options.dat")
    {
        ProgramOptions options;
        options.dataRoot = dataRoot;
        options.supervisorPassword = password;
        options.passwordMode = PasswordMode::Required;
        ASSERT_TRUE(writeSettingsFile(folder + "/" + fileName, encodeProgramOptions(options)));
    }

    test::TempFolder temp;
    QString program, rootA, rootB;
    Folders folders;
    ProgramOptions options;
};

TEST_F(ProgramOptionsChainTest, NoFileLeavesTheDefaults)
{
    // With no file anywhere, read is false and the data root falls back to the program folder,
    // both in the options and in the folders.
    const ProgramOptionsLoad load = loadProgramOptions(options, folders);
    EXPECT_FALSE(load.read);
    EXPECT_TRUE(load.missingDataRoot.isEmpty());
    EXPECT_EQ(options.passwordMode, PasswordMode::NotRequired);
    EXPECT_EQ(options.dataRoot, program);
    EXPECT_EQ(folders.dataRoot, program);
}

TEST_F(ProgramOptionsChainTest, TheChainGivesSecurityFromItsLastFileAndTheRootFromTheFirst)
{
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QString password;
        QString dataRoot;
    };
    const std::vector<Case> cases = {
        {"only the program folder's file", [&] { write(program, rootA, "p"); }, "p", rootA},
        {"data root with its own file",
         [&] {
             write(program, rootA, "p");
             write(rootA, rootA, "a");
         },
         "a", rootA},
        {"file found whatever its letter case",
         [&] {
             write(program, rootA, "p");
             write(rootA, rootA, "a", "OPTIONS.DAT");
         },
         "a", rootA},
        {"chain of two data roots",
         [&] {
             write(program, rootA, "p");
             write(rootA, rootB, "a");
             write(rootB, rootB, "b");
         },
         "b", rootA},
        {"chain back to the program folder ends",
         [&] {
             write(program, rootA, "p");
             write(rootA, program, "a");
         },
         "a", rootA},
        {"chain between two roots ends",
         [&] {
             write(program, rootA, "p");
             write(rootA, rootB, "a");
             // rootA followed by '/' counts as the already-visited rootA, so the chain ends after
             // rootB and the password comes from rootB's file.
             write(rootB, rootA + "/", "b");
         },
         "b", rootA},
        {"relative data root",
         [&] {
             // A relative data root is resolved against the program folder, so "../rootB" reaches
             // rootB; rootB's empty data root leads nowhere further.
             write(program, "../rootB", "p");
             write(rootB, "", "b");
         },
         "b", rootB},
    };
    // Removes every file from all three folders first, so a file left by an earlier case cannot
    // join this chain.
    for (const Case &c : cases) {
        for (const QString &folder : {program, rootA, rootB})
            for (const QString &file : QDir(folder).entryList(QDir::Files))
                QFile::remove(folder + "/" + file);
        c.arrange();
        // Rebuilt for each case, because loading overwrites folders.dataRoot.
        folders = Folders::forProgramFolder(program);

        const ProgramOptionsLoad load = loadProgramOptions(options, folders);
        EXPECT_TRUE(load.read) << c.name;
        EXPECT_EQ(options.supervisorPassword, c.password) << c.name;
        EXPECT_EQ(options.passwordMode, PasswordMode::Required) << c.name;
        EXPECT_EQ(folders.dataRoot, c.dataRoot) << c.name;
        // The current folder stays the program folder whatever the chain does.
        EXPECT_EQ(folders.currentFolder, program) << c.name;
    }
}

TEST_F(ProgramOptionsChainTest, AMissingDataRootIsReportedAndTheProgramFolderUsed)
{
    const QString gone = temp.file("gone");
    // The program folder's file names a folder that does not exist: the file still counts as read,
    // the missing path is reported and the folders fall back to the program folder.
    write(program, gone, "p");
    const ProgramOptionsLoad load = loadProgramOptions(options, folders);
    EXPECT_TRUE(load.read);
    EXPECT_EQ(load.missingDataRoot, gone);
    EXPECT_EQ(folders.dataRoot, program);
    // The stored path survives, so a network folder that is back next time is used again.
    EXPECT_EQ(options.dataRoot, gone);
    EXPECT_EQ(options.supervisorPassword, "p");
}

TEST_F(ProgramOptionsChainTest, SavingWritesToTheDataRootWhenItIsAnotherFolder)
{
    const ProgramOptions first = options;
    options.dataRoot = program;
    options.supervisorPassword = "one";
    // The data root is the program folder itself, so only that folder's file is written.
    EXPECT_TRUE(saveProgramOptions(first, options, folders));
    EXPECT_TRUE(QFile::exists(program + "/options.dat"));
    EXPECT_FALSE(QFile::exists(rootA + "/options.dat"));

    const ProgramOptions second = options;
    options.dataRoot = rootA;
    options.supervisorPassword = "two";
    // With rootA as the data root, both the program folder's file and rootA's file are written.
    EXPECT_TRUE(saveProgramOptions(second, options, folders));
    for (const QString &folder : {program, rootA}) {
        ProgramOptions read;
        decodeProgramOptions(*readSettingsFile(folder + "/options.dat"), read);
        // Both files hold a hash of the new password rather than the clear text; swapping the
        // clear password back in lets the rest of the fields be compared directly.
        EXPECT_TRUE(passwordMatches(read.supervisorPassword, "two")) << folder.toStdString();
        read.supervisorPassword = options.supervisorPassword;
        EXPECT_EQ(read, options) << folder.toStdString();
    }

    const ProgramOptions third = options;
    options.dataRoot = temp.file("gone");
    // A data root that does not exist makes the save fail.
    EXPECT_FALSE(saveProgramOptions(third, options, folders));
}

// A home folder copied elsewhere must work on its own collection: a data root inside the
// program folder is stored relative to it and found again inside the copy.
TEST_F(ProgramOptionsChainTest, ADataRootInsideTheProgramFolderFollowsACopyOfIt)
{
    const struct {
        const char *inside; // the data root, under the program folder
        const char *stored;
    } cases[] = {{"", "."}, {"/shared/coins", "shared/coins"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.inside);
        ASSERT_TRUE(QDir().mkpath(program + c.inside));
        options.dataRoot = program + c.inside;
        ASSERT_TRUE(saveProgramOptions(ProgramOptions{}, options, folders));
        ProgramOptions read;
        decodeProgramOptions(*readSettingsFile(program + "/options.dat"), read);
        EXPECT_EQ(read.dataRoot, c.stored);

        const QString copy = temp.file("copy");
        ASSERT_TRUE(QDir().mkpath(copy + c.inside));
        ASSERT_TRUE(QFile::copy(program + "/options.dat", copy + "/options.dat"));
        Folders copied = Folders::forProgramFolder(copy);
        ProgramOptions loaded;
        // Loading in the copy resolves the stored relative path against the copy, so no data root
        // is reported missing.
        EXPECT_TRUE(loadProgramOptions(loaded, copied).missingDataRoot.isEmpty());
        // Both folders.dataRoot and options.dataRoot come back as the cleaned absolute path inside
        // the copy.
        EXPECT_EQ(copied.dataRoot, QDir::cleanPath(copy + c.inside));
        EXPECT_EQ(loaded.dataRoot, copied.dataRoot) << "the Options window shows the whole path";
        // The copy is removed after each case because QFile::copy does not overwrite an existing
        // file.
        ASSERT_TRUE(QDir(copy).removeRecursively());
    }
}

TEST_F(ProgramOptionsChainTest, TheSupervisorPasswordIsSavedAsAHashThatStillMatches)
{
    write(program, "", "legacy"); // an earlier version's file: the password in the clear
    ASSERT_TRUE(loadProgramOptions(options, folders).read);
    const ProgramOptions loaded = options;
    options.usersCount = UsersCount::MultiUser; // the file is written only for a change
    EXPECT_TRUE(saveProgramOptions(loaded, options, folders));

    const QByteArray bytes = *readSettingsFile(program + "/options.dat");
    // The file no longer holds the old scrambled clear text anywhere.
    EXPECT_FALSE(bytes.contains(scrambled("legacy", kOptionsFileKey)));
    ProgramOptions read;
    decodeProgramOptions(bytes, read);
    // The password read back is now a hash, and it still matches the old clear password.
    EXPECT_TRUE(isPasswordHash(read.supervisorPassword));
    EXPECT_TRUE(passwordMatches(read.supervisorPassword, "legacy"));
}

} // namespace
} // namespace numora::settings
