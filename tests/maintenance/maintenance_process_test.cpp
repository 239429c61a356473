// Maintenance while another process uses the database. On this system a file another
// process has open can be renamed, emptied or deleted under it, and that process goes on
// writing into the old file: so an operation that replaces or rebuilds the record table
// must be refused outright while anyone has it open, and the other user's next record
// must land in the real table.

#include "database/activity_log.h"
#include "database/record_schema.h"
#include "maintenance/database_maintenance.h"
#include "support/open_catalogue.h"
#include "support/peer_process.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace numora;
using namespace numora::maintenance;

namespace {

constexpr int Descr = database::record_column::fieldColumn(1);
const QString kFunctionFailed = "Function Failed!\rDatabase may be used by someone else - this function requires Exclusive Database Use.";

QList<std::map<int, QString>> threeCoins()
{
    return {{{0, "2"}, {1, "Thaler"}}, {{0, "2"}, {1, "Ducat"}}, {{0, "0"}, {1, "Florin"}}};
}

ino_t inodeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The supervisor, whom the folder rule lets maintain whatever folder is open.
const settings::LoginState kSupervisor;
const settings::Folders kAnyFolders;

DatabaseMaintenance maintenanceOf(test::OpenCatalogue &catalogue)
{
    MaintenanceHooks hooks;
    hooks.strongConfirm = [](const QString &, const QString &) { return QStringLiteral("YES"); };
    return DatabaseMaintenance(catalogue.manager, catalogue.log, catalogue.prompt, {kSupervisor, kAnyFolders}, std::move(hooks));
}

class RefusedWhileInUse : public ::testing::TestWithParam<Operation> {};

TEST_P(RefusedWhileInUse, TouchesNothingAndTheOtherUsersRecordLandsInTheTable)
{
    test::OpenCatalogue catalogue(threeCoins());
    ASSERT_TRUE(catalogue.manager.copies().backup().ok);
    const QString dataFile = catalogue.collection.databaseFile("data.dbf");
    const QStringList filesBefore = QDir(catalogue.collection.databaseFolder()).entryList(QDir::Files);
    const ino_t inodeBefore = inodeOf(dataFile);

    test::PeerProcess peer(QStringLiteral(TABLE_PEER), {"hold-open", catalogue.collection.databaseFolder(), "data.dbf"});
    ASSERT_EQ(peer.readLine(), "ready");
    DatabaseMaintenance maintenance = maintenanceOf(catalogue);
    maintenance.run(GetParam());

    EXPECT_EQ(catalogue.prompt.texts().last(), kFunctionFailed);
    EXPECT_TRUE(catalogue.log.entries().empty());
    EXPECT_EQ(QDir(catalogue.collection.databaseFolder()).entryList(QDir::Files), filesBefore) << "nothing made or renamed";
    EXPECT_EQ(inodeOf(dataFile), inodeBefore);

    peer.send("post written later");
    ASSERT_EQ(peer.readLine(), "posted");
    peer.finish();
    EXPECT_EQ(catalogue.storedTexts(Descr), QStringList({"Thaler", "Ducat", "Florin", "written later"}));
}

std::string operationName(const ::testing::TestParamInfo<Operation> &param)
{
    static const char *const names[] = {"Reindex", "DeleteIndexes", "Pack", "DeleteAllRecords", "DeleteSelectedRecords", "Repair", "Backup", "Restore"};
    return names[int(param.param)];
}

INSTANTIATE_TEST_SUITE_P(Maintenance, RefusedWhileInUse,
                         ::testing::Values(Operation::DeleteIndexes, Operation::Reindex, Operation::Pack, Operation::DeleteAllRecords,
                                           Operation::Repair, Operation::Restore),
                         operationName);

// The record another user shows cannot go; the pass leaves it and deletes the rest
// instead of trying it again for ever.
TEST(MaintenanceWithAnotherUser, DeleteSelectedPassesByARecordShownElsewhere)
{
    test::OpenCatalogue catalogue(threeCoins());
    ASSERT_TRUE(catalogue.manager.view().setFilterState(database::FilterState::Normal));
    test::PeerProcess peer(QStringLiteral(TABLE_PEER), {"hold-record", catalogue.collection.databaseFolder(), "1", "data.dbf"});
    ASSERT_EQ(peer.readLine(), "ready");
    DatabaseMaintenance maintenance = maintenanceOf(catalogue);
    maintenance.run(Operation::DeleteSelectedRecords);

    ASSERT_EQ(catalogue.prompt.shown.size(), 1u);
    EXPECT_EQ(catalogue.prompt.shown[0].text, "1 records could not be Deleted!");
    EXPECT_EQ(catalogue.prompt.shown[0].kind, MessageKind::Warning);
    EXPECT_FALSE(catalogue.prompt.shown[0].detail.isEmpty()) << "the reason is shown";
    ASSERT_EQ(catalogue.log.entries().size(), 1u);
    EXPECT_EQ(catalogue.log.entries()[0].description, "Selected Records Deleted - 1 records.");
    peer.finish();
    EXPECT_EQ(catalogue.storedTexts(Descr), QStringList({"Thaler", "Florin"}));
}

// Each user's log holds the entries it read at the start; a change made from that list
// alone would erase what the other added since.
TEST(MaintenanceWithAnotherUser, BothUsersLogEntriesAreKept)
{
    test::TempFolder folder;
    test::ScriptedPrompt prompt;
    database::ActivityLog mine(folder.path(), prompt);
    mine.read();
    {
        test::PeerProcess peer(QStringLiteral(TABLE_PEER), {"log", folder.path(), "Database Packed."});
        ASSERT_EQ(peer.readLine(), "logged");
    }
    mine.add("Coins", "Database Reindexed.");

    database::ActivityLog reread(folder.path(), prompt);
    reread.read();
    QStringList descriptions;
    for (const database::LogEntry &entry : reread.entries())
        descriptions << entry.description;
    EXPECT_EQ(descriptions, QStringList({"Database Packed.", "Database Reindexed."}));
    EXPECT_TRUE(prompt.shown.empty());
}

// Many entries from two processes at once: the lock keeps every one of them.
TEST(MaintenanceWithAnotherUser, EntriesAddedAtTheSameTimeAreAllKept)
{
    test::TempFolder folder;
    constexpr int PerProcess = 20;
    {
        std::vector<std::unique_ptr<test::PeerProcess>> peers;
        for (int i = 0; i < PerProcess; ++i)
            for (const char *who : {"a", "b"})
                peers.push_back(std::make_unique<test::PeerProcess>(QStringLiteral(TABLE_PEER),
                                                                    QStringList{"log", folder.path(), QString("%1 %2").arg(who).arg(i)}));
        for (auto &peer : peers)
            EXPECT_EQ(peer->readLine(), "logged");
    }
    test::ScriptedPrompt prompt;
    database::ActivityLog reread(folder.path(), prompt);
    reread.read();
    EXPECT_EQ(reread.entries().size(), size_t(2 * PerProcess));
}

} // namespace
