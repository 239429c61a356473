/*
 * Runs StartupSettings, which settles the program folder, loads the options chain and handles a
 * missing data root before anything is created. It then creates the data folders, runs the login
 * gate and only after that loads the chosen folder's database options, labels and date formats and
 * calls the list hooks. The fixture points the program-home environment variable at a temporary
 * folder and restores it afterwards. The fixture also answers every prompt from a script and
 * records the gate and hook calls in order, so each test can check what ran and in what sequence.
 * A command-line catalogue is checked against the logged-in account's rights, whatever path names
 * it.
 */
#include "settings/startup_settings.h"

#include "core/value_stream.h"
#include <QStringList> // scripted_prompt.h uses it without including it
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace numora::settings {
namespace {

// A program folder found through NUMORA_HOME and a separate data root, with a script of
// what the login gate does and a record of the order in which the steps ran.
// A prompt whose Retry finds the missing drive plugged in again.
struct PluggingPrompt : test::ScriptedPrompt {
    QString drive; // made when the user answers Retry; empty: none
    // Answers from the script first; on Retry with a drive set, it creates that folder before
    // returning, so the startup's next look finds it.
    Button ask(const QString &text, MessageKind kind, Buttons buttons, int helpContext = 0, const QString &detail = {}) override
    {
        const Button answer = ScriptedPrompt::ask(text, kind, buttons, helpContext, detail);
        if (answer == Button::Retry && !drive.isEmpty()) {
            EXPECT_TRUE(QDir().mkpath(drive));
        }
        return answer;
    }
};

class StartupSettingsTest : public ::testing::Test {
protected:
    // Records whether the program-home variable was set and its old value, then points it at the
    // temporary program folder.
    StartupSettingsTest()
        : program(temp.file("program")), root(temp.file("root")),
          wasSet(qEnvironmentVariableIsSet("NUMORA_HOME")), previous(qgetenv("NUMORA_HOME"))
    {
        QDir().mkpath(program);
        QDir().mkpath(root);
        qputenv("NUMORA_HOME", program.toLocal8Bit());
    }
    ~StartupSettingsTest() override
    {
        // Puts the variable back as it was, or removes it when it was not set before.
        wasSet ? qputenv("NUMORA_HOME", previous) : qunsetenv("NUMORA_HOME");
    }

    // A program-folder options file that requires the password and names the given data root, so
    // the startup runs the login gate.
    void writeProgramOptions(const QString &dataRoot)
    {
        ProgramOptions options;
        options.dataRoot = dataRoot;
        options.passwordMode = PasswordMode::Required;
        options.supervisorPassword = "pw";
        ASSERT_TRUE(writeSettingsFile(program + "/options.dat", encodeProgramOptions(options)));
    }

    // A database folder holding its own options, labels and date formats.
    void writeDatabaseSettings(const QString &folder, const QString &label)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        DatabaseOptions options;
        options.letterTabs = LetterTabs::DontUse;
        // The database options name data_2.dbf in this folder as the last-used table.
        ASSERT_TRUE(writeSettingsFile(folder + "/options.dat",
                                      encodeDatabaseOptions(options, {"data_2.dbf", folder})));
        ASSERT_TRUE(writeSettingsFile(folder + "/data_2.dbf", "")); // the last-used table is there
        ASSERT_TRUE(writeSettingsFile(folder + "/labels.dat", label.toUtf8() + "\n"));
        // A single label line, and "3", which the first test expects to load as DateFormat::Year.
        ASSERT_TRUE(writeSettingsFile(folder + "/date.dat", "3\n"));
    }

    // Builds a fresh StartupSettings on each call from the fixture's prompt, hooks and request,
    // and wraps the gate so "login gate" is recorded before the test's own gate runs.
    StartupSettings::Outcome start(std::function<bool(RunSettings &)> gate)
    {
        const StartupSettings startup(
            prompt,
            [this, gate](RunSettings &s) {
                calls << "login gate";
                return gate(s);
            },
            SettingsListHooks{[this](const QString &f) { calls << "template lists in " + f; },
                              [this](const QString &f) { calls << "report list in " + f; }},
            request);
        // Runs on the fixture's settings, which the tests inspect afterwards.
        return startup(settings);
    }

    test::TempFolder temp;
    QString program, root;
    bool wasSet;
    QByteArray previous;
    PluggingPrompt prompt;
    RunSettings settings;
    QStringList calls;
    StartRequest request;
};

TEST_F(StartupSettingsTest, TheLoginChoosesTheFolderWhoseSettingsAreLoaded)
{
    writeProgramOptions(root);
    const QString privateFolder = root + "/data0001";
    writeDatabaseSettings(privateFolder, "Private label");

    const StartupSettings::Outcome outcome = start([&](RunSettings &s) {
        // The folders are ready before the gate and nothing of the database is loaded yet.
        EXPECT_TRUE(QFileInfo(root + "/DATA/BACKUP").isDir());
        EXPECT_EQ(s.folders.dataRoot, root);
        EXPECT_EQ(s.folders.databaseFolder, root + "/DATA");
        EXPECT_TRUE(s.folders.settingsFolder.isEmpty());
        // The gate picks private folder 1, which resolves to root/data0001, so the database
        // settings must come from there.
        s.login = LoginState{false, "ann", AccessLevel::ReadWrite};
        s.folders.databaseFolder = s.folders.privateDatabaseFolder(1);
        return true;
    });

    EXPECT_TRUE(outcome.programOptions.read);
    EXPECT_TRUE(outcome.loginAccepted);
    EXPECT_TRUE(outcome.databaseOptionsRead);
    // The list hooks run after the gate, templates before reports, both in the folder the gate
    // chose.
    EXPECT_EQ(calls, QStringList({"login gate", "template lists in " + privateFolder,
                                  "report list in " + privateFolder}));
    EXPECT_EQ(settings.folders.programFolder, program);
    EXPECT_EQ(settings.folders.settingsFolder, privateFolder);
    EXPECT_EQ(settings.folders.currentFolder, program);
    EXPECT_EQ(settings.databaseOptions.letterTabs, LetterTabs::DontUse);
    EXPECT_EQ(settings.recordTableFileName, "data_2.dbf");
    EXPECT_EQ(settings.fieldNames.names(), QStringList{"Private label"});
    // The settings come from the private folder: its letter-tab choice, last-used table, label and
    // date format.
    EXPECT_EQ(settings.dateFormats.formats(), QList<DateFormat>{DateFormat::Year});
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(StartupSettingsTest, WithoutProgramOptionsTheGateIsSkippedAndThePublicFolderUsed)
{
    writeDatabaseSettings(program + "/DATA", "Public label");
    // This gate would refuse, but without program options it is never called and a supervisor
    // login is assumed.
    const StartupSettings::Outcome outcome = start([](RunSettings &) { return false; });

    EXPECT_FALSE(outcome.programOptions.read);
    EXPECT_TRUE(outcome.loginAccepted);
    EXPECT_TRUE(settings.login.supervisor);
    EXPECT_EQ(calls, QStringList({"template lists in " + program + "/DATA",
                                  "report list in " + program + "/DATA"}));
    EXPECT_TRUE(QFileInfo(program + "/DATA/BACKUP").isDir());
    EXPECT_EQ(settings.fieldNames.names(), QStringList{"Public label"});
}

TEST_F(StartupSettingsTest, ARejectedLoginLoadsNothingMore)
{
    writeProgramOptions(root);
    writeDatabaseSettings(root + "/DATA", "Public label");
    // After a refused login only the gate shows in the calls, and no settings folder or labels are
    // loaded.
    const StartupSettings::Outcome outcome = start([](RunSettings &) { return false; });

    EXPECT_FALSE(outcome.loginAccepted);
    EXPECT_FALSE(outcome.databaseOptionsRead);
    EXPECT_EQ(calls, QStringList{"login gate"});
    EXPECT_TRUE(settings.folders.settingsFolder.isEmpty());
    EXPECT_TRUE(settings.fieldNames.names().isEmpty());
}

// A missing data root (an unplugged drive) is told before the login and anything is
// made; the user looks again, works read-only in the program folder, or ends. The
// stored setting stays, so the next start looks for it again.
TEST_F(StartupSettingsTest, AMissingDataRootOffersRetryReadOnlyOrQuit)
{
    const QString unplugged = temp.file("unplugged drive");
    // Lines of the message are separated by '\r'.
    const QString expected = "Could not find the data folder:\r" + unplugged
                             + "\rRetry looks for it again. Ignore opens the databases of the program folder read-only:\r"
                             + program + "\rAbort ends the program. The data folder setting is kept, so the next start looks for it again.";
    const struct {
        const char *name;
        std::vector<Button> answers;
        bool quit;
        bool readOnly;
        bool pluggedIn; // the folder is back before the Retry
    } cases[] = {
        {"Ignore", {Button::Ignore}, false, true, false},
        {"Abort", {Button::Abort}, true, false, false},
        {"Retry once the drive is back", {Button::Retry}, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no DATA folder, no drive, empty records and fresh settings.
        QDir(program + "/DATA").removeRecursively();
        QDir(unplugged).removeRecursively();
        prompt.shown.clear();
        calls.clear();
        settings = RunSettings{};
        writeProgramOptions(unplugged);
        for (Button answer : c.answers)
            prompt.answer(answer);
        // Only the Retry case brings the drive back.
        prompt.drive = c.pluggedIn ? unplugged : QString();
        const StartupSettings::Outcome outcome = start([](RunSettings &) { return true; });
        // The message is shown exactly once in every case; for Retry the drive is already back at
        // the second look.
        ASSERT_EQ(prompt.texts(), QStringList({expected}));
        EXPECT_EQ(prompt.shown[0].buttons, Button::Retry | Button::Ignore | Button::Abort);
        EXPECT_EQ(outcome.quitChosen, c.quit);
        if (c.quit) {
            EXPECT_TRUE(calls.isEmpty()) << "no login, nothing loaded";
            // Abort creates nothing: even the program folder's DATA is not made.
            EXPECT_FALSE(QFileInfo::exists(program + "/DATA"));
            continue;
        }
        EXPECT_EQ(settings.login.readOnlyRun, c.readOnly);
        // Ignore falls back to the program folder and Retry uses the drive now present; both keep
        // the stored data root in the options.
        EXPECT_EQ(settings.folders.dataRoot, c.pluggedIn ? unplugged : program);
        EXPECT_EQ(settings.programOptions.dataRoot, unplugged);
        // worksReadOnly agrees with the run's read-only flag.
        EXPECT_EQ(worksReadOnly(settings.login, settings.folders), c.readOnly);
    }
}

// An options.dat of the chain that is there but cannot be read may be the one asking for
// the supervisor's password: the program does not start rather than let anyone in.
TEST_F(StartupSettingsTest, AnUnreadableOptionsFileStopsTheStartBeforeTheLogin)
{
    struct Case {
        const char *name;
        bool inDataRoot; // else the program folder's own file
        std::function<void(const QString &path)> make;
    };
    const std::vector<Case> cases = {
        {"a folder in the data root", true, [](const QString &p) { QDir().mkpath(p); }},
        {"a dangling link in the data root", true,
         [this](const QString &p) { QFile::link(temp.file("unplugged/options.dat"), p); }},
        {"a folder in the program folder", false, [](const QString &p) { QDir().mkpath(p); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are recreated so the folder or link left by the last case is gone.
        QDir(program).removeRecursively();
        QDir(root).removeRecursively();
        QDir().mkpath(program);
        QDir().mkpath(root);
        if (c.inDataRoot)
            writeProgramOptions(root);
        const QString unreadable = (c.inDataRoot ? root : program) + "/options.dat";
        // Puts a folder or a dangling link where options.dat should be, so the path exists but
        // cannot be read as a file.
        c.make(unreadable);
        prompt.shown.clear();
        calls.clear();
        settings = RunSettings();

        const StartupSettings::Outcome outcome = start([](RunSettings &) { return true; });
        EXPECT_TRUE(outcome.optionsUnreadable);
        EXPECT_FALSE(outcome.loginAccepted);
        EXPECT_TRUE(calls.isEmpty()) << "neither the login nor any database setting";
        ASSERT_EQ(prompt.shown.size(), 1u);
        // One Error message naming the unreadable path, with non-empty detail.
        EXPECT_EQ(prompt.shown.front().text,
                  "Could not read the program options:\r" + unreadable
                      + "\rThey say who may use the program, so it cannot start until the file "
                        "can be read.");
        EXPECT_EQ(prompt.shown.front().kind, MessageKind::Error);
        EXPECT_FALSE(prompt.shown.front().detail.isEmpty());
    }
}

// The catalogue the command line names: a folder opens its default record table, a .dbf
// file that table; the folder's own options load, but their last-used database does not
// take the run elsewhere.
TEST_F(StartupSettingsTest, TheCommandLineNamesTheCatalogueThatOpens)
{
    const QString shared = temp.file("club share");
    writeDatabaseSettings(shared, "Shared label"); // its options name data_2.dbf as last used
    // Upper-case DATA.DBF is enough to serve as the folder's default data.dbf.
    ASSERT_TRUE(writeSettingsFile(shared + "/DATA.DBF", "")); // found whatever its letter case
    ASSERT_TRUE(writeSettingsFile(shared + "/old.dbf", ""));
    const struct {
        QString path;
        QString table;
    } cases[] = {
        {shared, "data.dbf"},
        {shared + "/old.dbf", "old.dbf"},
        {shared + "/./", "data.dbf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        settings = RunSettings{};
        calls.clear();
        request.databasePath = c.path;
        const StartupSettings::Outcome outcome = start([](RunSettings &) { return true; });

        EXPECT_FALSE(outcome.requestRefused);
        EXPECT_TRUE(outcome.databaseOptionsRead);
        EXPECT_EQ(settings.folders.databaseFolder, shared);
        EXPECT_EQ(settings.folders.settingsFolder, shared);
        // The table follows the command line, not the data_2.dbf the folder's options name as last
        // used.
        EXPECT_EQ(settings.recordTableFileName, c.table);
        EXPECT_EQ(settings.fieldNames.names(), QStringList{"Shared label"});
        EXPECT_TRUE(prompt.shown.empty());
    }
}

TEST_F(StartupSettingsTest, AFolderWithoutACatalogueIsMadeOnlyWhenTheUserAgrees)
{
    // Neither folder exists yet.
    const QString typo = temp.file("coinz") + "/club";
    request.databasePath = typo;

    // Answering No refuses the request: no gate, no hooks and no folder made.
    prompt.answer(Button::No);
    StartupSettings::Outcome outcome = start([](RunSettings &) { return true; });
    EXPECT_TRUE(outcome.requestRefused);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(typo));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Confirmation);
    // The confirmation names the catalogue file it would create inside the folder.
    EXPECT_TRUE(prompt.shown[0].text.contains(typo + "/data.dbf")) << prompt.shown[0].text.toStdString();

    // Answering Yes creates the folder with its BACKUP subfolder and opens data.dbf there.
    prompt.answer(Button::Yes);
    outcome = start([](RunSettings &) { return true; });
    EXPECT_FALSE(outcome.requestRefused);
    EXPECT_TRUE(QFileInfo(typo + "/BACKUP").isDir());
    EXPECT_EQ(settings.folders.databaseFolder, typo);
    EXPECT_EQ(settings.recordTableFileName, "data.dbf");
}

TEST_F(StartupSettingsTest, TheCommandLineDoesNotOpenThePublicFolderToAUserKeptOutOfIt)
{
    writeProgramOptions(root);
    writeDatabaseSettings(root + "/DATA", "Public label");
    request.databasePath = root + "/data"; // letter case does not get round the rule
    const StartupSettings::Outcome outcome = start([](RunSettings &s) {
        // The account has no access to the public folder, so the request is refused with an Error
        // message and no database options are read.
        s.login = LoginState{false, "bob", AccessLevel::None};
        s.folders.databaseFolder = s.folders.privateDatabaseFolder(2);
        return true;
    });

    EXPECT_TRUE(outcome.requestRefused);
    EXPECT_FALSE(outcome.databaseOptionsRead);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
}

// The public folder reached through a link or a ".." is still the public folder: a
// read-only account works read-only there and an account without access is refused.
TEST_F(StartupSettingsTest, AnotherPathToThePublicFolderGivesNoMoreRights)
{
    writeProgramOptions(root);
    writeDatabaseSettings(root + "/DATA", "Public label");
    QDir().mkpath(root + "/data0003");
    const QString alias = temp.file("pubalias");
    ASSERT_TRUE(QFile::link(root + "/DATA", alias));
    // A link, a path through "..", and the direct path all reach the same public folder, each
    // tried with a read-only account and one without access.
    for (const QString &path : {alias, root + "/data0003/../DATA", root + "/DATA"}) {
        for (const AccessLevel level : {AccessLevel::ReadOnly, AccessLevel::None}) {
            SCOPED_TRACE(path.toStdString() + " access " + std::to_string(int(level)));
            request.databasePath = path;
            prompt.shown.clear();
            settings = RunSettings();
            const StartupSettings::Outcome outcome = start([level](RunSettings &s) {
                s.login = LoginState{false, "alice", level};
                s.folders.databaseFolder = s.folders.privateDatabaseFolder(3);
                return true;
            });
            // Without access each path is refused with one message; with read-only access each
            // opens read-only.
            if (level == AccessLevel::None) {
                EXPECT_TRUE(outcome.requestRefused);
                EXPECT_EQ(prompt.shown.size(), 1u);
            } else {
                EXPECT_FALSE(outcome.requestRefused);
                EXPECT_TRUE(worksReadOnly(settings.login, settings.folders));
            }
        }
    }
}

TEST_F(StartupSettingsTest, HomeOnTheCommandLineGoesBeforeTheEnvironment)
{
    const QString home = temp.file("trial home");
    // The program folder given on the command line replaces the environment variable's folder.
    request.programFolder = home;
    start([](RunSettings &) { return true; });

    EXPECT_EQ(settings.folders.programFolder, home);
    EXPECT_TRUE(QFileInfo(home + "/DATA/BACKUP").isDir());
    // The folders are created under the command-line home only; the environment's program folder
    // gets no DATA.
    EXPECT_FALSE(QFileInfo::exists(program + "/DATA"));
}

} // namespace
} // namespace numora::settings
