// What the Options window asks after "&Close": moving the data root (over real folders)
// and protecting accounts by passwords when a system becomes multi-user.

#include "options/options_closing.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::options;
using numora::test::ScriptedPrompt;

namespace {

// A temporary root with a program folder, which is the current data root, and a shared folder to
// move to.
class DataRootChangeTest : public ::testing::Test {
protected:
    DataRootChangeTest()
    {
        program.dataRoot = programFolder();
        QDir(root.path()).mkpath(QStringLiteral("program"));
        QDir(root.path()).mkpath(QStringLiteral("shared"));
    }

    QString programFolder() const { return root.file(QStringLiteral("program")); }

    // Passes the text shown at opening and the text typed; a relative typed path is taken from the
    // program folder, as the relative-path test shows.
    bool change(const QString &typed)
    {
        return changeDataRoot({programFolder(), typed}, program, database, programFolder(), prompt);
    }

    test::TempFolder root;
    settings::ProgramOptions program;
    settings::DatabaseOptions database;
    ScriptedPrompt prompt;
};

// Yes moves the root to the shared folder and sets the next start to load the default data file,
// after a Yes/No warning and before an information message.
TEST_F(DataRootChangeTest, ConfirmedMoveTakesTheFolderAndStartsWithTheDefaultFileNextTime)
{
    prompt.answer(Button::Yes);
    EXPECT_TRUE(change(root.file(QStringLiteral("shared"))));

    EXPECT_EQ(program.dataRoot, root.file(QStringLiteral("shared")));
    EXPECT_EQ(database.initialDataFile, settings::InitialDataFile::LoadDefault);
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].text, options_message::kChangeDataRoot);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompt.shown[0].buttons, Button::Yes | Button::No);
    EXPECT_EQ(prompt.shown[1].text, options_message::kDataRootChanged);
    EXPECT_EQ(prompt.shown[1].kind, MessageKind::Information);
}

// After No, the program options equal their copy, the database options equal their defaults, and
// only the question was asked.
TEST_F(DataRootChangeTest, RefusedMoveChangesNothing)
{
    const settings::ProgramOptions programBefore = program;
    prompt.answer(Button::No);
    EXPECT_FALSE(change(root.file(QStringLiteral("shared"))));

    EXPECT_EQ(program, programBefore);
    EXPECT_EQ(database, settings::DatabaseOptions());
    EXPECT_EQ(prompt.texts(), QStringList{options_message::kChangeDataRoot});
}

TEST_F(DataRootChangeTest, AnUnchangedTextAsksNothing)
{
    // Trailing spaces do not make a new root: no question is asked and nothing changes.
    EXPECT_FALSE(change(programFolder() + QStringLiteral("  ")));
    EXPECT_TRUE(prompt.shown.empty());
}

// The next start looks for its data under the root: it must be a folder that exists, and
// it must not depend on the folder the program starts in.
TEST_F(DataRootChangeTest, AMissingFolderIsMadeOnRequestAndARelativeOneKeptAbsolute)
{
    prompt.answer(Button::Yes); // move
    prompt.answer(Button::Yes); // create
    // From the program folder, ../new/data names root/new/data, which is made and stored as an
    // absolute path; the creation question comes between the move question and the final message.
    EXPECT_TRUE(change(QStringLiteral("../new/data")));

    const QString made = root.file(QStringLiteral("new/data"));
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_EQ(program.dataRoot, made);
    EXPECT_EQ(prompt.texts(), (QStringList{options_message::kChangeDataRoot, options_message::createDataRoot(made),
                                           options_message::kDataRootChanged}));
}

// A root that is not made, whether creation is declined or impossible, leaves dataRoot and the
// initial data file as they were and the folder absent, with a warning as the third message.
TEST_F(DataRootChangeTest, AFolderThatIsNotThereKeepsTheOldRootWithAWarning)
{
    // A plain file named "file", so that file/below cannot be made as a folder.
    QFile blocker(root.file(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Case {
        const char *name;
        QString folder;
        Button create;
        QString warning;
    };
    const QString declined = root.file(QStringLiteral("declined"));
    const QString impossible = root.file(QStringLiteral("file/below"));
    const Case cases[] = {
        {"creation declined", declined, Button::No, options_message::dataRootMissing(declined)},
        {"cannot be created", impossible, Button::Yes, options_message::dataRootNotCreated(impossible)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state and gets the same two answers: Yes to the move,
        // then the case's answer to creating the folder.
        program.dataRoot = programFolder();
        database = {};
        prompt.shown.clear();
        prompt.answer(Button::Yes);
        prompt.answer(c.create);
        EXPECT_FALSE(change(c.folder));

        EXPECT_EQ(program.dataRoot, programFolder());
        // LoadLastUsed is the default that the reset above put back.
        EXPECT_EQ(database.initialDataFile, settings::InitialDataFile::LoadLastUsed);
        EXPECT_FALSE(QFileInfo(c.folder).exists());
        ASSERT_EQ(prompt.shown.size(), 3u);
        EXPECT_EQ(prompt.shown[2].text, c.warning);
        EXPECT_EQ(prompt.shown[2].kind, MessageKind::Warning);
    }
}

// "/etc/passwd" is there, but it is no folder: the user hears that, not that it is
// missing, and is not offered to make it.
TEST_F(DataRootChangeTest, AFileIsNoDataRoot)
{
    const QString file = root.file(QStringLiteral("file"));
    QFile blocker(file);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompt.answer(Button::Yes);
    // One answer suffices: the second message is the warning, with no creation question.
    EXPECT_FALSE(change(file));

    EXPECT_EQ(program.dataRoot, programFolder());
    EXPECT_EQ(prompt.texts(), (QStringList{options_message::kChangeDataRoot, options_message::dataRootNotAFolder(file)}));
    EXPECT_EQ(prompt.shown.back().kind, MessageKind::Warning);
    // The file itself is left in place.
    EXPECT_TRUE(QFileInfo(file).isFile());
}

// Only a change from one user to many, with passwords not required, asks; Yes makes them required,
// and every other row asks nothing and keeps the mode.
TEST(PasswordProtectionOffer, AskedOnlyWhenASystemWithoutPasswordsBecomesMultiUser)
{
    using settings::PasswordMode;
    using settings::UsersCount;
    struct Case {
        UsersCount before, after;
        PasswordMode mode;
        Button answer;
        bool asked;
        PasswordMode expected;
    };
    const Case cases[] = {
        {UsersCount::SingleUser, UsersCount::MultiUser, PasswordMode::NotRequired, Button::Yes, true,
         PasswordMode::Required},
        {UsersCount::SingleUser, UsersCount::MultiUser, PasswordMode::NotRequired, Button::No, true,
         PasswordMode::NotRequired},
        {UsersCount::SingleUser, UsersCount::MultiUser, PasswordMode::Required, Button::Yes, false,
         PasswordMode::Required},
        {UsersCount::MultiUser, UsersCount::MultiUser, PasswordMode::NotRequired, Button::Yes, false,
         PasswordMode::NotRequired},
        {UsersCount::MultiUser, UsersCount::SingleUser, PasswordMode::NotRequired, Button::Yes, false,
         PasswordMode::NotRequired},
    };
    for (const Case &c : cases) {
        settings::ProgramOptions program;
        // The options already hold the new count; the old count is passed separately.
        program.usersCount = c.after;
        program.passwordMode = c.mode;
        ScriptedPrompt prompt;
        prompt.answer(c.answer);
        offerPasswordProtection(c.before, program, prompt);

        EXPECT_EQ(program.passwordMode, c.expected) << int(c.before) << int(c.after) << int(c.mode);
        EXPECT_EQ(prompt.texts(), c.asked ? QStringList{options_message::kProtectAccounts} : QStringList{});
        if (c.asked) {
            EXPECT_EQ(prompt.shown[0].kind, MessageKind::Confirmation);
        }
    }
}

} // namespace
