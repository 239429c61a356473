#include "maintenance/database_maintenance.h"

#include "database/record_schema.h"
#include "store/posix_io.h"
#include "support/full_disk.h"
#include "support/open_catalogue.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <optional>

using namespace numora;
using namespace numora::maintenance;

namespace {

constexpr int Descr = database::record_column::fieldColumn(1);
const QString kFunctionFailed = "Function Failed!\rDatabase may be used by someone else - this function requires Exclusive Database Use.";
const QString kListsQuestion = "Do you also want to Restore Lists?\r(Recommended Answer - YES)";
const QString kNothingRestored = "\rNothing was restored; the backup is intact.";
const QString kListsNotCopied = "Data File Restore Failed! The backup's lookup lists could not be copied." + kNothingRestored;

// Three coins, the first two marked by the last filter pass.
QList<std::map<int, QString>> threeCoins()
{
    return {{{0, "2"}, {1, "Thaler"}}, {{0, "2"}, {1, "Ducat"}}, {{0, "0"}, {1, "Florin"}}};
}

// The maintenance of an open catalogue with the window's hooks counted.
struct Maintained {
    Maintained() : catalogue(threeCoins()) {}

    DatabaseMaintenance make()
    {
        MaintenanceHooks hooks;
        hooks.strongConfirm = [this](const QString &, const QString &) { return typed; };
        hooks.securityCheck = [this] { return securityAccepts; };
        hooks.recordBackup = [this] { ++backupsNoted; };
        hooks.recordMaintenance = [this] { ++maintenanceNoted; };
        hooks.running = [this](bool running) { busy += running ? 1 : -1; };
        return DatabaseMaintenance(catalogue.manager, catalogue.log, catalogue.prompt, {login, folders}, std::move(hooks));
    }

    QStringList logged() const
    {
        QStringList descriptions;
        for (const database::LogEntry &entry : catalogue.log.entries())
            descriptions << entry.description;
        return descriptions;
    }

    test::OpenCatalogue catalogue;
    settings::LoginState login; // the supervisor, on the public folder
    settings::Folders folders = catalogue.collection.folders();
    std::optional<QString> typed = QStringLiteral("YES");
    bool securityAccepts = true;
    int backupsNoted = 0;
    int maintenanceNoted = 0;
    int busy = 0;
};

enum class Answer { No, WrongWord, SecurityRefused, Success, Failure };

struct OperationCase {
    Operation operation;
    Answer answer;
    QStringList texts;
    QStringList logged;
    int backupsNoted = 0;
    int maintenanceNoted = 0;
};

void PrintTo(const OperationCase &c, std::ostream *out) { *out << int(c.operation) << "/" << int(c.answer); }

// Another user: a second handle on the record table, which the store treats like
// another process; for Delete Selected it shows (and so locks) the first record.
std::unique_ptr<store::Table> anotherUser(const test::OpenCatalogue &catalogue, Operation operation)
{
    auto table = std::make_unique<store::Table>();
    catalogue.collection.open(*table, "data.dbf");
    if (operation == Operation::DeleteSelectedRecords)
        table->edit();
    return table;
}

class OperationTest : public ::testing::TestWithParam<OperationCase> {};

// Each operation with each way it can end: refused at its question, at the typed word,
// at the security check, carried out, or failing. Only success writes the log and notes
// the reminder's date, and the busy state is given back every time.
TEST_P(OperationTest, TellsLogsAndNotesOnlyWhatHappened)
{
    const OperationCase &c = GetParam();
    Maintained m;
    test::ScriptedPrompt &prompt = m.catalogue.prompt;
    if (c.operation == Operation::Restore) {
        ASSERT_TRUE(m.catalogue.manager.copies().backup().ok);
    }
    if (c.operation == Operation::DeleteSelectedRecords) {
        ASSERT_TRUE(m.catalogue.manager.view().setFilterState(database::FilterState::Normal));
    }
    std::unique_ptr<store::Table> other;
    switch (c.answer) {
    case Answer::No: m.typed.reset(); prompt.answer(Button::No); break;
    case Answer::WrongWord: m.typed = QStringLiteral("YEP"); break;
    case Answer::SecurityRefused: m.securityAccepts = false; break;
    case Answer::Success: break;
    case Answer::Failure:
        if (c.operation == Operation::Backup) {
            ASSERT_TRUE(QFile(m.catalogue.collection.databaseFile("BACKUP")).open(QIODevice::WriteOnly)); // no folder can be made
        } else {
            other = anotherUser(m.catalogue, c.operation);
        }
        break;
    }
    DatabaseMaintenance maintenance = m.make();
    maintenance.run(c.operation);

    EXPECT_EQ(prompt.texts(), c.texts) << (prompt.shown.empty() ? std::string() : prompt.shown.back().detail.toStdString());
    EXPECT_EQ(m.logged(), c.logged);
    EXPECT_EQ(m.backupsNoted, c.backupsNoted);
    EXPECT_EQ(m.maintenanceNoted, c.maintenanceNoted);
    EXPECT_EQ(m.busy, 0);
}

const QString kReindexQuestion = "Rebuilding indexes may be time consuming. Are you sure you want to do this?";
const QString kDeleteIndexesQuestion = "Deleting indexes may be time consuming. Are you sure you want to do this?";
const QString kPackQuestion = "Packing the Database may be time consuming. Are you sure you want to do this?";
const QString kBackedUp = "Database Backed Up Successfully.\rIMPORTANT: You should now copy all files from BACKUP directory to a diskette or "
                          "backup media. You may have to use some compression or backup software.";

std::vector<OperationCase> operationCases()
{
    using O = Operation;
    using A = Answer;
    std::vector<OperationCase> cases = {
        {O::Reindex, A::No, {kReindexQuestion}, {}},
        {O::Reindex, A::Success, {kReindexQuestion}, {"Database Reindexed."}, 0, 1},
        {O::Reindex, A::Failure, {kReindexQuestion, kFunctionFailed}, {}},
        {O::DeleteIndexes, A::No, {kDeleteIndexesQuestion}, {}},
        {O::DeleteIndexes, A::Success, {kDeleteIndexesQuestion}, {"Indexes Deleted."}},
        {O::DeleteIndexes, A::Failure, {kDeleteIndexesQuestion, kFunctionFailed}, {}},
        {O::Pack, A::No, {kPackQuestion}, {}},
        {O::Pack, A::Success, {kPackQuestion}, {"Database Packed."}, 0, 1},
        {O::Pack, A::Failure, {kPackQuestion, kFunctionFailed}, {}},
        {O::DeleteAllRecords, A::Success, {"All Records Deleted."}, {"All Records Deleted - 3 records."}},
        {O::DeleteAllRecords, A::Failure, {kFunctionFailed}, {}},
        {O::DeleteSelectedRecords, A::Success, {"All Displayed Records Deleted."}, {"Selected Records Deleted - 2 records."}},
        {O::DeleteSelectedRecords, A::Failure, {"1 records could not be Deleted!"}, {"Selected Records Deleted - 1 records."}},
        {O::Repair, A::Success, {"Data File Repaired Successfully. The original file is saved as temp$$$.dbf"}, {"Database Repaired."}},
        {O::Repair, A::Failure, {kFunctionFailed}, {}},
        {O::Backup, A::Success, {kBackedUp}, {"Database Backed Up - 3 records."}, 1, 0},
        {O::Backup, A::Failure, {"Backup Failed! Check if you have enough free disk space."}, {}},
        {O::Restore, A::Success, {kListsQuestion, "Data File Restored Successfully. Original File Renamed To: temp$$$.dbf"},
         {"Database Restored from backup - 3 records."}},
        {O::Restore, A::Failure, {kListsQuestion, kFunctionFailed}, {}},
    };
    // The operations behind the typed "YES" and the security check stop silently there.
    for (O operation : {O::DeleteAllRecords, O::DeleteSelectedRecords, O::Repair, O::Backup, O::Restore})
        for (A refusal : {A::No, A::WrongWord, A::SecurityRefused})
            cases.push_back({operation, refusal, {}, {}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Maintenance, OperationTest, ::testing::ValuesIn(operationCases()));

TEST(Maintenance, DeletingSelectedRecordsNeedsAFilterFirst)
{
    Maintained m;
    DatabaseMaintenance maintenance = m.make();
    maintenance.run(Operation::DeleteSelectedRecords);
    ASSERT_EQ(m.catalogue.prompt.shown.size(), 1u);
    EXPECT_EQ(m.catalogue.prompt.shown[0].text, "You have to set a Normal or Reversed Filter first!");
    EXPECT_EQ(m.catalogue.prompt.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(m.catalogue.storedTexts(Descr).size(), 3);
}

// The deletions run in one pass with one index commit; an index left marked unfinished
// would make every later sort fail until a reindex.
TEST(Maintenance, AfterDeletingSelectedRecordsTheListSortsAgain)
{
    Maintained m;
    database::DatabaseManager &manager = m.catalogue.manager;
    const database::SortDescriptor byDescription{Descr, true, 0, false};
    ASSERT_TRUE(manager.view().changeSort(byDescription)); // its tag is there to be used again
    ASSERT_TRUE(manager.view().changeSort(database::SortDescriptor{}));
    ASSERT_TRUE(manager.view().setFilterState(database::FilterState::Normal));
    DatabaseMaintenance maintenance = m.make();
    maintenance.run(Operation::DeleteSelectedRecords);
    EXPECT_TRUE(manager.view().changeSort(byDescription));
    EXPECT_EQ(m.catalogue.prompt.texts(), QStringList{"All Displayed Records Deleted."});

    store::Table &table = manager.recordTable();
    QStringList listed;
    for (table.first(); !table.eof(); table.next())
        listed << table.text(Descr);
    EXPECT_EQ(listed, QStringList{"Florin"});
    EXPECT_EQ(m.catalogue.storedTexts(Descr), QStringList{"Florin"});
}

TEST(Maintenance, BackupMessagesOfferHelpOnMaintenance)
{
    Maintained m;
    DatabaseMaintenance maintenance = m.make();
    maintenance.run(Operation::Backup);
    ASSERT_EQ(m.catalogue.prompt.shown.size(), 1u);
    EXPECT_EQ(m.catalogue.prompt.shown[0].kind, MessageKind::Information);
    EXPECT_EQ(m.catalogue.prompt.shown[0].buttons, Button::Ok | Button::Help);
    EXPECT_EQ(m.catalogue.prompt.shown[0].helpContext, 28);
}

TEST(Maintenance, ABackupReplacesTheOneBefore)
{
    Maintained m;
    DatabaseMaintenance maintenance = m.make();
    maintenance.run(Operation::Backup);
    database::DatabaseManager &manager = m.catalogue.manager;
    ASSERT_TRUE(manager.gotoPosition(0));
    ASSERT_TRUE(manager.changes().remove(manager.recordTable()).ok());
    maintenance.run(Operation::Backup);

    store::Table backup;
    backup.open({.folder = m.catalogue.collection.databaseFile("BACKUP"), .fileName = "data.dbf"});
    EXPECT_EQ(backup.recordCount(), 2u);
    EXPECT_EQ(m.logged(), QStringList({"Database Backed Up - 3 records.", "Database Backed Up - 2 records."}));
}

TEST(Maintenance, RestoreAnsweredNoToListsKeepsTheCurrentLists)
{
    for (const Button answer : {Button::No, Button::Yes}) {
        Maintained m;
        const test::CatalogueFolders &folders = m.catalogue.collection;
        folders.writeList("list1.dbf", {"Gold"});
        ASSERT_TRUE(m.catalogue.manager.copies().backup().ok);
        QFile::remove(folders.databaseFile("list1.dbf"));
        QFile::remove(folders.databaseFile("list1.mdx"));
        folders.writeList("list1.dbf", {"Silver"});

        m.catalogue.prompt.answer(answer);
        DatabaseMaintenance maintenance = m.make();
        maintenance.run(Operation::Restore);
        EXPECT_EQ(folders.storedItems("list1.dbf"), QStringList{answer == Button::Yes ? "Gold" : "Silver"});
    }
}

TEST(Maintenance, DeletingIndexesKeepsTheFirstTwoTagsAndShrinksTheFile)
{
    Maintained m;
    database::DatabaseManager &manager = m.catalogue.manager;
    manager.closeAll();
    {
        store::Table table;
        m.catalogue.collection.open(table, "data.dbf", true);
        table.addTag({"IDX1", "DESCR"});
        table.addTag({"IDX2", "COUNTRY"});
        table.addTag({"IDXF3", "MARK+DESCR"});
    }
    ASSERT_TRUE(manager.openDatabase());
    const QString index = m.catalogue.collection.databaseFile("data.mdx");
    const qint64 sizeBefore = QFileInfo(index).size();
    DatabaseMaintenance maintenance = m.make();
    maintenance.run(Operation::DeleteIndexes);
    // The button's hint promises a smaller index file.
    EXPECT_LT(QFileInfo(index).size(), sizeBefore);

    store::Table table;
    m.catalogue.collection.open(table, "data.dbf");
    QStringList names;
    for (const store::TagDefinition &tag : table.tags())
        names << tag.name;
    EXPECT_EQ(names, QStringList({"IDX0", "IDX1"}));
    EXPECT_TRUE(maintenance.outcome().databaseChanged);
    EXPECT_TRUE(maintenance.outcome().sortResetNeeded);
}

TEST(Maintenance, DeletingAllRecordsCountsEveryRecordWhateverTheFilter)
{
    Maintained m;
    ASSERT_TRUE(m.catalogue.manager.view().setFilterState(database::FilterState::Normal));
    DatabaseMaintenance maintenance = m.make();
    maintenance.run(Operation::DeleteAllRecords);
    EXPECT_EQ(m.logged(), QStringList{"All Records Deleted - 3 records."});
    EXPECT_TRUE(m.catalogue.storedTexts(Descr).isEmpty());
}

// Installs a change hook for as long as it lives, a failed assertion's path included.
class ChangeHookScope {
public:
    explicit ChangeHookScope(store::posix::ChangeHook hook) { store::posix::setChangeHook(hook); }
    ~ChangeHookScope() { store::posix::setChangeHook(nullptr); }
    ChangeHookScope(const ChangeHookScope &) = delete;
    ChangeHookScope &operator=(const ChangeHookScope &) = delete;
};

// Fails every flush of a folder's entries once a swap journal is in place, as a disk
// that stopped keeping them would, for as long as it lives.
class FolderFlushesFailAfterCommit {
public:
    FolderFlushesFailAfterCommit() : hook_(&fail) { committed = false; }

private:
    ChangeHookScope hook_;
    static store::posix::ChangeFault fail(store::posix::FileChange change, const QString &path)
    {
        using store::posix::FileChange;
        if (change == FileChange::Rename && path.endsWith(".jnl.tmp"))
            committed = true;
        else if (committed && change == FileChange::Sync && QFileInfo(path).isDir())
            return {store::posix::FaultAction::Fail, EIO};
        return {};
    }
    static inline bool committed = false;
};

// Once the journal that swaps the record table's files is in place the operation is
// done, whatever fails after it: the user is told so, with what was left for the next
// open beside it, and the log has its entry.
TEST(Maintenance, AnOperationIsReportedDoneOnceItsJournalIsInPlace)
{
    const struct {
        Operation operation;
        QStringList texts;
        QString logged;
        int recordsLeft;
    } cases[] = {
        {Operation::DeleteAllRecords, {"All Records Deleted."}, "All Records Deleted - 3 records.", 0},
        {Operation::Pack,
         {"Packing the Database may be time consuming. Are you sure you want to do this?", "Database Packed."},
         "Database Packed.",
         3},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.logged.toStdString());
        Maintained m;
        DatabaseMaintenance maintenance = m.make();
        {
            const FolderFlushesFailAfterCommit failing;
            maintenance.run(test.operation);
        }
        EXPECT_EQ(m.catalogue.prompt.texts(), test.texts);
        const QString detail = m.catalogue.prompt.shown.back().detail;
        EXPECT_TRUE(detail.contains("Input/output error")) << detail.toStdString();
        EXPECT_EQ(m.logged(), QStringList{test.logged});
        EXPECT_EQ(m.catalogue.storedTexts(Descr).size(), test.recordsLeft);
    }
}

// The three coins and a list holding "Gold" backed up, then the first coin deleted, so a
// restore that did its work would bring it back.
void backUpThenDeleteTheFirst(Maintained &m)
{
    m.catalogue.collection.writeList("list1.dbf", {"Gold"});
    ASSERT_TRUE(m.catalogue.manager.copies().backup().ok);
    ASSERT_TRUE(m.catalogue.manager.gotoPosition(0));
    ASSERT_TRUE(m.catalogue.manager.changes().remove(m.catalogue.manager.recordTable()).ok());
}

// A backup whose lists are not whole, or that has none while the database has some,
// would leave the database without lists it had: Restore with lists then replaces
// neither the records nor a list, and says why.
TEST(Maintenance, RestoreWithListsReplacesNothingWhenTheBackupsListsAreNotWhole)
{
    const struct {
        const char *name;
        QStringList removedFromBackup;
    } cases[] = {
        {"index missing", {"list1.mdx"}},
        {"data file missing", {"list1.dbf"}},
        {"no list at all", {"list1.dbf", "list1.mdx"}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        Maintained m;
        const test::CatalogueFolders &folders = m.catalogue.collection;
        backUpThenDeleteTheFirst(m);
        for (const QString &name : test.removedFromBackup)
            ASSERT_TRUE(QFile::remove(folders.databaseFile("BACKUP/" + name)));

        m.catalogue.prompt.answer(Button::Yes);
        DatabaseMaintenance maintenance = m.make();
        maintenance.run(Operation::Restore);
        EXPECT_EQ(m.catalogue.prompt.texts(), QStringList({kListsQuestion, kListsNotCopied}));
        EXPECT_FALSE(m.catalogue.prompt.shown.back().detail.isEmpty());
        EXPECT_EQ(m.catalogue.storedTexts(Descr).size(), 2);
        EXPECT_EQ(folders.storedItems("list1.dbf"), QStringList{"Gold"});
        EXPECT_TRUE(m.logged().isEmpty());
    }
}

// Fails every change of one kind to the files of one name, as a full disk, a refused
// permission or a failing disk would, for as long as it lives.
class FailingFile {
public:
    FailingFile(store::posix::FileChange change, const QString &fileName, int error)
        : hook_(&fail)
    {
        change_ = change;
        fileName_ = fileName;
        error_ = error;
    }

private:
    ChangeHookScope hook_;
    static store::posix::ChangeFault fail(store::posix::FileChange change, const QString &path)
    {
        if (change == change_ && QFileInfo(path).fileName() == fileName_)
            return {store::posix::FaultAction::Fail, error_};
        return {};
    }
    static inline store::posix::FileChange change_{};
    static inline QString fileName_;
    static inline int error_ = 0;
};

// Every file of a folder with its bytes.
std::map<QString, QByteArray> folderContents(const QString &folder)
{
    std::map<QString, QByteArray> contents;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(entry.filePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        contents[entry.fileName()] = file.readAll();
    }
    return contents;
}

// Restore only reads the backup, so however it fails the user must hear what failed,
// with the system's reason, and that the backup is still there: one who believed it gone
// would run Backup over the only good copy. "Backup Data File not found!" is kept for a
// backup that is not there. Nothing is restored and no work file is left behind.
TEST(Maintenance, AFailedRestoreSaysWhatFailedAndKeepsTheBackup)
{
    using store::posix::FileChange;
    const struct {
        const char *name;
        FileChange change;
        QString fileName; // whose changes fail; empty: none
        int error;
        QString text;
        QString detail; // the system's reason
    } cases[] = {
        {"backup missing", FileChange::Write, {}, 0, "Backup Data File not found!", {}},
        {"full disk while the lists are copied", FileChange::Write, "temp$00list1.dbf.copy", ENOSPC, kListsNotCopied, "No space left on device"},
        {"refused write of the work file", FileChange::Write, "temp$00.dbt.copy", EACCES,
         "Data File Restore Failed! The work file temp$00.dbf could not be made." + kNothingRestored, "Permission denied"},
        {"full disk while the records are written", FileChange::Write, "temp$00.dbf", ENOSPC,
         "Data File Restore Failed! The restored records could not be written." + kNothingRestored, "No space left on device"},
        {"failed swap", FileChange::Write, "data.jnl.tmp", EIO,
         "Data File Restore Failed! The restored data file could not be put in place." + kNothingRestored, "Input/output error"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        Maintained m;
        const test::CatalogueFolders &folders = m.catalogue.collection;
        backUpThenDeleteTheFirst(m);
        if (test.fileName.isEmpty()) {
            ASSERT_TRUE(QFile::remove(folders.databaseFile("BACKUP/data.dbf")));
        }
        const std::map<QString, QByteArray> backupBefore = folderContents(folders.databaseFile("BACKUP"));
        const QStringList filesBefore = QDir(folders.databaseFolder()).entryList(QDir::Files);

        m.catalogue.prompt.answer(Button::Yes);
        DatabaseMaintenance maintenance = m.make();
        {
            const FailingFile failing(test.change, test.fileName, test.error);
            maintenance.run(Operation::Restore);
        }
        EXPECT_EQ(m.catalogue.prompt.texts(), QStringList({kListsQuestion, test.text}));
        const QString detail = m.catalogue.prompt.shown.back().detail;
        EXPECT_TRUE(detail.contains(test.detail)) << detail.toStdString();
        EXPECT_EQ(m.catalogue.prompt.shown.back().kind, MessageKind::Warning);
        EXPECT_EQ(folderContents(folders.databaseFile("BACKUP")), backupBefore);
        EXPECT_EQ(m.catalogue.storedTexts(Descr), QStringList({"Ducat", "Florin"}));
        EXPECT_EQ(folders.storedItems("list1.dbf"), QStringList{"Gold"});
        EXPECT_EQ(QDir(folders.databaseFolder()).entryList(QDir::Files), filesBefore) << "no work file is left beside the database";
        EXPECT_TRUE(m.logged().isEmpty());
    }
}

// Once the restored records are in place, a master table that refuses the counter they
// need leaves the restore done: the user hears it with what was not done beside it.
TEST(Maintenance, ARestoreWhoseCounterCannotFollowIsDoneAndSaysSo)
{
    Maintained m;
    ASSERT_TRUE(m.catalogue.manager.copies().backup().ok);
    m.catalogue.prompt.answer(Button::No);
    DatabaseMaintenance maintenance = m.make();
    {
        const FailingFile failing(store::posix::FileChange::Write, "master.dbf", ENOSPC);
        maintenance.run(Operation::Restore);
    }
    EXPECT_EQ(m.catalogue.prompt.texts(), QStringList({kListsQuestion, "Data File Restored Successfully. Original File Renamed To: temp$$$.dbf"}));
    const QString detail = m.catalogue.prompt.shown.back().detail;
    EXPECT_TRUE(detail.startsWith("The record number counter could not be lowered to follow them: ")) << detail.toStdString();
    EXPECT_TRUE(detail.endsWith("No space left on device")) << detail.toStdString();
    EXPECT_EQ(m.catalogue.storedTexts(Descr), QStringList({"Thaler", "Ducat", "Florin"}));
}

// A backup meeting a full disk at any write or flush of its work table says so with
// the reason, keeps the backup made before whole, and leaves nothing in BACKUP that
// the user would copy to their backup media.
TEST(Maintenance, ABackupMeetingAFullDiskKeepsTheOneBeforeAndLeavesNoWorkTable)
{
    Maintained m;
    DatabaseMaintenance maintenance = m.make();
    maintenance.run(Operation::Backup);
    const QString backupFolder = m.catalogue.collection.databaseFile("BACKUP");
    const std::map<QString, QByteArray> before = folderContents(backupFolder);
    ASSERT_TRUE(before.count("data.dbf"));
    test::failEachChange(QDir(backupFolder).filePath("temp$00"), [&] {
        m.catalogue.prompt.shown.clear();
        maintenance.run(Operation::Backup);
        return m.catalogue.prompt.texts() == QStringList{kBackedUp};
    }, [&] {
        EXPECT_EQ(m.catalogue.prompt.texts(), QStringList{"Backup Failed! Check if you have enough free disk space."});
        EXPECT_TRUE(m.catalogue.prompt.shown.back().detail.contains("No space left on device"))
            << m.catalogue.prompt.shown.back().detail.toStdString();
        EXPECT_EQ(folderContents(backupFolder), before);
    }, test::FullDiskChanges::WritesAndFlushes);
}

TEST(Maintenance, EditListsAndTheLogGoThroughTheWindow)
{
    Maintained m;
    int listsEdited = 0;
    int logsShown = 0;
    MaintenanceHooks hooks;
    hooks.editLists = [&] { ++listsEdited; };
    hooks.showLog = [&] { ++logsShown; };
    DatabaseMaintenance maintenance(m.catalogue.manager, m.catalogue.log, m.catalogue.prompt, {m.login, m.folders},
                                    std::move(hooks));
    maintenance.run(Operation::DisplayLog);
    EXPECT_FALSE(maintenance.outcome().listsChanged);
    maintenance.run(Operation::EditLists);
    EXPECT_EQ(listsEdited, 1);
    EXPECT_EQ(logsShown, 1);
    EXPECT_TRUE(maintenance.outcome().listsChanged);
    EXPECT_FALSE(maintenance.outcome().databaseChanged);
}

const QString kSupervisorOnly = "You have to be logged in as Supervisor to maintain the Public Database!";

// Only the supervisor maintains the public folder. An account with read-and-write access
// there is refused by every operation, before any question and with nothing changed on
// disk; the same account maintains its own folder. A security check that lets another
// account in is refused after the check, as the rule is asked again.
TEST(Maintenance, ThePublicFolderIsTheSupervisorsAlone)
{
    enum class Who { Supervisor, WriterInPublic, WriterInPrivate, CheckedInAsWriter };
    struct Case {
        const char *name;
        Who who;
        bool refused;
    };
    const Case cases[] = {
        {"supervisor on the public folder", Who::Supervisor, false},
        {"read-and-write account on the public folder", Who::WriterInPublic, true},
        {"read-and-write account on its own folder", Who::WriterInPrivate, false},
        {"security check passed by a read-and-write account", Who::CheckedInAsWriter, true},
    };
    for (const Case &c : cases) {
        for (const Operation operation : {Operation::Reindex, Operation::DeleteIndexes, Operation::Pack, Operation::DeleteAllRecords,
                                          Operation::DeleteSelectedRecords, Operation::Repair, Operation::Backup, Operation::Restore,
                                          Operation::EditLists, Operation::DisplayLog}) {
            SCOPED_TRACE(std::string(c.name) + " / operation " + std::to_string(int(operation)));
            const bool checked = operation >= Operation::DeleteAllRecords && operation <= Operation::Restore;
            if (c.who == Who::CheckedInAsWriter && !checked)
                continue; // no security check to change who is working
            Maintained m;
            ASSERT_TRUE(m.catalogue.manager.copies().backup().ok);
            ASSERT_TRUE(m.catalogue.manager.view().setFilterState(database::FilterState::Normal));
            if (c.who == Who::WriterInPublic || c.who == Who::WriterInPrivate)
                m.login = {.supervisor = false, .userId = "carl", .accessLevel = settings::AccessLevel::ReadWrite};
            if (c.who == Who::WriterInPrivate) // the same tables, opened as the account's own database
                m.folders.dataRoot = m.catalogue.collection.databaseFile("elsewhere");
            int listsEdited = 0;
            MaintenanceHooks hooks;
            hooks.strongConfirm = [](const QString &, const QString &) { return QStringLiteral("YES"); };
            hooks.securityCheck = [&] {
                if (c.who == Who::CheckedInAsWriter)
                    m.login = {.supervisor = false, .userId = "carl", .accessLevel = settings::AccessLevel::ReadWrite};
                return true;
            };
            hooks.editLists = [&] { ++listsEdited; };
            hooks.showLog = [&] { ++listsEdited; };
            for (int answers = 0; answers < 3; ++answers)
                m.catalogue.prompt.answer(Button::Yes);
            DatabaseMaintenance maintenance(m.catalogue.manager, m.catalogue.log, m.catalogue.prompt, {m.login, m.folders},
                                            std::move(hooks));
            maintenance.run(operation);

            const QStringList texts = m.catalogue.prompt.texts();
            EXPECT_EQ(texts.contains(kSupervisorOnly), c.refused) << texts.join(" | ").toStdString();
            if (!c.refused)
                continue;
            EXPECT_EQ(texts.last(), kSupervisorOnly);
            EXPECT_EQ(listsEdited, 0);
            EXPECT_EQ(m.logged(), QStringList());
            m.catalogue.manager.closeAll();
            EXPECT_EQ(m.catalogue.storedTexts(Descr), QStringList({"Thaler", "Ducat", "Florin"}));
            EXPECT_FALSE(QFileInfo::exists(m.catalogue.collection.databaseFile("TEMP$$$.DBF")));
        }
    }
}

} // namespace
