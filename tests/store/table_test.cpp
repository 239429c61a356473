/*
 * Exercises Table against real data, memo and index files in a temporary folder, all within one
 * process. Each TableTest starts from a five-coin table built by the support helpers; the tests
 * then open one or more Table handles to check navigation, column round trips, record locks and
 * exclusive opens, hooks, tag ordering, ranges, bookmarks, read-only handles, read passes and
 * whole-table file operations. Tag changes, pack, empty and index rebuilds need an exclusive open,
 * so any shared handle is closed or out of scope before them. Two parameterised suites cut the
 * data file at chosen offsets and inject write or sync errors through the process-wide posix fault
 * hooks, which must be cleared after use.
 */
#include "store/dbf_file.h"
#include "store/posix_io.h"
#include "store/store_error.h"
#include "store/table.h"
#include "support/coin_table.h"
#include "support/file_bytes.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

using namespace numora::store;
using namespace numora::test;

namespace {

// Entry order of the fixture's records. The mixed case means UPPER(DESCR) tags order them
// differently from entry order: "aureus" comes first and "Zloty" last.
const QStringList kDescriptions = {"Morgan dollar", "aureus", "Zloty", "buffalo nickel", "Mercury dime"};

class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        createCoinTable(folder.path());
        // The writer is local, so its shared open ends with SetUp and a test can open the table
        // exclusively straight away.
        Table writer;
        openTable(writer, folder.path());
        // Record i+1 gets Number i+1, cost 10+i, bought date 2001-01-0(i+1) and notes "note i". So
        // Morgan dollar is record 1 with cost 10, and Mercury dime is record 5 with cost 14.
        for (int i = 0; i < kDescriptions.size(); ++i)
            appendCoin(writer, i + 1, Coin{kDescriptions[i], 10.0 + i, QString("2001-01-0%1").arg(i + 1), QString("note %1").arg(i)});
    }

    // Adds a tag through a short-lived exclusive open. The caller must hold no other open handle
    // on the table at that moment, or the exclusive open throws.
    void addTag(const QString &name, const QString &expression, bool descending = false)
    {
        Table table;
        openTable(table, folder.path(), {}, true);
        table.addTag(TagDefinition{name, expression, descending});
    }

    // Each test gets a fresh folder, so no file state carries over from one test to the next.
    TempFolder folder;
};

TEST_F(TableTest, NavigatesEntryOrderWithEndFlags)
{
    Table table;
    openTable(table, folder.path());
    EXPECT_EQ(table.recordCount(), 5u);
    EXPECT_EQ(descriptions(table), kDescriptions);

    table.first();
    EXPECT_TRUE(table.bof());
    EXPECT_FALSE(table.eof());
    // From record 1, moving by 3 lands on record 4.
    table.moveBy(3);
    EXPECT_EQ(table.text(column::Descr), "buffalo nickel");
    // A move past either end clamps to the last or first record and sets the matching flag; the
    // prior() below clears eof again.
    table.moveBy(10);
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.text(column::Descr), "Mercury dime") << "moving past the end stays on the last record";
    table.prior();
    EXPECT_FALSE(table.eof());
    EXPECT_EQ(table.text(column::Descr), "buffalo nickel");
    table.moveBy(-10);
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.recNo(), 1u);
}

TEST_F(TableTest, EmptyTableHasNoCurrentRecord)
{
    // A second, record-less table in the same folder; the coins table is not involved.
    const QString empty = createCoinTable(folder.path(), "empty.dbf");
    Table table;
    openTable(table, folder.path(), {}, false, "empty.dbf");
    EXPECT_TRUE(table.isEmpty());
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.recNo(), 0u);
    // With no current record there is nothing to lock, so edit throws.
    EXPECT_THROW(table.edit(), DatabaseError);
}

TEST_F(TableTest, ColumnValuesRoundTripThroughTheFiles)
{
    // A binary value with embedded zero bytes, followed by 2000 more bytes; it must come back byte
    // for byte after reopening.
    QByteArray picture("\x89PNG\x1a\x00\xff\x1a\x1a", 9);
    picture += QByteArray(2000, '\x01');
    {
        Table table;
        openTable(table, folder.path());
        table.append();
        table.setInteger(column::Number, 42);
        table.setText(column::Descr, QString::fromUtf8("Münze – 1 €"));
        table.setNumber(column::Cost, 1234.5);
        table.setNumber(column::Weight, 0.1);
        table.setDate(column::Bought, QDate(1999, 12, 25));
        table.setText(column::Notes, "line one\r\nline two");
        table.setBytes(column::Picture, picture);
        table.post();
    }
    Table table;
    openTable(table, folder.path());
    table.last();
    EXPECT_EQ(table.integer(column::Number), 42);
    EXPECT_EQ(table.text(column::Descr), QString::fromUtf8("Münze – 1 €"));
    EXPECT_DOUBLE_EQ(table.number(column::Cost), 1234.5);
    // The text of a numeric column follows the column's declared decimals. Cost declares 2, so
    // 1234.5 reads "1234.50"; Weight declares 4, so 0.1 reads "0.1000".
    EXPECT_EQ(table.text(column::Cost), "1234.50");
    EXPECT_EQ(table.text(column::Weight), "0.1000");
    EXPECT_EQ(table.date(column::Bought), QDate(1999, 12, 25));
    EXPECT_EQ(table.text(column::Notes), "line one\r\nline two");
    EXPECT_EQ(table.bytes(column::Picture), picture);
    EXPECT_FALSE(table.isNull(column::Picture));

    // Clearing columns makes them null; Notes is not touched in this edit, so its memo must
    // survive the post.
    table.edit();
    table.clear(column::Picture);
    table.clear(column::Cost);
    table.post();
    EXPECT_TRUE(table.isNull(column::Picture));
    EXPECT_TRUE(table.isNull(column::Cost));
    EXPECT_EQ(table.text(column::Notes), "line one\r\nline two") << "an untouched memo keeps its value";
}

TEST_F(TableTest, ColumnDescriptorsReportDeclaredDecimals)
{
    Table table;
    openTable(table, folder.path());
    EXPECT_EQ(table.fields()[column::Cost].decimals, 2);
    EXPECT_EQ(table.fields()[column::Weight].decimals, 4);
    EXPECT_EQ(table.fields()[column::Notes].type, FieldType::Memo);
    EXPECT_EQ(table.columnIndex("descr"), column::Descr);
}

TEST_F(TableTest, OpenFailsForMissingOrUnusableFiles)
{
    // The tag gives the "missing index with a tag" case a tag whose index file is gone, in
    // contrast to "unknown tag", which asks for one that never existed.
    addTag("BYDESCR", "UPPER(DESCR)");
    struct Case {
        const char *name;
        std::function<void(const QString &dir)> damage;
        QString tag;
    };
    const std::vector<Case> cases = {
        {"missing data file", [](const QString &dir) { QFile::remove(dir + "/coins.dbf"); }, {}},
        {"missing index with a tag", [](const QString &dir) { QFile::remove(dir + "/coins.mdx"); }, "BYDESCR"},
        {"unknown tag", [](const QString &) {}, "NOSUCHTAG"},
        {"foreign index", [](const QString &dir) {
             QFile file(dir + "/coins.mdx");
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray("\x02\x7b\x0c\x1e", 4) + QByteArray(2044, '\0')); // another engine's header
         }, {}},
        {"truncated index", [](const QString &dir) { QFile::resize(dir + "/coins.mdx", 100); }, {}},
        {"truncated data header", [](const QString &dir) { QFile::resize(dir + "/coins.dbf", 20); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder scratch; // each case damages a fresh copy
        // copyTable brings the memo and index files along with the data file, so each damage
        // lambda has a full copy to work on.
        Table::copyTable(folder.file("coins.dbf"), scratch.file("coins.dbf"));
        c.damage(scratch.path());
        Table table;
        EXPECT_THROW(openTable(table, scratch.path(), c.tag), DatabaseError);
        // A failed open must leave the handle closed rather than half open.
        EXPECT_FALSE(table.isOpen());
    }
}

// A memo file that went missing leaves the records readable with their memo values
// empty. Writing back the empty value read keeps each record's pointer, so the notes
// are there again once the memo file is; a new value is refused as damage.
TEST_F(TableTest, AMissingMemoFileReadsEmptyAndKeepsThePointersItCannotFollow)
{
    const QString memo = folder.file("coins.dbt");
    const QString aside = folder.file("coins.dbt.aside");
    // Moving the memo file aside makes it missing for the block below; it is renamed back before
    // the final check.
    ASSERT_TRUE(QFile::rename(memo, aside));
    {
        Table table;
        openTable(table, folder.path());
        EXPECT_EQ(table.text(column::Notes), "");
        table.edit();
        table.setText(column::Descr, "Morgan silver dollar");
        // Writing back the empty value just read keeps the record's memo pointer as it is, so this
        // post succeeds.
        table.setText(column::Notes, "");
        table.post();
        table.edit();
        // A new memo value has nowhere to be stored, so the post is refused with kind Damaged.
        table.setText(column::Notes, "a new note");
        try {
            table.post();
            ADD_FAILURE() << "a memo value was stored without a memo file";
        } catch (const DatabaseError &error) {
            EXPECT_EQ(error.kind(), DatabaseErrorKind::Damaged);
        }
        // The refused post leaves the handle editing; cancel drops the change.
        table.cancel();
    }
    ASSERT_TRUE(QFile::rename(aside, memo));
    Table table;
    openTable(table, folder.path());
    EXPECT_EQ(table.text(column::Descr), "Morgan silver dollar");
    // The earlier post kept record 1's memo pointer, so the original notes read again next to the
    // new description.
    EXPECT_EQ(table.text(column::Notes), "note 0");
}

TEST_F(TableTest, ExclusiveAndSharedOpensExcludeEachOther)
{
    Table shared;
    openTable(shared, folder.path());
    Table exclusive;
    // Within one process, a shared handle blocks an exclusive open and an exclusive handle blocks
    // a shared one.
    EXPECT_THROW(openTable(exclusive, folder.path(), {}, true), DatabaseError);
    shared.close();
    openTable(exclusive, folder.path(), {}, true);
    Table another;
    EXPECT_THROW(openTable(another, folder.path()), DatabaseError);
}

TEST_F(TableTest, BindingChangesOnlyWhileClosed)
{
    Table table;
    openTable(table, folder.path());
    // Any change of binding is refused while the handle is open, whichever part changes.
    EXPECT_THROW(table.bind(table.binding().withExclusive(true)), DatabaseError);
    EXPECT_THROW(table.bind(table.binding().withTag("X")), DatabaseError);
    table.close();
    EXPECT_NO_THROW(table.bind(table.binding().withExclusive(true)));
    EXPECT_TRUE(table.exclusive());
}

TEST_F(TableTest, EditHoldsTheRecordLockUntilPostOrCancel)
{
    Table first;
    Table second;
    openTable(first, folder.path());
    openTable(second, folder.path());
    first.edit();
    // Record locks belong to a handle and a single record, even between two handles in the same
    // process.
    EXPECT_THROW(second.edit(), DatabaseError);
    second.next();
    EXPECT_NO_THROW(second.edit()) << "only the edited record is locked";
    second.cancel();
    first.setText(column::Descr, "changed");
    first.post();
    second.first();
    EXPECT_EQ(second.text(column::Descr), "changed");
    EXPECT_NO_THROW(second.edit());
    // Record 1 is now locked by second, so first is refused until second cancels.
    EXPECT_THROW(first.edit(), DatabaseError);
    second.cancel();
    EXPECT_NO_THROW(first.edit());
}

TEST_F(TableTest, CancelDiscardsChangesAndInserts)
{
    Table table;
    openTable(table, folder.path());
    // From record 1, moving by 2 lands on Zloty, record 3.
    table.moveBy(2);
    table.edit();
    table.setText(column::Descr, "scribble");
    table.setText(column::Notes, "scribble");
    table.cancel();
    EXPECT_EQ(table.text(column::Descr), "Zloty");
    EXPECT_EQ(table.text(column::Notes), "note 2");
    // An append cancelled before any post adds nothing and returns to the record that was current.
    table.append();
    table.setText(column::Descr, "never posted");
    table.cancel();
    EXPECT_EQ(table.text(column::Descr), "Zloty");
    EXPECT_EQ(table.recordCount(), 5u);
}

TEST_F(TableTest, HooksRunAroundChangesAndAThrowAbortsThePost)
{
    addTag("BYDESCR", "UPPER(DESCR)");
    Table table;
    openTable(table, folder.path(), "BYDESCR");
    QStringList calls;
    // afterInsert runs during append, before the caller sets any field, so Number already reads
    // 99.
    table.afterInsert = [&](Table &t) {
        calls << "afterInsert";
        t.setInteger(column::Number, 99);
    };
    table.beforePost = [&](Table &t) {
        calls << "beforePost";
        if (t.text(column::Descr) == "refused")
            throw DatabaseError("refused by hook");
    };
    table.afterPost = [&](Table &) { calls << "afterPost"; };
    table.afterDelete = [&](Table &) { calls << "afterDelete"; };

    table.append();
    EXPECT_EQ(table.integer(column::Number), 99);
    table.setText(column::Descr, "refused");
    // The hook's exception reaches the caller and aborts the post, leaving the handle in insert
    // state for a retry or cancel.
    EXPECT_THROW(table.post(), DatabaseError);
    EXPECT_EQ(table.state(), TableState::Insert);
    table.cancel();
    EXPECT_EQ(table.recordCount(), 5u) << "a failed post is undone by cancel";

    table.append();
    table.setText(column::Descr, "accepted");
    table.post();
    table.remove();
    // The refused post logged only afterInsert and beforePost. afterPost ran only for the accepted
    // post, and afterDelete ran once for the remove.
    EXPECT_EQ(calls, QStringList({"afterInsert", "beforePost", "afterInsert", "beforePost", "afterPost", "afterDelete"}));
}

TEST_F(TableTest, DeleteHidesRecordsAndPackRemovesThemWithTheirMemos)
{
    addTag("BYDESCR", "UPPER(DESCR)");
    {
        Table table;
        openTable(table, folder.path());
        table.edit();
        // Record 1 gets a 5000-byte picture, so the memo file has something to lose once record 1
        // is packed away.
        table.setBytes(column::Picture, QByteArray(5000, 'p'));
        table.post();
        table.next();
        // Removes aureus, record 2.
        table.remove();
        EXPECT_EQ(table.text(column::Descr), "Zloty") << "the following record becomes current";
        EXPECT_EQ(table.recordCount(), 4u);
        EXPECT_EQ(descriptions(table), QStringList({"Morgan dollar", "Zloty", "buffalo nickel", "Mercury dime"}));
        table.first();
        // Removes Morgan dollar here and Mercury dime just below, leaving Zloty and buffalo
        // nickel.
        table.remove();
        table.last();
        table.remove();
        EXPECT_EQ(table.text(column::Descr), "buffalo nickel") << "deleting the last record lands on the new last";
    }
    const qint64 memoSizeBefore = QFileInfo(folder.file("coins.dbt")).size();
    Table table;
    openTable(table, folder.path(), {}, true);
    // Pack needs the exclusive open made just above; the test requires its returned set to be
    // empty.
    EXPECT_TRUE(table.pack(true).none());
    EXPECT_EQ(table.recordCount(), 2u);
    EXPECT_LT(QFileInfo(folder.file("coins.dbt")).size(), memoSizeBefore);
    EXPECT_EQ(descriptions(table), QStringList({"Zloty", "buffalo nickel"}));
    table.first();
    // Pack renumbers the records: Zloty, once record 3, is now record 1 and still carries its own
    // notes.
    EXPECT_EQ(table.recNo(), 1u);
    EXPECT_EQ(table.text(column::Notes), "note 2");
    table.close();
    openTable(table, folder.path(), "BYDESCR");
    EXPECT_EQ(descriptions(table), QStringList({"buffalo nickel", "Zloty"})) << "pack leaves the tags current";
}

TEST_F(TableTest, WritingBackTheSameMemoValuesLeavesTheMemoFileAsItWas)
{
    Table table;
    openTable(table, folder.path());
    table.edit();
    table.setBytes(column::Picture, QByteArray(5000, 'p'));
    table.post();
    // Snapshot after one real change. The three posts below write identical values and must leave
    // the memo file byte for byte as it was.
    const QByteArray memoBefore = fileBytes(folder.file("coins.dbt"));
    for (int visit = 0; visit < 3; ++visit) {
        table.edit();
        table.setBytes(column::Picture, QByteArray(5000, 'p'));
        table.setBytes(column::Notes, "note 0");
        table.post();
    }
    EXPECT_EQ(fileBytes(folder.file("coins.dbt")), memoBefore);

    table.edit();
    // A real change to Notes is stored, and Picture, which was not set in this edit, still reads
    // back whole.
    table.setBytes(column::Notes, "note 0, mended");
    table.post();
    EXPECT_EQ(table.bytes(column::Notes), "note 0, mended");
    EXPECT_EQ(table.bytes(column::Picture), QByteArray(5000, 'p'));
}

TEST_F(TableTest, TagAndMaintenanceOperationsNeedExclusiveUse)
{
    Table table;
    openTable(table, folder.path());
    EXPECT_THROW(table.addTag(TagDefinition{"BYDESCR", "UPPER(DESCR)"}), DatabaseError);
    EXPECT_THROW(table.regenerateIndexes(), DatabaseError);
    // pack and emptyTable return a result; the casts drop it, since only the throw matters here.
    EXPECT_THROW(static_cast<void>(table.pack(false)), DatabaseError);
    EXPECT_THROW(static_cast<void>(table.emptyTable()), DatabaseError);
}

TEST_F(TableTest, AddTagRejectsBadKeys)
{
    Table table;
    openTable(table, folder.path(), {}, true);
    // An unknown column, an unknown function and a 12-character tag name each throw, and none of
    // them leaves a tag behind.
    EXPECT_THROW(table.addTag(TagDefinition{"BAD", "UPPER(NOSUCH)"}), DatabaseError);
    EXPECT_THROW(table.addTag(TagDefinition{"BAD", "NOSUCHFN(DESCR)"}), DatabaseError);
    EXPECT_THROW(table.addTag(TagDefinition{"NAMETOOLONG1", "DESCR"}), DatabaseError);
    EXPECT_TRUE(table.tags().empty());
}

struct OrderCase {
    const char *name;
    QString expression;
    bool descending;
    QStringList expected;
};

TEST_F(TableTest, TagsOrderRecordsByTheirKeys)
{
    // Costs 10..14 in entry order, dates 2001-01-01..05.
    const std::vector<OrderCase> cases = {
        {"text ascending", "UPPER(DESCR)", false, {"aureus", "buffalo nickel", "Mercury dime", "Morgan dollar", "Zloty"}},
        {"text descending", "UPPER(DESCR)", true, {"Zloty", "Morgan dollar", "Mercury dime", "buffalo nickel", "aureus"}},
        {"numeric descending", "STR(999999999999999999-COST,20,4)", false, {"Mercury dime", "buffalo nickel", "Zloty", "aureus", "Morgan dollar"}},
        {"date descending", "STR({12/31/3099}-BOUGHT,10,0)", false, {"Mercury dime", "buffalo nickel", "Zloty", "aureus", "Morgan dollar"}},
        {"entry order by number", "STR(NUMBER,20,4)", false, kDescriptions},
    };
    // Subtracting COST from a large constant turns descending cost into ascending text. Cost 14
    // gives the smallest key, so Mercury dime comes first and Morgan dollar (cost 10) last. The
    // date key does the same with a fixed late date minus BOUGHT.
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The case's position gives each tag its own name, T0 to T4, so the tags build up in one
        // index without clashing.
        const QString name = QString("T%1").arg(&c - cases.data());
        addTag(name, c.expression, c.descending);
        Table table;
        openTable(table, folder.path(), name);
        EXPECT_EQ(descriptions(table), c.expected);
    }
}

TEST_F(TableTest, DescendingNumericKeyKeepsTheFirstDecimal)
{
    {
        Table table;
        openTable(table, folder.path());
        // Costs 12.2 and 12.3 fall between Zloty's 12 and buffalo nickel's 13.
        appendCoin(table, 6, Coin{"twelve point two", 12.2});
        appendCoin(table, 7, Coin{"twelve point three", 12.3});
    }
    addTag("COSTD", "STR(999999999999999999-COST,20,4)");
    addTag("COSTA", "STR(COST,20,4)");
    Table descending;
    openTable(descending, folder.path(), "COSTD");
    // Descending, the costs run 14, 13, 12.3, 12.2, 12, 11, 10. Places 2 and 3 must hold 12.3 and
    // then 12.2; a key that lost the decimal would tie them.
    EXPECT_EQ(descriptions(descending).mid(2, 2), QStringList({"twelve point three", "twelve point two"}));
    Table ascending;
    openTable(ascending, folder.path(), "COSTA");
    // Ascending, the costs run 10, 11, 12, 12.2, 12.3, so the pair sits at places 3 and 4.
    EXPECT_EQ(descriptions(ascending).mid(3, 2), QStringList({"twelve point two", "twelve point three"}));
}

TEST_F(TableTest, TwoFieldKeysOrderByBothParts)
{
    {
        Table table;
        openTable(table, folder.path());
        appendCoin(table, 6, Coin{"aureus", 5.0, "2003-03-03"});
        // With the fixture's aureus (cost 11, bought 2001-01-02) there are three aurei that differ
        // in both cost and date.
        appendCoin(table, 7, Coin{"aureus", 50.0, "2002-02-02"});
    }
    const std::vector<OrderCase> cases = {
        {"text then numeric", "DESCR+STR(COST,19,4)", false, {"aureus 5", "aureus 11", "aureus 50"}},
        {"text descending then numeric inverted", "DESCR+STR(999999999999999999-COST,20,4)", true, {"aureus 5", "aureus 11", "aureus 50"}},
        {"text then date descending", "UPPER(SUBSTR(DESCR,1,40))+STR({12/31/3099}-BOUGHT,10,0)", false, {"aureus 5", "aureus 50", "aureus 11"}},
        {"numeric then text", "STR(COST,20,4)+UPPER(DESCR)", false, {"aureus 5", "aureus 11", "aureus 50"}},
    };
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString("K%1").arg(&c - cases.data());
        // Traced for "text then date descending": the date part puts 2003 (cost 5) before 2002
        // (cost 50) before 2001 (cost 11). A descending tag over an inverted cost gives ascending
        // cost again.
        addTag(name, c.expression, c.descending);
        Table table;
        openTable(table, folder.path(), name);
        QStringList aurei;
        for (table.first(); !table.eof(); table.next())
            if (table.text(column::Descr) == "aureus")
                aurei << QString("aureus %1").arg(table.number(column::Cost));
        EXPECT_EQ(aurei, c.expected);
    }
}

TEST_F(TableTest, IndexFollowsAppendsEditsAndDeletes)
{
    addTag("BYDESCR", "UPPER(DESCR)");
    {
        Table table;
        // Changes made through an entry-order handle must still update the BYDESCR tag in the
        // index file.
        openTable(table, folder.path());
        appendCoin(table, 6, Coin{"Ducat"});
        table.first();
        table.edit();
        table.setText(column::Descr, "Yen");
        table.post();
        table.next();
        table.remove(); // aureus
    }
    Table table;
    openTable(table, folder.path(), "BYDESCR");
    EXPECT_EQ(descriptions(table), QStringList({"buffalo nickel", "Ducat", "Mercury dime", "Yen", "Zloty"}));
    table.first();
    table.edit();
    // Renaming to "Aaa" moves the record to the front of BYDESCR, just before Ducat.
    table.setText(column::Descr, "Aaa");
    table.post();
    EXPECT_EQ(table.text(column::Descr), "Aaa") << "the posted record stays current at its new place";
    table.next();
    EXPECT_EQ(table.text(column::Descr), "Ducat");
}

TEST_F(TableTest, RegenerateRebuildsAStaleIndex)
{
    addTag("BYDESCR", "UPPER(DESCR)");
    const QString mdx = folder.file("coins.mdx");
    const QString saved = folder.file("saved.mdx");
    // Keep a copy of the index as it was before the append.
    ASSERT_TRUE(QFile::copy(mdx, saved));
    {
        Table table;
        openTable(table, folder.path());
        appendCoin(table, 6, Coin{"Ducat"});
    }
    QFile::remove(mdx);
    ASSERT_TRUE(QFile::copy(saved, mdx)); // an index that misses the last record
    Table table;
    // The restored index lacks Ducat, so an open on its tag is refused.
    EXPECT_THROW(openTable(table, folder.path(), "BYDESCR"), DatabaseError);
    openTable(table, folder.path(), {}, true);
    EXPECT_NO_THROW(table.regenerateIndexes());
    table.close();
    openTable(table, folder.path(), "BYDESCR");
    // After the rebuild, Ducat sorts right after buffalo nickel, which follows aureus.
    EXPECT_EQ(descriptions(table).mid(1, 2), QStringList({"buffalo nickel", "Ducat"}));
}

TEST_F(TableTest, DeleteTagRemovesOnlyThatTag)
{
    addTag("A", "UPPER(DESCR)");
    addTag("B", "STR(COST,20,4)");
    Table table;
    openTable(table, folder.path(), {}, true);
    table.deleteTag("A");
    ASSERT_EQ(table.tags().size(), 1u);
    EXPECT_EQ(table.tags()[0].name, "B");
    // The tag is gone, so deleting it a second time throws.
    EXPECT_THROW(table.deleteTag("A"), DatabaseError);
}

TEST_F(TableTest, RangeOnAMarkedKeySelectsMarkedRecordsByLetter)
{
    {
        Table table;
        openTable(table, folder.path());
        for (table.first(); !table.eof(); table.next()) {
            table.edit();
            // Every fixture record except Mercury dime gets the mark "2".
            const bool marked = table.text(column::Descr) != "Mercury dime";
            table.setText(column::Mark, marked ? "2" : "0");
            table.post();
        }
        // "1 cent" is marked "2" as well; its key begins with a digit.
        appendCoin(table, 6, Coin{"1 cent"});
        table.last();
        table.edit();
        table.setText(column::Mark, "2");
        table.post();
    }
    // The key is MARK followed by UPPER(DESCR), so records group by mark and then order by
    // description within a mark.
    addTag("IDXF0", "MARK+UPPER(DESCR)");
    Table table;
    openTable(table, folder.path(), "IDXF0");

    // Builds start and end keys from blank records that carry Mark "2" and the given raw
    // description bytes. setRange keeps only records whose keys fall between the two.
    auto letterRange = [&](QByteArray from, QByteArray to) {
        RecordBuffer start = table.blankRecord();
        RecordBuffer end = table.blankRecord();
        start.setRawField(column::Mark, "2");
        end.setRawField(column::Mark, "2");
        start.setRawField(column::Descr, from);
        end.setRawField(column::Descr, to);
        table.setRange(start, end);
    };
    letterRange("\x01", "A\xFF");
    EXPECT_EQ(descriptions(table), QStringList({"1 cent", "aureus"})) << "digits fall under A";
    EXPECT_EQ(table.recordCount(), 2u);
    letterRange("M", "M\xFF");
    EXPECT_EQ(descriptions(table), QStringList({"Morgan dollar"})) << "the unmarked Mercury dime stays outside";
    letterRange("Q", "Q\xFF");
    // No marked record starts with Q, so the range is empty and at eof.
    EXPECT_TRUE(table.isEmpty());
    EXPECT_TRUE(table.eof());
    table.cancelRange();
    // cancelRange brings back all six records.
    EXPECT_EQ(table.recordCount(), 6u);
}

TEST_F(TableTest, FindKeyPositionsOnTheFirstMatch)
{
    addTag("BYDESCR", "UPPER(DESCR)");
    addTag("DESCD", "UPPER(DESCR)", true);
    for (const QString tag : {"BYDESCR", "DESCD"}) {
        SCOPED_TRACE(tag.toStdString());
        Table table;
        openTable(table, folder.path(), tag);
        // Ascending, "M" first reaches MERCURY DIME; descending, MORGAN DOLLAR comes before it.
        EXPECT_TRUE(table.findKey("M"));
        EXPECT_EQ(table.text(column::Descr), tag == "BYDESCR" ? "Mercury dime" : "Morgan dollar");
        EXPECT_TRUE(table.findKey("BUFFALO NICKEL"));
        EXPECT_EQ(table.text(column::Descr), "buffalo nickel");
        EXPECT_FALSE(table.findKey("QUARTER"));
        EXPECT_EQ(table.text(column::Descr), "buffalo nickel") << "a miss leaves the position alone";
    }
}

TEST_F(TableTest, BookmarksReturnAndFailCleanlyOnceTheRecordIsGone)
{
    addTag("BYDESCR", "UPPER(DESCR)");
    Table table;
    openTable(table, folder.path(), "BYDESCR");
    // In BYDESCR order this is the third record, Mercury dime.
    table.moveBy(2);
    const Bookmark mark = table.bookmark();
    const QString expected = table.text(column::Descr);
    table.last();
    ASSERT_TRUE(table.gotoBookmark(mark));
    EXPECT_EQ(table.text(column::Descr), expected);
    table.remove();
    // Once the record is removed, its bookmark leads nowhere and returns false; a bookmark to no
    // record fails the same way.
    EXPECT_FALSE(table.gotoBookmark(mark));
    EXPECT_FALSE(table.gotoBookmark(Bookmark{999}));
}

TEST_F(TableTest, SecondHandleLandsOnTheSameRecord)
{
    addTag("BYDESCR", "UPPER(DESCR)");
    Table browse;
    Table form;
    openTable(browse, folder.path(), "BYDESCR");
    openTable(form, folder.path());
    browse.moveBy(3);
    // gotoSameRecord matches the record itself, not the position, between a tagged handle and an
    // entry-order handle.
    ASSERT_TRUE(form.gotoSameRecord(browse));
    EXPECT_EQ(form.text(column::Descr), browse.text(column::Descr));
    EXPECT_EQ(form.recNo(), browse.recNo());
}

TEST_F(TableTest, HandlesSeeEachOthersChangesAtTheNextMove)
{
    addTag("BYDESCR", "UPPER(DESCR)");
    Table reader;
    Table writer;
    openTable(reader, folder.path(), "BYDESCR");
    openTable(writer, folder.path());
    reader.first(); // aureus
    appendCoin(writer, 6, Coin{"Angel"});
    // The reader sees the new count without moving.
    EXPECT_EQ(reader.recordCount(), 6u);
    writer.moveBy(1); // aureus in entry order
    writer.remove();
    reader.next();
    EXPECT_EQ(reader.text(column::Descr), "buffalo nickel") << "the deleted current record's successor comes next";
    writer.first();
    writer.edit();
    writer.setText(column::Descr, "Morgan silver dollar");
    writer.post();
    reader.next();
    // The renamed Morgan dollar now sorts after Mercury dime, and the reader meets it at its new
    // place.
    EXPECT_EQ(reader.text(column::Descr), "Mercury dime");
    reader.next();
    EXPECT_EQ(reader.text(column::Descr), "Morgan silver dollar");
}

// A handle opened for reading follows the other users' changes like any other, and
// refuses each change of its own before it touches a file.
TEST_F(TableTest, AReadOnlyHandleReadsAndRefusesEveryChange)
{
    addTag("BYDESCR", "UPPER(DESCR)");
    // Every file whose name starts with "coins" reports EACCES on the access check, so an ordinary
    // open fails with kind Permission.
    posix::setAccessFault([](const QString &path) { return QFileInfo(path).fileName().startsWith("coins") ? EACCES : 0; });
    Table refused;
    try {
        openTable(refused, folder.path());
        ADD_FAILURE() << "a table the user may not write opened for writing";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.kind(), DatabaseErrorKind::Permission);
    }
    Table reader;
    // An open asking only for reading passes the same check. The fault is cleared right after, so
    // later opens are unaffected.
    reader.open({.folder = folder.path(), .fileName = "coins.dbf", .tagName = "BYDESCR", .readOnly = true});
    posix::setAccessFault(nullptr);
    EXPECT_TRUE(reader.readOnly());
    // Snapshot of the data and index bytes, to show that the refused changes wrote nothing.
    const auto before = std::pair{fileBytes(folder.file("coins.dbf")), fileBytes(folder.file("coins.mdx"))};

    reader.first();
    EXPECT_EQ(reader.text(column::Descr), "aureus");
    const std::vector<std::pair<const char *, std::function<void()>>> changes = {
        {"edit", [&] { reader.edit(); }},
        {"append", [&] { reader.append(); }},
        {"delete", [&] { reader.remove(); }},
        {"bulk update", [&] { reader.beginBulkUpdate(); }},
    };
    for (const auto &[name, change] : changes) {
        SCOPED_TRACE(name);
        try {
            change();
            ADD_FAILURE() << "the change was taken";
        } catch (const DatabaseError &error) {
            EXPECT_EQ(error.kind(), DatabaseErrorKind::Permission);
            EXPECT_TRUE(error.message().endsWith("coins.dbf is open read-only.")) << error.message().toStdString();
        }
        // Each refused change leaves the handle browsing.
        EXPECT_EQ(reader.state(), TableState::Browse);
    }
    EXPECT_EQ((std::pair{fileBytes(folder.file("coins.dbf")), fileBytes(folder.file("coins.mdx"))}), before);

    Table writer;
    openTable(writer, folder.path());
    appendCoin(writer, 6, Coin{"Angel"});
    reader.first();
    // Angel sorts before aureus in BYDESCR.
    EXPECT_EQ(reader.text(column::Descr), "Angel") << "the reader follows another user's append";
    EXPECT_EQ(reader.recordCount(), 6u);

    reader.close();
    EXPECT_THROW(reader.bind(reader.binding().withExclusive(true)), DatabaseError) << "an exclusive hold needs write access";
}

TEST_F(TableTest, BulkUpdateWritesEveryRecordAndRespectsOtherEditors)
{
    // The range check at the end counts mark "2" through this tag.
    addTag("IDXF0", "MARK+UPPER(DESCR)");
    Table other;
    openTable(other, folder.path());
    other.moveBy(2); // Zloty
    // other holds Zloty's record lock for the whole bulk update.
    other.edit();

    Table table;
    openTable(table, folder.path());
    int refused = 0;
    {
        // The bulk update lasts for this block; every edit and post inside it runs under it.
        BulkUpdate bulk(table);
        for (table.first(); !table.eof(); table.next()) {
            try {
                table.edit();
            } catch (const DatabaseError &) {
                ++refused;
                continue;
            }
            table.setText(column::Mark, "2");
            table.post();
        }
    }
    other.cancel();
    // Only Zloty, locked by other, was refused.
    EXPECT_EQ(refused, 1);
    Table marked;
    openTable(marked, folder.path(), "IDXF0");
    RecordBuffer start = marked.blankRecord();
    start.setRawField(column::Mark, "2");
    RecordBuffer end = marked.blankRecord();
    end.setRawField(column::Mark, "2");
    // An end description of 40 0xFF bytes puts every key with mark "2" below the end of the range.
    end.setRawField(column::Descr, QByteArray(40, '\xFF'));
    marked.setRange(start, end);
    // Four of the five records got the mark; Zloty kept its old one.
    EXPECT_EQ(marked.recordCount(), 4u);
}

// A read pass walks what an ordinary walk does under one lock, refuses this handle's own
// changes while it runs, and afterwards the handle follows other users' changes again.
TEST_F(TableTest, AReadPassReadsUnderOneLockAndRefusesItsOwnChanges)
{
    addTag("BYDESCR", "UPPER(DESCR)");
    Table reader;
    Table writer;
    openTable(reader, folder.path(), "BYDESCR");
    openTable(writer, folder.path());
    reader.first();
    appendCoin(writer, 6, Coin{"Angel"});
    {
        // The pass holds for this block. Angel was appended before it began, so the pass sees six
        // records.
        ReadPass pass(reader);
        EXPECT_EQ(descriptions(reader),
                  QStringList({"Angel", "aureus", "buffalo nickel", "Mercury dime", "Morgan dollar", "Zloty"}));
        reader.first();
        reader.edit();
        reader.setText(column::Descr, "changed");
        // The edit is taken, but the post is refused while the pass runs.
        EXPECT_THROW(reader.post(), DatabaseError);
        reader.cancel();
        EXPECT_THROW(reader.beginReadPass(), DatabaseError) << "one pass at a time";
    }
    EXPECT_FALSE(reader.inReadPass());
    appendCoin(writer, 7, Coin{"Boar"});
    // After the pass, the handle follows the writer's append of Boar again.
    EXPECT_EQ(reader.recordCount(), 7u);
}

TEST_F(TableTest, WholeTableOperationsActOnAllThreeFiles)
{
    addTag("BYDESCR", "UPPER(DESCR)");
    const QString dir = folder.path();
    // copyTable copies the data, memo and index files together.
    Table::copyTable(folder.file("coins.dbf"), folder.file("copy.dbf"));
    for (const char *name : {"copy.dbf", "copy.dbt", "copy.mdx"})
        EXPECT_TRUE(QFileInfo::exists(folder.file(name))) << name;
    Table copy;
    openTable(copy, dir, "BYDESCR", false, "copy.dbf");
    EXPECT_EQ(copy.recordCount(), 5u);
    EXPECT_THROW(Table::deleteTable(dir, "copy.dbf"), DatabaseError) << "an open table is not deleted";
    copy.close();

    Table::copyTable(folder.file("coins.dbf"), folder.file("copy.dbf")); // replaces
    Table::renameTable(dir, "copy.dbf", "moved.dbf");
    // Renaming moves the memo file along with the data file.
    EXPECT_FALSE(QFileInfo::exists(folder.file("copy.dbt")));
    EXPECT_THROW(Table::renameTable(dir, "moved.dbf", "coins.dbf"), DatabaseError) << "no silent overwrite";

    Table moved;
    moved.bind({.folder = dir, .fileName = "moved.dbf"});
    // emptyTable works on a handle that is only bound, not open.
    EXPECT_TRUE(moved.emptyTable().none());
    openTable(moved, dir, "BYDESCR", false, "moved.dbf");
    // Emptying kept the tags, so an open on BYDESCR still succeeds.
    EXPECT_TRUE(moved.isEmpty());
    moved.close();

    Table::deleteTable(dir, "moved.dbf");
    for (const char *name : {"moved.dbf", "moved.dbt", "moved.mdx"})
        EXPECT_FALSE(QFileInfo::exists(folder.file(name))) << name;

    // Deleting under the handle's own hold needs that hold to be exclusive.
    Table::copyTable(folder.file("coins.dbf"), folder.file("held.dbf"));
    Table held;
    openTable(held, dir, {}, false, "held.dbf");
    // A shared hold is not enough; the files stay where they are.
    EXPECT_THROW(held.deleteHeldTable(), DatabaseError);
    EXPECT_TRUE(QFileInfo::exists(folder.file("held.dbf")));
    held.close();
    openTable(held, dir, {}, true, "held.dbf");
    // With an exclusive hold, the handle deletes its own files and ends closed.
    held.deleteHeldTable();
    EXPECT_FALSE(held.isOpen());
    for (const char *name : {"held.dbf", "held.dbt", "held.mdx"})
        EXPECT_FALSE(QFileInfo::exists(folder.file(name))) << name;
}

TEST_F(TableTest, FilesCopiedFromWindowsOpenWhateverTheirCase)
{
    addTag("BYDESCR", "UPPER(DESCR)");
    // Uppercase names, as a case-insensitive file system may leave them. The open below still asks
    // for the lowercase names.
    for (const char *ext : {"dbf", "dbt", "mdx"})
        ASSERT_TRUE(QFile::rename(folder.file(QString("coins.%1").arg(ext)), folder.file(QString("COINS.%1").arg(ext).toUpper())));
    Table table;
    openTable(table, folder.path(), "BYDESCR");
    EXPECT_EQ(table.recordCount(), 5u);
    // The handle starts on the first record in tag order, aureus, so "note 1" shows that the memo
    // file was found under its uppercase name.
    EXPECT_EQ(table.text(column::Notes), "note 1");
}

TEST_F(TableTest, DamagedMemoRaisesAnEngineError)
{
    {
        Table table;
        openTable(table, folder.path());
        table.edit();
        table.setBytes(column::Picture, QByteArray(3000, 'x'));
        table.post();
    }
    // Cuts 2000 bytes off the memo file that holds the 3000-byte picture. Reading the picture then
    // throws EngineError, while fields in the data file still read as before.
    QFile::resize(folder.file("coins.dbt"), QFileInfo(folder.file("coins.dbt")).size() - 2000);
    Table table;
    openTable(table, folder.path());
    EXPECT_THROW(table.bytes(column::Picture), EngineError);
    EXPECT_EQ(table.text(column::Descr), "Morgan dollar");
}

// ---------------------------------------------------------------------------
// A data file cut short

struct CutCase {
    const char *name;
    // The length the data file is cut to, from its layout and its whole length.
    qint64 (*length)(const DbfLayout &layout, qint64 wholeLength);
    // Records the cut leaves whole; this is the count the open must report.
    int wholeRecords;
    // The part of the damage message that follows the file name.
    const char *damage;
};

// Lets gtest print a case by its name.
void PrintTo(const CutCase &cut, std::ostream *out) { *out << cut.name; }

// Traced: AtTheFirstRecord keeps only the header. MidFile keeps the header, two records and 30
// bytes of record 3. InsideTheLastRecord removes the final end-marker byte and 40 bytes of record
// 5, leaving four whole records.
const CutCase cutCases[] = {
    {"AtTheFirstRecord", [](const DbfLayout &layout, qint64) -> qint64 { return layout.headerLength; }, 0,
     "it ends before record 1; no record before it is whole"},
    {"MidFile", [](const DbfLayout &layout, qint64) -> qint64 { return layout.headerLength + 2 * layout.recordLength + 30; }, 2,
     "it ends inside record 3; the 2 records before it are whole"},
    {"InsideTheLastRecord", [](const DbfLayout &, qint64 wholeLength) -> qint64 { return wholeLength - 1 - 40; }, 4,
     "it ends inside record 5; the 4 records before it are whole"},
};

class CutDataFileTest : public TableTest, public ::testing::WithParamInterface<CutCase> {
protected:
    void SetUp() override
    {
        // The base setup creates the five-record table before the snapshot is taken.
        TableTest::SetUp();
        whole = fileBytes(dbf);
        // The layout comes from the whole file, before any cut.
        layout = DbfFile(dbf, false).sharedLayout();
    }

    // Cuts the data file as GetParam() says; returns what is left.
    QByteArray cut()
    {
        const QByteArray left = whole.first(GetParam().length(*layout, whole.size()));
        writeFileBytes(dbf, left);
        return left;
    }

    QByteArray originalRecord(quint32 recno) const
    {
        // Records are laid out back to back after the header: record 3 starts at headerLength + 2
        // * recordLength.
        return whole.mid(layout->headerLength + qsizetype(recno - 1) * layout->recordLength, layout->recordLength);
    }

    const QString dbf = folder.file("coins.dbf");
    QByteArray whole;
    std::shared_ptr<const DbfLayout> layout;
};

TEST_P(CutDataFileTest, WholeRecordsOpenAndTheCutIsReported)
{
    const QByteArray left = cut();
    Table table;
    openTable(table, folder.path());
    // The message names the data file and adds the case's damage text.
    EXPECT_EQ(table.damage(), QString("The table %1 is damaged: %2.").arg(table.dataFilePath(), GetParam().damage));
    EXPECT_EQ(table.recordCount(), quint32(GetParam().wholeRecords));
    quint32 recno = 0;
    for (table.first(); !table.eof(); table.next()) {
        ASSERT_EQ(table.recNo(), ++recno);
        // Each record that opens is byte-identical to the original.
        EXPECT_EQ(table.currentRecord().bytes(), originalRecord(recno)) << "record " << recno;
    }
    EXPECT_EQ(recno, quint32(GetParam().wholeRecords));
    table.last();
    // last lands on the last whole record, never on the cut one.
    EXPECT_EQ(table.recNo(), quint32(GetParam().wholeRecords));
    table.close();
    EXPECT_EQ(fileBytes(dbf), left) << "opening and reading change nothing";
}

// The new record takes the first slot the file does not hold whole, and the header's
// count becomes right; nothing whole is written over.
TEST_P(CutDataFileTest, AnAppendTakesTheFirstIncompleteSlot)
{
    cut();
    const quint32 kept = quint32(GetParam().wholeRecords);
    {
        Table table;
        openTable(table, folder.path());
        appendCoin(table, 9, Coin{"Thaler"});
        // The new record takes number kept+1, so for MidFile it becomes record 3 and replaces the
        // partial bytes.
        EXPECT_EQ(table.recNo(), kept + 1);
    }
    const QByteArray after = fileBytes(dbf);
    // Afterwards the file holds the header, kept+1 records and the end marker: for MidFile, the
    // header plus 3 records plus 1 byte.
    EXPECT_EQ(after.size(), layout->headerLength + qint64(kept + 1) * layout->recordLength + 1);
    EXPECT_EQ(after.back(), '\x1A');
    for (quint32 recno = 1; recno <= kept; ++recno)
        EXPECT_EQ(after.mid(layout->headerLength + qsizetype(recno - 1) * layout->recordLength, layout->recordLength), originalRecord(recno));
    Table reopened;
    openTable(reopened, folder.path());
    EXPECT_TRUE(reopened.damage().isEmpty()) << reopened.damage().toStdString();
    // The reopened table reads the kept originals and then Thaler, with no damage reported.
    EXPECT_EQ(descriptions(reopened), kDescriptions.first(kept) + QStringList{"Thaler"});
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Offsets, CutDataFileTest, ::testing::ValuesIn(cutCases),
                         [](const ::testing::TestParamInfo<CutCase> &c) { return std::string(c.param.name); });

// Without its whole header a table cannot be read at all: it is damaged, and stays as
// it is for whoever repairs it.
TEST_F(TableTest, ACutHeaderIsDamage)
{
    const QString dbf = folder.file("coins.dbf");
    const QByteArray whole = fileBytes(dbf);
    for (const qsizetype length : {20, 32 + 3 * 32 + 5}) { // inside the header, inside the column descriptors
        SCOPED_TRACE(length);
        // Each length cuts from the saved whole file, not from the previous cut.
        writeFileBytes(dbf, whole.first(length));
        Table table;
        try {
            openTable(table, folder.path());
            ADD_FAILURE() << "a table whose header is cut opened";
        } catch (const DatabaseError &error) {
            EXPECT_EQ(error.kind(), DatabaseErrorKind::Damaged) << error.what();
        }
        // The failed open leaves the cut bytes exactly as they were.
        EXPECT_EQ(fileBytes(dbf), whole.first(length));
    }
}

// An append in progress writes its record before it raises the count, and one killed
// half-way leaves bytes past the count: neither is damage.
TEST_F(TableTest, BytesPastTheCountAreNoDamage)
{
    const QString dbf = folder.file("coins.dbf");
    const QByteArray whole = fileBytes(dbf);
    const int recordLength = DbfFile(dbf, false).layout().recordLength;
    const QByteArray records = whole.first(whole.size() - 1); // without the end marker
    for (const int pastTheCount : {recordLength / 2, recordLength}) {
        // The records are followed by the first pastTheCount bytes of the last record and no end
        // marker: half a record on the first pass, a whole one on the second. Neither is counted,
        // so the five records read as before.
        writeFileBytes(dbf, records + records.right(recordLength).first(pastTheCount));
        Table table;
        openTable(table, folder.path());
        EXPECT_TRUE(table.damage().isEmpty()) << table.damage().toStdString();
        EXPECT_EQ(descriptions(table), kDescriptions);
    }
}

// Entries for records the cut took away must not be followed: the index counts as stale
// (kind Index, which the database layer answers by rebuilding it).
TEST_F(TableTest, AnIndexOverACutDataFileIsRebuiltNotFollowed)
{
    addTag("BYDESCR", "UPPER(DESCR)");
    const QString dbf = folder.file("coins.dbf");
    const QString mdx = folder.file("coins.mdx");
    // The index bytes, saved before the cut, are reused below.
    const QByteArray index = fileBytes(mdx);
    // The same cut as InsideTheLastRecord: the end-marker byte and 40 bytes of record 5.
    writeFileBytes(dbf, fileBytes(dbf).chopped(41)); // inside record 5, Mercury dime
    const auto expectIndexError = [](const std::function<void()> &step) {
        try {
            step();
            ADD_FAILURE() << "the index was followed";
        } catch (const DatabaseError &error) {
            EXPECT_EQ(error.kind(), DatabaseErrorKind::Index) << error.what();
        }
    };

    Table table;
    // The index still lists five records, so an open on its tag is refused with kind Index.
    expectIndexError([&] { openTable(table, folder.path(), "BYDESCR"); });

    // The same entries under a header that claims to reflect the four whole records.
    QByteArray claimsFour = index;
    // Patches the saved index so its header claims four records. The open then succeeds, but
    // walking the tag still meets the entry for the cut record and raises kind Index.
    qToLittleEndian<quint32>(4, claimsFour.data() + 20);
    writeFileBytes(mdx, claimsFour);
    openTable(table, folder.path(), "BYDESCR");
    expectIndexError([&] { descriptions(table); });
    table.close();

    openTable(table, folder.path(), {}, true);
    // The rebuild uses only the four whole records.
    table.regenerateIndexes();
    table.close();
    openTable(table, folder.path(), "BYDESCR");
    // The data file is still cut, so damage is still reported, while the rebuilt index lists the
    // four whole records in tag order.
    EXPECT_FALSE(table.damage().isEmpty());
    EXPECT_EQ(descriptions(table), QStringList({"aureus", "buffalo nickel", "Morgan dollar", "Zloty"}));
}

// ---------------------------------------------------------------------------
// A post that fails part-way

int failWith(const QString &path, const char *suffix)
{
    // EIO for any path that ends in the given suffix, and 0 (no fault) otherwise.
    return path.endsWith(QLatin1String(suffix)) ? EIO : 0;
}

int failDataFile(const QString &path) { return failWith(path, ".dbf"); }
int failIndexFile(const QString &path) { return failWith(path, ".mdx"); }

// The first index write of a change is its dirty mark, made before the record is
// written; the ones after it carry the change itself.
int indexWritesSeen = 0;
// The counter is global, so each test resets it before its post.
int failIndexPagesAfterTheDirtyMark(const QString &path)
{
    if (!path.endsWith(QLatin1String(".mdx")))
        return 0;
    // The first .mdx write goes through and every later one fails.
    return ++indexWritesSeen > 1 ? EIO : 0;
}

struct PostFault {
    const char *name;
    bool editing; // edit record 1 rather than append a record
    // Installed only around post and flush; nullptr installs no fault.
    posix::WriteFault writeFault;
    posix::WriteFault syncFault;
    bool stored;            // the record reached the data file
    DatabaseErrorKind kind; // of the failure the caller sees
    bool indexStale;        // the next open on a tag finds the index stale
};

void PrintTo(const PostFault &fault, std::ostream *out) { *out << fault.name; }

// Traced rows: NewRecordDataSync writes the record and then fails syncing the data file, so the
// record is stored, kind General, and the index stays current. EditDataWrite fails the record
// write after the index's dirty mark, so nothing is stored yet the index counts as stale.
const PostFault postFaults[] = {
    {"NewRecordDataWrite", false, failDataFile, nullptr, false, DatabaseErrorKind::General, false},
    {"NewRecordIndexWrite", false, failIndexPagesAfterTheDirtyMark, nullptr, true, DatabaseErrorKind::Index, true},
    {"NewRecordDataSync", false, nullptr, failDataFile, true, DatabaseErrorKind::General, false},
    {"NewRecordIndexSync", false, nullptr, failIndexFile, true, DatabaseErrorKind::General, false},
    {"EditDataWrite", true, failDataFile, nullptr, false, DatabaseErrorKind::General, true},
    {"EditIndexWrite", true, failIndexPagesAfterTheDirtyMark, nullptr, true, DatabaseErrorKind::Index, true},
};

class PostFaultTest : public TableTest, public ::testing::WithParamInterface<PostFault> {
protected:
    void TearDown() override
    {
        // Clears the hooks even when an assertion ended the test early, so no fault leaks into the
        // next test.
        posix::setWriteFault(nullptr);
        posix::setSyncFault(nullptr);
    }
};

// A caller posts and flushes, and on failure may try again. Once the record is stored
// the table is in browse state on it, so no retry can store it twice; before that it
// stays in edit or insert state for the retry.
TEST_P(PostFaultTest, AStoredRecordLeavesEditingAndIsStoredOnce)
{
    const PostFault &fault = GetParam();
    addTag("BYDESCR", "UPPER(DESCR)");
    Table table;
    openTable(table, folder.path(), "BYDESCR");
    if (fault.editing) {
        // "MORGAN" lands on Morgan dollar, which is record 1 in entry order.
        table.findKey("MORGAN");
        table.edit();
    } else {
        table.append();
        table.setInteger(column::Number, 6);
    }
    table.setText(column::Descr, "Ducat");
    const quint32 recno = fault.editing ? 1 : 6;

    // Reset here, because the counter is global and shared by every test.
    indexWritesSeen = 0;
    posix::setWriteFault(fault.writeFault);
    posix::setSyncFault(fault.syncFault);
    std::optional<DatabaseError> failure;
    try {
        table.post();
        // flush is where the sync faults come into play.
        table.flush();
    } catch (const DatabaseError &error) {
        failure = error;
    }
    // Faults are cleared at once, so the close and the reopens below run without them.
    posix::setWriteFault(nullptr);
    posix::setSyncFault(nullptr);

    // Every row injects a fault that post or flush must report.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), fault.kind) << failure->what();
    if (fault.kind == DatabaseErrorKind::Index) {
        // An Index failure's message tells the caller that the record is stored anyway.
        EXPECT_TRUE(failure->message().startsWith("The record is stored")) << failure->what();
    }
    if (fault.stored) {
        // A stored record puts the handle into browse state on it, so a retried post cannot store
        // it twice.
        EXPECT_EQ(table.state(), TableState::Browse);
        EXPECT_EQ(table.recNo(), recno);
        EXPECT_EQ(table.text(column::Descr), "Ducat");
    } else {
        // An unstored record leaves the handle editing or inserting, ready for a retry.
        EXPECT_EQ(table.state(), fault.editing ? TableState::Edit : TableState::Insert);
    }
    table.close();

    Table entryOrder;
    openTable(entryOrder, folder.path());
    EXPECT_EQ(descriptions(entryOrder).count("Ducat"), fault.stored ? 1 : 0);
    // A stored append adds a sixth record; an edit, or an append that was not stored, leaves five.
    EXPECT_EQ(entryOrder.recordCount(), fault.editing || !fault.stored ? 5u : 6u);
    entryOrder.close();

    Table tagged;
    // A stale index refuses the tag open with kind Index and is rebuilt exclusively before the
    // final check.
    if (fault.indexStale) {
        try {
            openTable(tagged, folder.path(), "BYDESCR");
            ADD_FAILURE() << "the stale index opened";
        } catch (const DatabaseError &error) {
            EXPECT_EQ(error.kind(), DatabaseErrorKind::Index) << error.what();
        }
        openTable(tagged, folder.path(), {}, true);
        tagged.regenerateIndexes();
        tagged.close();
    }
    openTable(tagged, folder.path(), "BYDESCR");
    // The tag order shows Ducat exactly once when the record was stored, and not at all otherwise.
    EXPECT_EQ(descriptions(tagged).count("Ducat"), fault.stored ? 1 : 0);
}

// Each instance is named after its fault.
INSTANTIATE_TEST_SUITE_P(Faults, PostFaultTest, ::testing::ValuesIn(postFaults),
                         [](const ::testing::TestParamInfo<PostFault> &c) { return std::string(c.param.name); });

} // namespace
