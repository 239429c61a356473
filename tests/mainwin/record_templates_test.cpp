// Record templates on a real database folder: names in records.tml, values in the rows
// of copy.dbf after the copy buffer. What must hold whatever happens: every name loads
// its own values.

#include "mainwin/record_templates.h"
#include "core/progress.h"
#include "database/database_manager.h"
#include "database/record_schema.h"
#include "session_fakes.h"
#include "support/catalogue_folders.h"
#include "support/file_bytes.h"
#include "support/peer_process.h"
#include "support/scripted_prompt.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::mainwin;
using namespace numora::test;

namespace {

const QString kExclusiveUse = QStringLiteral(
    "Function Failed!\rDatabase may be used by someone else - this function requires Exclusive Database Use.");

// The first date column of the record layout.
int dateColumn(const store::Table &table)
{
    for (int column = 0; column < int(table.fields().size()); ++column)
        if (table.fields()[size_t(column)].type == store::FieldType::Date)
            return column;
    return -1;
}

// One user of the folder: its own database manager and templates.
struct FolderUser {
    explicit FolderUser(const CatalogueFolders &collection)
        : templates(manager, prompt, collection.databaseFile(settings::kRecordTemplatesFile))
    {
        manager.programFolder = collection.programFolder();
        manager.location.folder = collection.databaseFolder();
        EXPECT_TRUE(manager.openDatabase());
    }

    // Stores a template whose description is `description`.
    bool save(const QString &name, const QString &description, const QList<int> &todayColumns = {})
    {
        return templates.save(
            name,
            [&](store::Table &row) {
                row.setText(kDescrColumn, description);
                return true;
            },
            todayColumns);
    }

    // What each template loads, by name; "missing" for a name whose row is missing.
    QStringList loaded()
    {
        QStringList result;
        for (const QString &name : templates.names())
            result << (templates.gotoTemplate(name) ? manager.copyBuffer().text(kDescrColumn) : QStringLiteral("missing"));
        return result;
    }

    ScriptedPrompt prompt;
    NoProgress progress;
    database::DatabaseManager manager{prompt, progress};
    RecordTemplates templates;
};

class RecordTemplatesTest : public ::testing::Test {
protected:
    QString listPath() const { return collection.databaseFile(settings::kRecordTemplatesFile); }

    void saveThree()
    {
        ASSERT_TRUE(user.save("Roman", "denarius"));
        ASSERT_TRUE(user.save("Greek", "drachm"));
        ASSERT_TRUE(user.save("Celtic", "stater"));
    }

    CatalogueFolders collection;
    FolderUser user{collection};
};

TEST_F(RecordTemplatesTest, EachNameKeepsItsOwnRowThroughSavesAndDeletes)
{
    saveThree();
    EXPECT_EQ(fileBytes(listPath()), "Roman\nGreek\nCeltic\n");
    EXPECT_EQ(user.loaded(), QStringList({"denarius", "drachm", "stater"}));

    ASSERT_TRUE(user.save("Greek", "tetradrachm")); // an existing name is overwritten
    ASSERT_TRUE(user.save("greek", "obol"));        // names compare exactly
    EXPECT_EQ(user.loaded(), QStringList({"denarius", "tetradrachm", "stater", "obol"}));

    // The later templates move up with the pack.
    ASSERT_TRUE(user.templates.remove("Roman"));
    EXPECT_EQ(user.templates.names(), QStringList({"Greek", "Celtic", "greek"}));
    EXPECT_EQ(user.loaded(), QStringList({"tetradrachm", "stater", "obol"}));
    EXPECT_TRUE(user.prompt.shown.empty());
}

TEST_F(RecordTemplatesTest, AnUnknownNameOrAMissingRowLoadsNothing)
{
    ASSERT_TRUE(user.save("Roman", "denarius"));
    EXPECT_FALSE(user.templates.gotoTemplate("Blank"));
    EXPECT_FALSE(user.templates.gotoTemplate("roman"));

    // Names another installation left without their rows.
    QFile list(listPath());
    ASSERT_TRUE(list.open(QIODevice::Append));
    list.write("Greek\nCeltic\n");
    list.close();
    EXPECT_EQ(user.loaded(), QStringList({"denarius", "missing", "missing"}));
}

// With two rows missing, the last template gets its own row, not the first free one.
TEST_F(RecordTemplatesTest, SavingBehindMissingRowsMakesEveryRowUpToItsOwn)
{
    ASSERT_TRUE(settings::RecordTemplateNames(listPath()).change([](QStringList &names) {
        names = QStringList({"Roman", "Greek", "Celtic"});
        return settings::NamesChange::Write;
    }));
    ASSERT_TRUE(user.save("Celtic", "stater"));
    ASSERT_TRUE(user.save("Roman", "denarius"));
    EXPECT_EQ(user.loaded(), QStringList({"denarius", "", "stater"}));
}

TEST_F(RecordTemplatesTest, DeletingAMissingRowsNameDropsOnlyTheName)
{
    ASSERT_TRUE(user.save("Roman", "denarius"));
    QFile list(listPath());
    ASSERT_TRUE(list.open(QIODevice::Append));
    list.write("Greek\n");
    list.close();
    ASSERT_TRUE(user.templates.remove("Greek"));
    EXPECT_EQ(user.loaded(), QStringList({"denarius"}));
}

// Another user adds and deletes templates between this user's reads.
TEST_F(RecordTemplatesTest, AnotherUsersChangesAreSeenBeforeEveryChange)
{
    FolderUser other(collection);
    ASSERT_TRUE(user.save("Roman", "denarius"));
    ASSERT_TRUE(other.save("Greek", "drachm"));
    ASSERT_TRUE(user.save("Celtic", "stater"));
    EXPECT_EQ(other.loaded(), QStringList({"denarius", "drachm", "stater"}));

    ASSERT_TRUE(other.templates.remove("Roman"));
    ASSERT_TRUE(user.save("Greek", "tetradrachm"));
    EXPECT_EQ(user.loaded(), QStringList({"tetradrachm", "stater"}));
}

TEST_F(RecordTemplatesTest, ARefusedPackLeavesEveryTemplateOnItsRow)
{
    saveThree();
    PeerProcess peer(QStringLiteral(TABLE_PEER), {"hold-open", collection.databaseFolder(), "copy.dbf"});
    ASSERT_EQ(peer.readLine(), "ready");

    ASSERT_TRUE(user.templates.remove("Roman"));
    ASSERT_EQ(user.prompt.texts(), QStringList({kExclusiveUse}));
    EXPECT_FALSE(user.prompt.shown[0].detail.isEmpty());
    EXPECT_EQ(user.templates.names(), QStringList({"Greek", "Celtic"}));
    EXPECT_EQ(user.loaded(), QStringList({"drachm", "stater"}));
    ASSERT_TRUE(user.save("Thracian", "tetradrachm"));
    EXPECT_EQ(user.loaded(), QStringList({"drachm", "stater", "tetradrachm"}));
}

// The row is deleted before the name goes: a row another user holds keeps its name.
TEST_F(RecordTemplatesTest, ARowThatCannotBeDeletedKeepsItsName)
{
    saveThree();
    PeerProcess peer(QStringLiteral(TABLE_PEER), {"hold-record", collection.databaseFolder(), "3", "copy.dbf"});
    ASSERT_EQ(peer.readLine(), "ready");

    EXPECT_FALSE(user.templates.remove("Greek"));
    ASSERT_EQ(user.prompt.texts(), QStringList({"Could not Delete the Template!\rThe template is kept as it was."}));
    EXPECT_FALSE(user.prompt.shown[0].detail.isEmpty());
    EXPECT_EQ(user.loaded(), QStringList({"denarius", "drachm", "stater"}));
}

// A delete killed between its row and its name (or whose names could not be written)
// leaves its note; the next use finishes it, so no later name loads its neighbour's row.
// A note whose row is still there finished nothing.
TEST_F(RecordTemplatesTest, ADeleteCutShortIsFinishedAtTheNextUse)
{
    struct Case {
        const char *what;
        bool rowWent;
        QStringList names;
        QStringList loaded;
    };
    const Case cases[] = {
        {"after the row went", true, {"Roman", "Celtic"}, {"denarius", "stater"}},
        {"before the row went", false, {"Roman", "Greek", "Celtic"}, {"denarius", "drachm", "stater"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CatalogueFolders folders;
        FolderUser cutShort(folders);
        ASSERT_TRUE(cutShort.save("Roman", "denarius"));
        ASSERT_TRUE(cutShort.save("Greek", "drachm"));
        ASSERT_TRUE(cutShort.save("Celtic", "stater"));
        // What the delete of "Greek" had done: its note (the name, then the live rows with
        // the copy buffer's), and maybe its row; records.tml still names it.
        ASSERT_TRUE(cutShort.templates.gotoTemplate("Greek"));
        QFile note(cutShort.templates.deleteNotePath());
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("Greek\n4\n");
        note.close();
        if (c.rowWent) {
            ASSERT_TRUE(cutShort.manager.changes().remove(cutShort.manager.copyBuffer()));
        }

        FolderUser next(folders);
        EXPECT_EQ(next.loaded(), c.loaded);
        EXPECT_EQ(next.templates.names(), c.names);
        EXPECT_FALSE(QFile::exists(next.templates.deleteNotePath()));
        EXPECT_TRUE(next.prompt.shown.empty());
    }
}

// The marker is the stored date 1899-12-31, as copy.dbf files from before hold it.
TEST_F(RecordTemplatesTest, TickedDateFieldsHoldTheTodayMarker)
{
    const int date = dateColumn(user.manager.copyBuffer());
    ASSERT_GE(date, 0);
    ASSERT_TRUE(user.save("Roman", "denarius", {date}));
    ASSERT_TRUE(user.save("Greek", "drachm"));
    EXPECT_EQ(user.templates.todayColumns("Roman"), QList<int>({date}));
    EXPECT_EQ(user.templates.todayColumns("Greek"), QList<int>());
    EXPECT_EQ(user.templates.todayColumns("Celtic"), QList<int>());

    store::Table copy;
    collection.open(copy, "copy.dbf");
    copy.first();
    copy.next();
    EXPECT_EQ(copy.currentRecord().rawField(date).toByteArray(), "18991231");
}

TEST_F(RecordTemplatesTest, AListFromTheOldPlatformReadsInItsEncoding)
{
    QFile list(listPath());
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("Fran\xe7" "ais\r\nM\xfcnzen\r\n");
    list.close();
    EXPECT_EQ(user.templates.names(), QStringList({QStringLiteral(u"Français"), QStringLiteral(u"Münzen")}));
}

} // namespace
