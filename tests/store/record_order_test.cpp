// A handle that follows an order kept in memory lists what a tag of the same key would
// list, restricted to the chosen records, and moves through it the way it moves through
// a tag: end flags, counts, bookmarks, and records another handle deleted meanwhile.

#include "store/record_order.h"
#include "store/table.h"
#include "support/coin_table.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace numora::store;
using namespace numora::test;

namespace {

// Checks that a Table following an in-memory RecordOrder lists, counts and walks records as a tag
// of the same expression and direction would. Only the records a Keep predicate accepts take part.
// The fixture fills a fresh coin table for each test, and follow() opens a handle and sets its
// order. Other handles open alongside, to build a tag for comparison or to delete records. The
// descriptions mix letter case and repeat aureus, so UPPER() ordering and equal keys both come
// into play.
const QStringList kDescriptions = {"Morgan dollar", "aureus", "Zloty", "buffalo nickel", "Mercury dime", "aureus"};

class RecordOrderTest : public ::testing::Test {
protected:
    void SetUp() override { fill(folder); }

    static void fill(const TempFolder &in)
    {
        createCoinTable(in.path());
        Table writer;
        openTable(writer, in.path());
        for (int i = 0; i < kDescriptions.size(); ++i)
            appendCoin(writer, i + 1, Coin{kDescriptions[i], 30.0 - 5 * (i % 3)});
    }

    static void follow(Table &table, const TempFolder &in, const QString &expression, bool descending,
                       const RecordOrder::Keep &keep)
    {
        openTable(table, in.path());
        // The order is built from the open table, then handed to the same table as a shared const
        // object.
        table.followOrder(std::make_shared<const RecordOrder>(RecordOrder::make(table, expression, descending, keep)));
    }

    TempFolder folder;
};

bool everyRecord(quint32, const RecordBuffer &) { return true; }
// Keeps entries 1, 3 and 5: Morgan dollar, Zloty and Mercury dime.
bool oddRecords(quint32 recno, const RecordBuffer &) { return recno % 2 == 1; }

TEST_F(RecordOrderTest, ListsTheChosenRecordsAsATagOfTheSameKeyWould)
{
    struct Case {
        const char *expression;
        bool descending;
        RecordOrder::Keep keep;
    };
    const Case cases[] = {
        {"UPPER(DESCR)", false, everyRecord},
        {"UPPER(DESCR)", true, everyRecord},
        {"UPPER(DESCR)", false, oddRecords},
        {"STR(COST,10,2)", true, oddRecords},
        {"STR(COST,10,2)+UPPER(DESCR)", false, everyRecord},
    };
    int tagNumber = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.expression) + (c.descending ? " descending" : ""));
        // Each case adds a new tag, T1, T2 and so on, through an exclusive handle that the block
        // closes before the shared handles open.
        const QString tag = QStringLiteral("T%1").arg(++tagNumber);
        {
            Table exclusive;
            openTable(exclusive, folder.path(), {}, true);
            exclusive.addTag(TagDefinition{tag, c.expression, c.descending});
        }
        Table tagged;
        openTable(tagged, folder.path(), tag);
        QStringList expected;
        // The expected list is the tag's walk filtered by the same predicate, so ordering and
        // selection are both compared.
        for (tagged.first(); !tagged.eof(); tagged.next())
            if (c.keep(tagged.recNo(), tagged.currentRecord()))
                expected << tagged.text(column::Descr);

        Table inMemory;
        follow(inMemory, folder, c.expression, c.descending, c.keep);
        EXPECT_EQ(descriptions(inMemory), expected);
        // The count covers only the kept records, not all six in the file.
        EXPECT_EQ(inMemory.recordCount(), quint32(expected.size()));
        QStringList backwards;
        // The backward walk, prepended, must give the same list.
        for (inMemory.last(); !inMemory.bof(); inMemory.prior())
            backwards.prepend(inMemory.text(column::Descr));
        EXPECT_EQ(backwards, expected);
    }
}

TEST_F(RecordOrderTest, MovesWithEndFlagsAndBookmarksOnlyItsOwnRecords)
{
    Table table;
    follow(table, folder, "UPPER(DESCR)", false, oddRecords); // Mercury dime (5), Morgan dollar (1), Zloty (3)
    table.first();
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.text(column::Descr), "Mercury dime");
    table.moveBy(10);
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.text(column::Descr), "Zloty") << "past the end it stays on the last record";
    table.moveBy(-1);
    EXPECT_FALSE(table.eof());
    EXPECT_EQ(table.text(column::Descr), "Morgan dollar");

    // Bookmark{1} names entry 1, Morgan dollar, which oddRecords keeps.
    EXPECT_TRUE(table.gotoBookmark(Bookmark{1}));
    EXPECT_EQ(table.text(column::Descr), "Morgan dollar");
    table.next();
    EXPECT_EQ(table.text(column::Descr), "Zloty") << "a bookmark puts the walk in its place";
    EXPECT_FALSE(table.gotoBookmark(Bookmark{2})) << "not one of the order's records";

    // Reopening with the handle's own binding drops the followed order, so all six records count
    // again.
    table.open(table.binding());
    EXPECT_FALSE(table.followsOrder()) << "an open starts in the binding's own order again";
    EXPECT_EQ(table.recordCount(), 6u);
}

// Another user deletes records of the order after it was made; a walk either way passes
// over them and still ends, wherever they stood.
TEST_F(RecordOrderTest, RecordsAnotherHandleDeletedArePassedOver)
{
    // Ordered by description: aureus (2), aureus (6), buffalo nickel (4), Mercury dime (5),
    // Morgan dollar (1), Zloty (3).
    struct Case {
        const char *name;
        std::vector<int> deleted; // entry positions, 1-based
        QStringList left;
    };
    const std::vector<Case> cases = {
        {"the first", {2}, {"aureus", "buffalo nickel", "Mercury dime", "Morgan dollar", "Zloty"}},
        {"one in the middle", {5}, {"aureus", "aureus", "buffalo nickel", "Morgan dollar", "Zloty"}},
        {"the last two", {1, 3}, {"aureus", "aureus", "buffalo nickel", "Mercury dime"}},
        {"all", {1, 2, 3, 4, 5, 6}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case fills its own folder, so deletions do not carry into the next case.
        TempFolder fresh;
        fill(fresh);
        Table shown;
        follow(shown, fresh, "UPPER(DESCR)", false, everyRecord);
        {
            Table other;
            openTable(other, fresh.path());
            for (int position : c.deleted) {
                // Positions are entry numbers, so {1, 3} deletes Morgan dollar and Zloty, the last
                // two in description order.
                ASSERT_TRUE(other.gotoBookmark(Bookmark{quint32(position)}));
                other.remove();
            }
        }
        // The order was made before the deletions, and the other handle is closed by now, so the
        // walk must pass over entries whose records are gone.
        EXPECT_EQ(descriptions(shown), c.left);
        QStringList backwards;
        // The recNo() test also ends the backward walk, for the case where every record was
        // deleted.
        for (shown.last(); !shown.bof() && shown.recNo() != 0; shown.prior())
            backwards.prepend(shown.text(column::Descr));
        EXPECT_EQ(backwards, c.left);
    }
}

} // namespace
