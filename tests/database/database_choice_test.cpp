/*
 * Tests the database chooser: it lists the record tables of the public or the private folder
 * through that folder's master.dbf, and creates, renames, loads and deletes them beside a
 * DatabaseManager already open on the public folder's data.dbf. Each choice is built over both
 * folders with the login's rights, and chooseType reads the list before entries() is used.
 * Messages go to the scripted prompt, so each test checks their exact text and kind. The checks
 * cover who may change what, how new file names are numbered, rows that name a path, what a delete
 * removes, and the master handle after a choice is gone.
 */
#include "database/database_choice.h"
#include "database/database_manager.h"
#include "database/record_schema.h"
#include "store/folder_lookup.h"
#include "support/catalogue_folders.h"
#include "support/file_bytes.h"
#include "support/peer_process.h"
#include "support/scripted_prompt.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::database;

namespace {

// Exact texts the prompt must have shown; a test compares whole lists of them, so any change in
// wording fails it.
const QString kInUse = "Table in use - cannot be deleted at this time!";
const QString kDeleted = "Table Deleted.";
const QString kLimit = "Cannot Create a new Table! You have reached the limit of 999 per user.";

// A public folder holding data.dbf, open as the program opens it, and an empty private
// folder beside it.
class DatabaseChoiceTest : public ::testing::Test {
protected:
    // The public database holds two records from the descriptions written here, which is why an
    // append on the open database later gets number 3.
    void SetUp() override
    {
        collection.writeDescriptions({"a", "b"});
        privateFolder = QDir(collection.programFolder()).filePath("data0001");
        // QFile::copy makes no folders, so the BACKUP subfolders must exist before a test copies a
        // backup file into them.
        QDir().mkpath(privateFolder + "/BACKUP");
        QDir().mkpath(collection.databaseFolder() + "/BACKUP");
        manager.programFolder = collection.programFolder();
        manager.location.folder = collection.databaseFolder();
        // Every choice works against this open database, so a failed open stops the test here.
        ASSERT_TRUE(manager.openDatabase());
    }

    // The check stays EXPECT because a fatal assertion cannot be used in a function that returns a
    // value; a failed chooseType still hands the choice back.
    std::unique_ptr<DatabaseChoice> choose(ChooserRights rights, DatabaseType type)
    {
        auto choice = std::make_unique<DatabaseChoice>(manager, prompt, ChoiceFolders{collection.databaseFolder(), privateFolder}, rights);
        EXPECT_TRUE(choice->chooseType(type));
        return choice;
    }

    // Keeps the file name of the entry shown, so the answer changes only the name and the
    // description.
    static DatabaseChoice::InformationEditor answering(const QString &name, const QString &description = {})
    {
        return [=](const DatabaseInformation &shown) -> std::optional<DatabaseInformation> {
            return DatabaseInformation{name, description, shown.fileName};
        };
    }

    // The template master.dbf is copied from the program folder only when the folder has none. The
    // row names a data file without making it, so a test can list a database whose files are
    // missing.
    void addMasterRow(const QString &folder, const QString &fileName)
    {
        if (!store::existsInFolder(folder, "master.dbf"))
            store::Table::copyTable(collection.programFolder() + "/master.dbf", folder + "/master.dbf");
        store::Table master;
        master.open({.folder = folder, .fileName = "master.dbf"});
        master.append();
        master.setText(master_column::FileName, fileName);
        master.setText(master_column::DatabaseName, fileName);
        master.post();
    }

    static QStringList fileNames(const std::vector<DatabaseEntry> &entries)
    {
        QStringList names;
        for (const DatabaseEntry &entry : entries)
            names << entry.fileName;
        return names;
    }

    test::CatalogueFolders collection;
    QString privateFolder;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    DatabaseManager manager{prompt, progress};
    // Passed for both confirmations of remove, so a delete goes ahead unless something else
    // refuses it.
    const DatabaseChoice::Question yes = [] { return true; };
};

// The first right is the supervisor's, the second public access, as the case labels below show.
struct TypeCase {
    const char *who;
    ChooserRights rights;
    bool publicOpen;
    DatabaseType initial;
    bool changeable;
};

TEST_F(DatabaseChoiceTest, TheTypeShownFollowsTheLoginAndTheOpenFolder)
{
    // A supervisor always starts in the public folder and cannot switch. A user without public
    // access always starts private. Any other user starts in the folder that is open and may
    // switch.
    const TypeCase cases[] = {
        {"supervisor", {true, true}, false, DatabaseType::Public, false},
        {"user in public", {false, true}, true, DatabaseType::Public, true},
        {"user in private", {false, true}, false, DatabaseType::Private, true},
        {"user without public access", {false, false}, true, DatabaseType::Private, false},
    };
    for (const TypeCase &c : cases) {
        // The open folder decides the initial type, so each case sets it; the last line puts it
        // back for the rest of the fixture.
        manager.location.folder = c.publicOpen ? collection.databaseFolder() : privateFolder;
        DatabaseChoice choice(manager, prompt, {collection.databaseFolder(), privateFolder}, c.rights);
        EXPECT_EQ(choice.initialType(), c.initial) << c.who;
        EXPECT_EQ(choice.typeChangeable(), c.changeable) << c.who;
    }
    manager.location.folder = collection.databaseFolder();
}

TEST_F(DatabaseChoiceTest, AUserWhoIsNotTheSupervisorCannotCreateRenameOrDeleteAPublicDatabase)
{
    auto choice = choose({false, true}, DatabaseType::Public);
    ASSERT_EQ(fileNames(choice->entries()), QStringList({"data.dbf"}));
    EXPECT_FALSE(choice->mayCreate());
    EXPECT_FALSE(choice->mayEditOrDelete());

    // The flag shows that the refusal comes before the editor is asked at all.
    bool asked = false;
    const auto editor = [&](const DatabaseInformation &) -> std::optional<DatabaseInformation> {
        asked = true;
        return DatabaseInformation{"renamed", {}, {}};
    };
    EXPECT_FALSE(choice->create(editor));
    EXPECT_FALSE(choice->edit(0, editor));
    EXPECT_FALSE(choice->remove(0, yes, yes));
    EXPECT_FALSE(asked);
    EXPECT_EQ(choice->entries().front().name, "data.dbf");
    EXPECT_TRUE(store::existsInFolder(collection.databaseFolder(), "data.dbf"));
    // data_1.dbf would be the first free name, so its absence shows that create made nothing.
    EXPECT_FALSE(QFile::exists(collection.databaseFile("data_1.dbf")));

    // Their own folder is theirs to change.
    ASSERT_TRUE(choice->chooseType(DatabaseType::Private));
    EXPECT_TRUE(choice->mayCreate());
    // The private folder has no rows yet, so the new database is entry 0.
    EXPECT_EQ(choice->create(answering("mine")), 0);
}

TEST_F(DatabaseChoiceTest, ChoosingTheOpenDatabaseChangesNothing)
{
    auto choice = choose({true, true}, DatabaseType::Public);
    // Loading the database already open gives no new location, shows no message and leaves its
    // table open.
    EXPECT_EQ(choice->load(0), std::nullopt);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_TRUE(manager.recordTable().isOpen());
    EXPECT_EQ(manager.location.tableFileName, "data.dbf");
}

TEST_F(DatabaseChoiceTest, LoadingADatabaseWhoseFilesAreMissingMakesItEmpty)
{
    // A row whose data file does not exist; loading it makes an empty table that still has its
    // index tags.
    addMasterRow(collection.databaseFolder(), "data_5.dbf");
    auto choice = choose({true, true}, DatabaseType::Public);
    ASSERT_EQ(fileNames(choice->entries()), QStringList({"data.dbf", "data_5.dbf"}));
    const std::optional<DatabaseLocation> chosen = choice->load(1);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (DatabaseLocation{"data_5.dbf", collection.databaseFolder()}));
    store::Table made;
    collection.open(made, "data_5.dbf");
    EXPECT_EQ(made.recordCount(), 0u);
    EXPECT_FALSE(made.tags().empty());
}

TEST_F(DatabaseChoiceTest, NewTakesTheLowestNumberNoRowAndNoFileUses)
{
    // Numbers are taken regardless of letter case: rows hold 1 and 3, a file without a row holds
    // 2, and a lone memo file holds 4, so the new table is data_5.dbf.
    addMasterRow(privateFolder, "data_1.dbf");
    addMasterRow(privateFolder, "DATA_3.DBF");
    QFile(privateFolder + "/DATA_2.DBF").open(QIODevice::WriteOnly); // left without its row
    QFile(privateFolder + "/data_4.dbt").open(QIODevice::WriteOnly);
    auto choice = choose({false, true}, DatabaseType::Private);

    const std::optional<int> made = choice->create(answering("Silver", "Bought in 1999"));
    // Two rows were listed already, so the new one is entry 2.
    ASSERT_EQ(made, 2);
    EXPECT_EQ(choice->entries()[2].fileName, "data_5.dbf");
    EXPECT_EQ(choice->entries()[2].name, "Silver");
    EXPECT_EQ(QFileInfo(privateFolder + "/DATA_2.DBF").size(), 0); // the orphan stays as it was
    store::Table master;
    master.open({.folder = privateFolder, .fileName = "master.dbf"});
    master.last();
    EXPECT_EQ(master.text(master_column::Description), "Bought in 1999");
    EXPECT_EQ(master.integer(master_column::LastNumber), 1);
    EXPECT_TRUE(QFile::exists(privateFolder + "/data_5.dbf"));
    EXPECT_TRUE(QFile::exists(privateFolder + "/data_5.mdx"));

    // A name of blanks is no name: nothing is made.
    EXPECT_EQ(choice->create(answering("  ")), std::nullopt);
    EXPECT_EQ(choice->entries().size(), 3u);
}

TEST_F(DatabaseChoiceTest, NoNewDatabaseOnceAllNumbersAreTaken)
{
    {
        store::Table master;
        master.open({.folder = collection.databaseFolder(), .fileName = "master.dbf"});
        // Rows for data_1 to data_999 leave no number free, so create reports the limit as an
        // Information message and the list is unchanged.
        for (int n = 1; n <= 999; ++n) {
            master.append();
            master.setText(master_column::FileName, QString("data_%1.dbf").arg(n));
            master.post();
        }
    }
    auto choice = choose({true, true}, DatabaseType::Public);
    const size_t listed = choice->entries().size();
    EXPECT_EQ(choice->create(answering("one too many")), std::nullopt);
    EXPECT_EQ(prompt.texts(), QStringList({kLimit}));
    EXPECT_EQ(prompt.shown.back().kind, MessageKind::Information);
    EXPECT_EQ(choice->entries().size(), listed);
}

TEST_F(DatabaseChoiceTest, MasterRowsThatNameAPathAreNeitherLoadedNorDeleted)
{
    // A file outside the folder that a row tries to reach.
    QFile(collection.programFolder() + "/victim.dbf").open(QIODevice::WriteOnly);
    // Each name breaks one rule: a parent or sub path with either slash, more than eight
    // characters before the dot, another extension, a leading dot, a bare "..", or an absolute
    // path.
    const QStringList unsafe = {"../victim.dbf", "..\\victim.dbf", "sub/x.dbf", "toolongname1.dbf",
                                "data.txt", ".hidden.dbf", "..", "/etc/x.dbf"};
    for (const QString &name : unsafe)
        addMasterRow(collection.databaseFolder(), name);
    auto choice = choose({true, true}, DatabaseType::Public);
    // The list shows unsafe rows too; they are refused only when loaded or deleted.
    ASSERT_EQ(int(choice->entries().size()), 1 + unsafe.size());
    for (int entry = 0; entry < int(choice->entries().size()); ++entry) {
        const QString name = choice->entries()[size_t(entry)].fileName;
        if (name == "data.dbf")
            continue;
        prompt.shown.clear();
        EXPECT_EQ(choice->load(entry), std::nullopt) << name.toStdString();
        EXPECT_EQ(choice->remove(entry, yes, yes), std::nullopt) << name.toStdString();
        // Load and remove each give exactly one message, and the first names the file as an Error.
        ASSERT_EQ(prompt.shown.size(), 2u) << name.toStdString();
        EXPECT_TRUE(prompt.shown[0].text.contains(name));
        EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    }
    EXPECT_TRUE(QFile::exists(collection.programFolder() + "/victim.dbf"));
    // Upper case, a hyphen and eight digits are all still plain names.
    for (const char *plain : {"data.dbf", "DATA_999.DBF", "coins-1.dbf", "12345678.dbf"})
        EXPECT_TRUE(isPlainRecordTableName(plain)) << plain;
}

TEST_F(DatabaseChoiceTest, DeleteTakesFilesRowAndBackupAndSelectsThePreviousEntry)
{
    auto choice = choose({false, true}, DatabaseType::Private);
    ASSERT_EQ(choice->create(answering("first")), 0);
    ASSERT_EQ(choice->create(answering("second")), 1);
    // The backup copy goes into the BACKUP folder made in SetUp; the delete must remove it as
    // well.
    ASSERT_TRUE(QFile::copy(privateFolder + "/data_2.dbf", privateFolder + "/BACKUP/data_2.dbf"));
    // Its sort and page order, which a new database of the same name must not inherit.
    for (const char *file : {"data_2.idx", "DATA_2.TAB", "data_1.idx"})
        test::writeFileBytes(privateFolder + "/" + file, QByteArray("\x02\x01\x00\x00"));

    // Either question answered No leaves everything.
    const DatabaseChoice::Question no = [] { return false; };
    // Each question alone can stop the delete, and neither answer of No deletes anything.
    EXPECT_EQ(choice->remove(1, no, yes), std::nullopt);
    EXPECT_EQ(choice->remove(1, yes, no), std::nullopt);
    EXPECT_TRUE(QFile::exists(privateFolder + "/data_2.dbf"));

    // Deleting entry 1 selects entry 0, the one before it.
    EXPECT_EQ(choice->remove(1, yes, yes), 0);
    EXPECT_EQ(prompt.texts(), QStringList({kDeleted}));
    for (const char *file : {"data_2.dbf", "data_2.dbt", "data_2.mdx", "data_2.idx", "DATA_2.TAB", "BACKUP/data_2.dbf"})
        EXPECT_FALSE(QFile::exists(privateFolder + "/" + file)) << file;
    EXPECT_TRUE(QFile::exists(privateFolder + "/data_1.idx")) << "another database's sort stays";
    EXPECT_EQ(fileNames(choice->entries()), QStringList({"data_1.dbf"}));
    // The list read again from the file agrees.
    ASSERT_TRUE(choice->chooseType(DatabaseType::Private));
    EXPECT_EQ(fileNames(choice->entries()), QStringList({"data_1.dbf"}));
}

TEST_F(DatabaseChoiceTest, EditRenamesTheDatabaseAndKeepsItsFile)
{
    auto choice = choose({true, true}, DatabaseType::Public);
    DatabaseInformation shown;
    // The editor sees the entry's current file name; it gives back a 300-character description so
    // the stored length shows the column's limit.
    EXPECT_TRUE(choice->edit(0, [&](const DatabaseInformation &information) -> std::optional<DatabaseInformation> {
        shown = information;
        return DatabaseInformation{"World coins", QString(300, 'd'), information.fileName};
    }));
    EXPECT_EQ(shown.fileName, "data.dbf");
    EXPECT_EQ(choice->entries()[0].name, "World coins");
    EXPECT_EQ(manager.masterTable().databaseName(), "World coins");
    store::Table master;
    master.open({.folder = collection.databaseFolder(), .fileName = "master.dbf"});
    master.first();
    // As much as the file's column keeps, which the window takes no more than.
    EXPECT_EQ(master.text(master_column::Description).size(), choice->descriptionLimit());
    EXPECT_EQ(choice->descriptionLimit(), 120);
    // An empty name is refused and the name set before stays.
    EXPECT_FALSE(choice->edit(0, answering("")));
    EXPECT_EQ(choice->entries()[0].name, "World coins");
}

TEST_F(DatabaseChoiceTest, TheMasterHandleReturnsToTheOpenDatabasesRow)
{
    {
        // A private choice points the manager's master handle at the private folder and makes
        // master.dbf there; leaving the scope destroys the choice, and the handle returns to the
        // public data.dbf row.
        auto choice = choose({false, true}, DatabaseType::Private);
        EXPECT_EQ(QDir(manager.master().folder()), QDir(privateFolder));
        EXPECT_TRUE(QFile::exists(privateFolder + "/master.dbf"));
    }
    EXPECT_EQ(QDir(manager.master().folder()), QDir(collection.databaseFolder()));
    EXPECT_EQ(manager.master().text(master_column::FileName), "data.dbf");
    // Numbering still counts on the open database's row.
    store::Table &records = manager.recordTable();
    ASSERT_TRUE(manager.changes().append(records));
    // Two records exist, so the counter on the restored row gives 3; a counter read from another
    // row would give a different number.
    EXPECT_EQ(records.integer(record_column::Number), 3);
    records.cancel();
}

// Linux lets a process delete files another has open, which would then write into
// files without a name; the delete holds the table exclusively while it removes them.
TEST_F(DatabaseChoiceTest, ADatabaseAnotherProcessHasOpenIsNotDeleted)
{
    auto choice = choose({false, true}, DatabaseType::Private);
    ASSERT_EQ(choice->create(answering("shared")), 0);
    // The peer opens data_1.dbf, waits to post a record, and prints "ready" once it holds the
    // table.
    test::PeerProcess peer(QStringLiteral(TABLE_PEER), {"post-later", privateFolder, "data_1.dbf"});
    ASSERT_EQ(peer.readLine(), "ready");

    bool confirmed = false;
    // The table in use is found before the first question is asked, so confirmed stays false.
    EXPECT_EQ(choice->remove(0, [&] { return confirmed = true; }, yes), std::nullopt);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(prompt.texts(), QStringList({kInUse}));
    EXPECT_EQ(prompt.shown.back().kind, MessageKind::Information);
    for (const char *file : {"data_1.dbf", "data_1.dbt", "data_1.mdx"})
        EXPECT_TRUE(QFile::exists(privateFolder + "/" + file)) << file;
    EXPECT_EQ(fileNames(choice->entries()), QStringList({"data_1.dbf"}));

    peer.send("post");
    // The peer's record ends up in the file that still carries its name, so a fresh open counts
    // it.
    EXPECT_EQ(peer.readLine(), "posted 1");
    peer.finish();
    store::Table table;
    table.open({.folder = privateFolder, .fileName = "data_1.dbf"});
    EXPECT_EQ(table.recordCount(), 1u);
}

} // namespace
