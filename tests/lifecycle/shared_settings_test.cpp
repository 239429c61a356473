// Several running copies on one shared folder, each a real process: what one saves is
// still on disk after the others end, whichever ends last.

#include "core/value_stream.h"
#include "mainwin/list_header_model.h"
#include "search/filter_templates.h"
#include "settings/database_options.h"
#include "settings/password_hash.h"
#include "settings/program_options.h"
#include "settings/template_list.h"
#include "support/file_bytes.h"
#include "support/peer_process.h"
#include "support/temp_folder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace numora::settings {
namespace {

// Two workstations, each with its own program folder whose options.dat names the shared
// data root; the data root holds the options every user's login follows.
class SharedFolderTest : public ::testing::Test {
protected:
    SharedFolderTest()
    {
        ProgramOptions options;
        options.dataRoot = shared;
        for (const QString &folder : {ann, bob, shared}) {
            EXPECT_TRUE(QDir().mkpath(folder));
            EXPECT_TRUE(writeSettingsFile(folder + "/options.dat", encodeProgramOptions(options)));
        }
    }

    static ProgramOptions programOptionsIn(const QString &folder)
    {
        ProgramOptions options;
        decodeProgramOptions(test::fileBytes(folder + "/options.dat"), options);
        return options;
    }

    std::unique_ptr<test::PeerProcess> started(const QString &programFolder)
    {
        auto peer = std::make_unique<test::PeerProcess>(SHARED_SETTINGS_PEER, QStringList{programFolder});
        EXPECT_EQ(peer->readLine(), "started");
        return peer;
    }

    test::TempFolder temp;
    const QString ann = temp.file("ann");
    const QString bob = temp.file("bob");
    const QString shared = temp.file("shared");
    const QString publicFolder = shared + "/DATA";
};

// The supervisor (ann) sets a password and quits; bob, who started earlier, changes
// other options and quits later; carl changes nothing and quits last. Every change is
// on disk, and carl's end writes no options file at all.
TEST_F(SharedFolderTest, AnOptionsChangeSurvivesTheUsersWhoQuitLater)
{
    const auto carl = started(ann);
    const auto bobRun = started(bob);
    const auto annRun = started(ann);
    annRun->send("password secret");
    EXPECT_EQ(annRun->readLine(), "done");
    annRun->send("quit");
    EXPECT_EQ(annRun->readLine(), "ended");

    bobRun->send("users multi");
    EXPECT_EQ(bobRun->readLine(), "done");
    bobRun->send("hints hide");
    EXPECT_EQ(bobRun->readLine(), "done");
    bobRun->send("quit");
    EXPECT_EQ(bobRun->readLine(), "ended");

    const QByteArray sharedBytes = test::fileBytes(shared + "/options.dat");
    const QByteArray databaseBytes = test::fileBytes(publicFolder + "/options.dat");
    carl->send("quit");
    EXPECT_EQ(carl->readLine(), "ended");
    EXPECT_EQ(test::fileBytes(shared + "/options.dat"), sharedBytes);
    EXPECT_EQ(test::fileBytes(publicFolder + "/options.dat"), databaseBytes);

    const ProgramOptions security = programOptionsIn(shared);
    EXPECT_EQ(security.passwordMode, PasswordMode::Required);
    EXPECT_TRUE(passwordMatches(security.supervisorPassword, "secret"));
    EXPECT_EQ(security.usersCount, UsersCount::MultiUser);
    EXPECT_EQ(security.dataRoot, shared);
    EXPECT_EQ(programOptionsIn(ann).passwordMode, PasswordMode::Required);
    EXPECT_EQ(programOptionsIn(bob).usersCount, UsersCount::MultiUser);
    EXPECT_EQ(programOptionsIn(bob).passwordMode, PasswordMode::NotRequired) << "bob's own file kept what he did not change";
    EXPECT_EQ(decodeDatabaseOptions(test::fileBytes(publicFolder + "/options.dat")).options.hintMessages, HintMessages::Hide);
}

// Ann and bob, both running, each save a template of every kind: each name keeps a file
// of its own holding what its user saved, and neither end takes the other's away.
TEST_F(SharedFolderTest, TemplatesThatTwoCopiesSaveAreBothKept)
{
    FieldNameList names;
    search::FilterList filter;
    mainwin::ListHeaderModel header{{}};
    const struct {
        const char *kind;
        std::shared_ptr<SettingsTemplateList> list;
    } kinds[] = {{"filters", std::make_shared<search::FilterTemplateList>(filter)},
                 {"headers", std::make_shared<mainwin::HeaderTemplateList>(header)},
                 {"labels", std::make_shared<LabelTemplateList>(names)}};

    const auto annRun = started(ann);
    const auto bobRun = started(bob);
    for (const auto &k : kinds) {
        annRun->send(QString("template %1 Gold").arg(k.kind));
        EXPECT_EQ(annRun->readLine(), "saved");
        bobRun->send(QString("template %1 Silver").arg(k.kind));
        EXPECT_EQ(bobRun->readLine(), "saved");
    }
    annRun->send("quit");
    EXPECT_EQ(annRun->readLine(), "ended");
    bobRun->send("quit");
    EXPECT_EQ(bobRun->readLine(), "ended");

    for (const auto &k : kinds) {
        SCOPED_TRACE(k.kind);
        SettingsTemplateList &list = *k.list;
        list.setSettingsFolder(publicFolder);
        list.loadList(list.listPath());
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.item(0).name, "Gold");
        EXPECT_EQ(list.item(1).name, "Silver");
        EXPECT_NE(list.item(0).fileName, list.item(1).fileName);
        // A filter keeps a text condition's value in capitals.
        for (int i = 0; i < 2; ++i) {
            const QByteArray stored = test::fileBytes(publicFolder + "/" + list.item(i).fileName).toUpper();
            EXPECT_TRUE(stored.contains(list.item(i).name.toUpper().toUtf8())) << list.item(i).name.toStdString();
            EXPECT_FALSE(stored.contains(list.item(1 - i).name.toUpper().toUtf8())) << list.item(i).name.toStdString();
        }
    }
}

} // namespace
} // namespace numora::settings
