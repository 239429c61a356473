/*
 * Tests runEndSequence, which saves the run's settings, tears down the windows through callbacks,
 * and writes the clean-end marker. The fixture builds teardown structs whose callbacks log their
 * names, and before each entry it logs the files that appeared in the temp folder since the last
 * check. A single log can therefore show where each file write falls among the callbacks. Other
 * tests cover how failures are reported: thrown errors, false returns, blocked or full-disk
 * writes, absent callbacks, and users who may not write the public folder.
 */
#include "lifecycle/end_sequence.h"

#include "lifecycle/end_marker.h"
#include "store/store_error.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QDirIterator>
#include <QSet>
#include <gtest/gtest.h>

#include <map>

namespace numora::lifecycle {
namespace {

// A run whose settings folder is the public database folder under the program folder.
// Every callback notes its name in `log`, after noting the files that appeared since the
// previous callback, so the log shows the callbacks and the file writes interleaved.
class EndSequenceTest : public ::testing::Test {
protected:
    EndSequenceTest()
    {
        settings.folders = settings::Folders::forProgramFolder(temp.file("program"));
        settings.folders.databaseFolder = settings.folders.publicDatabaseFolder();
        // The settings folder is the database folder, so wnd.dat, options.dat and shut.dat land in
        // program/DATA.
        settings.folders.settingsFolder = settings.folders.databaseFolder;
        EXPECT_TRUE(QDir().mkpath(settings.folders.settingsFolder));
        // The run changed an option of each kind, so both files are written.
        settings.programOptions.usersCount = settings::UsersCount::MultiUser;
        settings.databaseOptions.hintMessages = settings::HintMessages::Hide;
    }

    // Files already in `seen` are never logged again, even if rewritten. New files are sorted so
    // the log does not depend on directory iteration order.
    void noteNewFiles()
    {
        QStringList added;
        QDirIterator it(temp.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = QDir(temp.path()).relativeFilePath(it.next());
            if (!seen.contains(file))
                added << file;
            seen.insert(file);
        }
        added.sort();
        for (const QString &file : added)
            log << "wrote " + file;
    }

    std::function<void()> callback(const QString &name)
    {
        return [this, name] {
            noteNewFiles();
            log << name;
        };
    }

    // Returns true so the step counts as saved. Tests swap in lambdas that return false or throw
    // to make it fail.
    std::function<bool()> save(const QString &name)
    {
        return [this, name] {
            noteNewFiles();
            log << name;
            return true;
        };
    }

    // Callbacks are given by position, so their order must follow the members of
    // MainWindowTeardown.
    MainWindowTeardown mainWindow()
    {
        return {callback("suppress layout"),
                [this] {
                    noteNewFiles();
                    log << "placement";
                    // These fixed numbers are read back from wnd.dat in the first test.
                    return WindowPlacement{10, 20, 640, 480, 300};
                },
                save("sort descriptor"),
                save("list header"),
                save("filter"),
                save("report list"),
                save("page order"),
                callback("release window lists"),
                callback("close tables")};
    }

    OwnerWindowTeardown ownerWindow()
    {
        return {callback("close tables again"), callback("release global lists")};
    }

    test::TempFolder temp;
    settings::RunSettings settings;
    RunningMarker marker;
    // Kept across a whole test, so a second run in one test logs only files it newly creates.
    QSet<QString> seen;
    QStringList log;
};

TEST_F(EndSequenceTest, SettingsAreSavedInTheirOrderAndTheCleanEndMarkerComesLast)
{
    // An empty list means no step failed.
    EXPECT_TRUE(runEndSequence(settings, marker, mainWindow(), ownerWindow()).isEmpty());
    // Catches files written after the last callback.
    noteNewFiles();

    // The log shows the order the test checks. Placement is written as soon as it is read, and
    // both options files come after the filter save. The marker follows the second table close and
    // precedes releasing the global lists.
    EXPECT_EQ(log, QStringList({
                       "suppress layout",
                       "placement",
                       "wrote program/DATA/wnd.dat",
                       "sort descriptor",
                       "list header",
                       "filter",
                       "wrote program/DATA/options.dat", // database options
                       "wrote program/DATA/options.dat.lock",
                       "wrote program/options.dat",      // program-wide options
                       "wrote program/options.dat.lock",
                       "report list",
                       "page order",
                       "release window lists",
                       "close tables",
                       "close tables again",
                       "wrote program/DATA/shut.dat",
                       "release global lists",
                   }));
    EXPECT_EQ(test::fileBytes(temp.file("program/DATA/shut.dat")), QByteArray("@a$)"));
    EXPECT_EQ(readWindowPlacement(settings.folders.settingsFolder),
              WindowPlacement({10, 20, 640, 480, 300}));
}

TEST_F(EndSequenceTest, ProgramWideOptionsAreSavedBeforeTheDatabaseOptions)
{
    // The step list can be checked by name without running it.
    const QStringList names = stepNames(endSequence(settings, marker, mainWindow(), ownerWindow()));
    EXPECT_LT(names.indexOf("program-wide options"), names.indexOf("database options"));
}

TEST_F(EndSequenceTest, AFailingStepDoesNotStopTheLaterOnes)
{
    MainWindowTeardown failingWindow = mainWindow();
    // A throw and a false return both count as a failed step.
    failingWindow.saveSortDescriptor = []() -> bool { throw store::DatabaseError("Index is damaged"); };
    failingWindow.saveListHeader = [] { return false; };
    OwnerWindowTeardown failingOwner = ownerWindow();
    failingOwner.closeTables = [] { throw store::DatabaseError("Table is busy"); };

    // Failures are reported by step name, not callback name, so the owner's closeTables shows as
    // "close tables again". Later steps still run.
    EXPECT_EQ(runEndSequence(settings, marker, failingWindow, failingOwner),
              QStringList({"sort descriptor", "list header", "close tables again"}));
    // The message is a header followed by one line per step, joined with "\r".
    EXPECT_EQ(unsavedSettingsMessage({"sort descriptor", "list header"}),
              "These settings could not be saved and will be as before at the next start:\r"
              "the list's sort order\rthe list's columns and their widths");
    EXPECT_EQ(log.last(), "release global lists");
    EXPECT_EQ(test::fileBytes(temp.file("program/DATA/shut.dat")), QByteArray("@a$)"));
    EXPECT_TRUE(QFile::exists(temp.file("program/options.dat")));
}

// A settings file that cannot be written (here a folder stands where it should be) is
// reported by name, and the user is told which settings were not kept.
TEST_F(EndSequenceTest, SettingsFilesThatCannotBeWrittenAreReported)
{
    // Each row blocks one file and names the step that must fail and the text the user reads.
    const struct {
        const char *file;
        const char *step;
        const char *told; // what the user reads: what they lose, not the file's inner name
    } cases[] = {{"program/DATA/wnd.dat", "window placement", "the window's size and place"},
                 {"program/options.dat", "program-wide options", "the security options and the data folder"},
                 {"program/DATA/options.dat", "database options",
                  "the options of this database and which database opens next"},
                 {"program/DATA/shut.dat", "clean-end marker",
                  "the note that the program ended normally, so the next start warns that it did not"}};
    for (const auto &blocked : cases) {
        SCOPED_TRACE(blocked.file);
        QFile::remove(temp.file(blocked.file)); // written by the run before
        // A folder at the file's path makes writing that file fail.
        ASSERT_TRUE(QDir().mkpath(temp.file(blocked.file)));
        const QStringList failed = runEndSequence(settings, marker, mainWindow(), ownerWindow());
        EXPECT_EQ(failed, QStringList({blocked.step}));
        EXPECT_TRUE(unsavedSettingsMessage(failed).endsWith(QString("\r") + blocked.told));
        // Unblocks the path so the next row fails only its own file.
        ASSERT_TRUE(QDir(temp.file(blocked.file)).removeRecursively());
    }
}

// A full disk at any write, flush or rename of a settings file keeps the file the run
// before left, leaves nothing beside it, and the user is told which settings were not
// kept.
TEST_F(EndSequenceTest, AFullDiskKeepsEachSettingsFileOfTheRunBeforeAndNamesIt)
{
    // A first full run leaves each file in place, giving the bytes the failing runs must keep.
    ASSERT_TRUE(runEndSequence(settings, marker, mainWindow(), ownerWindow()).isEmpty());
    const struct {
        const char *file;
        const char *step;
    } cases[] = {{"program/DATA/wnd.dat", "window placement"},
                 {"program/options.dat", "program-wide options"},
                 {"program/DATA/options.dat", "database options"}};
    for (const auto &written : cases) {
        SCOPED_TRACE(written.file);
        const QString path = temp.file(written.file);
        const QByteArray before = test::fileBytes(path);
        const QStringList filesBefore = QDir(QFileInfo(path).path()).entryList(QDir::Files);
        QStringList failed;
        test::failEachChange(path, [&] {
            failed = runEndSequence(settings, marker, mainWindow(), ownerWindow());
            // True when the step did not fail.
            return !failed.contains(written.step);
        }, [&] {
            // Only the step owning the file may fail. Its bytes and the folder listing must match
            // the earlier run, so no temporary file may be left beside it.
            EXPECT_EQ(failed, QStringList{written.step});
            EXPECT_TRUE(unsavedSettingsMessage(failed).endsWith(QString("\r") + whatTheUserLoses(written.step)));
            EXPECT_EQ(test::fileBytes(path), before);
            EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), filesBefore);
        });
    }
}

TEST_F(EndSequenceTest, MissingCallbacksAreSkipped)
{
    // With empty teardown structs no placement is read, so wnd.dat is not written, but the marker
    // still is.
    EXPECT_TRUE(runEndSequence(settings, marker, {}, {}).isEmpty());
    EXPECT_FALSE(QFile::exists(temp.file("program/DATA/wnd.dat")));
    EXPECT_EQ(test::fileBytes(temp.file("program/DATA/shut.dat")), QByteArray("@a$)"));
}

// A user who may not write the public folder leaves every file of it as it was, byte for
// byte, while the program-wide options he changed (kept beside the data root) are saved.
TEST_F(EndSequenceTest, AUserWhoMayNotWriteThePublicFolderLeavesItUntouched)
{
    const QString publicFolder = settings.folders.publicDatabaseFolder();
    const std::map<QString, QByteArray> before = {
        {"wnd.dat", "placement of another user"},
        {"options.dat", "options of another user"},
        {"shut.dat", "#10*"}, // another copy is running
        {"header.dat", "columns of another user"},
    };
    for (const auto &[name, bytes] : before)
        test::writeFileBytes(QDir(publicFolder).filePath(name), bytes);
    // Snapshots every file, so a newly created file would also break the comparison.
    const auto publicFiles = [&publicFolder] {
        std::map<QString, QByteArray> files;
        for (const QString &name : QDir(publicFolder).entryList(QDir::Files))
            files[name] = test::fileBytes(QDir(publicFolder).filePath(name));
        return files;
    };

    for (const settings::AccessLevel level : {settings::AccessLevel::ReadOnly, settings::AccessLevel::None}) {
        SCOPED_TRACE(int(level));
        // Removed so the check at the end shows the program-wide options were written again by
        // this run.
        QFile::remove(temp.file("program/options.dat"));
        // Cleared so the callback checks see only this level's run.
        log.clear();
        settings.login = {.supervisor = false, .userId = "otto", .accessLevel = level};
        EXPECT_TRUE(runEndSequence(settings, marker, mainWindow(), ownerWindow()).isEmpty());
        EXPECT_EQ(publicFiles(), before);
        // None of the window's save callbacks may run. The other callbacks are not checked here.
        for (const char *save : {"placement", "sort descriptor", "list header", "filter", "report list", "page order"})
            EXPECT_FALSE(log.contains(save)) << save;
        EXPECT_TRUE(QFile::exists(temp.file("program/options.dat")));
    }
}

} // namespace
} // namespace numora::lifecycle
