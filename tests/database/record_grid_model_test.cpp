/*
 * Tests the record grid model over an open catalogue of 1000 coin records, each with a description
 * and a two-line memo. The tests cover three things: rows are read only when the view asks for
 * them, one window at a time; edits through the model reach the stored table, and read-only mode
 * refuses every change; and while a model exists, a new row takes its number only when posted and
 * record marking stays off. Both hooks return once the model is gone. masterCounter reads the
 * master table's last-used number to show whether a number was spent.
 */
#include "database/record_grid_model.h"
#include "database/record_schema.h"
#include "support/open_catalogue.h"

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::database;

namespace {

// Model columns come from field numbers through fieldColumn, so fields 1, 8 and 25 are the
// description, cost and notes columns used below.
constexpr int Descr = record_column::fieldColumn(1);
constexpr int Cost = record_column::fieldColumn(8);
constexpr int Notes = record_column::fieldColumn(25);

// Each record is keyed by field number: field 1 gets a zero-padded description such as "coin
// 0007", and field 25 gets a two-line memo.
QList<std::map<int, QString>> numberedCoins(int count)
{
    QList<std::map<int, QString>> records;
    for (int i = 0; i < count; ++i)
        records.append({{1, QString("coin %1").arg(i, 4, 10, QChar('0'))}, {25, QString("line one %1\nline two").arg(i)}});
    return records;
}

class RecordGridModelTest : public ::testing::Test {
protected:
    test::OpenCatalogue catalogue{numberedCoins(1000)};
    DatabaseManager &manager = catalogue.manager;

    // Opens the master table afresh and reads LastNumber from its first record, so each call sees
    // the counter as last stored.
    qint64 masterCounter()
    {
        store::Table master;
        catalogue.collection.open(master, "master.dbf");
        master.first();
        return master.integer(master_column::LastNumber);
    }
};

TEST_F(RecordGridModelTest, RowsAreReadOnlyWhenTheViewAsksForThem)
{
    RecordGridModel model(manager, false);
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(model.columnCount(), 28);
    EXPECT_EQ(model.headerData(Descr, Qt::Horizontal).toString(), manager.recordTable().fields()[Descr].name);
    // Asking for the row count, column count and headers reads no rows.
    EXPECT_EQ(model.rowsRead(), 0);

    EXPECT_EQ(model.data(model.index(999, Descr)).toString(), "coin 0999");
    // A read far from the start fetches one window around the row, not every row before it.
    EXPECT_LE(model.rowsRead(), RecordGridModel::kWindowRows);
    EXPECT_EQ(model.data(model.index(0, Descr)).toString(), "coin 0000");
    EXPECT_EQ(model.data(model.index(3, Notes)).toString(), "line one 3"); // a memo's first line
    // Rows 0 and 3 fall in a window already read, so row 10 is served from it and the count stays
    // the same.
    const int afterTwoWindows = model.rowsRead();
    EXPECT_EQ(model.data(model.index(10, Descr)).toString(), "coin 0010"); // from the window read
    EXPECT_EQ(model.rowsRead(), afterTwoWindows);
    // data shows only a memo's first line, while text returns the whole memo with its line break.
    EXPECT_EQ(model.text(3, Notes), "line one 3\nline two");
}

TEST_F(RecordGridModelTest, AnEditThroughTheModelIsStored)
{
    RecordGridModel model(manager, false);
    EXPECT_TRUE(model.flags(model.index(5, Descr)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(5, Notes)) & Qt::ItemIsEditable); // memos have their editor
    ASSERT_TRUE(model.setData(model.index(5, Descr), "coin 0005 proof"));
    EXPECT_EQ(model.data(model.index(5, Descr)).toString(), "coin 0005 proof");
    EXPECT_EQ(catalogue.storedTexts(Descr)[5], "coin 0005 proof");

    // A value the column cannot hold is refused with the store's reason.
    const ChangeResult refused = model.change(5, [](store::Table &row) {
        row.setText(Cost, "not a number");
        return true;
    });
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.reason().contains("not a number"));
    EXPECT_FALSE(manager.recordTable().isEditing());
}

TEST_F(RecordGridModelTest, ReadOnlyModeRefusesEveryChange)
{
    RecordGridModel model(manager, true);
    EXPECT_FALSE(model.flags(model.index(5, Descr)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(5, Descr), "changed"));
    // In read-only mode, insert and remove report Permission as their failure, and the row count
    // and stored text stay as they were.
    EXPECT_EQ(model.insert().failure(), ChangeFailure::Permission);
    EXPECT_EQ(model.remove(5).failure(), ChangeFailure::Permission);
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(catalogue.storedTexts(Descr)[5], "coin 0005");
}

// While the grid is open a new row takes its number when it is stored, so an abandoned
// row uses none, and no record mark is computed; the list's hooks come back afterwards.
TEST_F(RecordGridModelTest, NumberingWaitsForThePostAndTheListsHooksComeBack)
{
    int marked = 0;
    // Counts calls to the record-mark hook; it must stay at zero while the model is open.
    manager.changes().markRecord = [&](store::Table &) { ++marked; };
    const qint64 before = masterCounter();
    {
        RecordGridModel model(manager, false);
        ASSERT_TRUE(model.insert());
        EXPECT_EQ(model.rowCount(), 1001);
        // The pending row has no number yet, and cancelling it leaves the master counter where it
        // was.
        EXPECT_TRUE(manager.recordTable().isNull(record_column::Number));
        model.cancel();
        EXPECT_EQ(masterCounter(), before);

        ASSERT_TRUE(model.insert());
        ASSERT_TRUE(model.change(1000, [](store::Table &row) {
            row.setText(Descr, "zz new");
            return true;
        }));
        // Posting the pending row through change ends it and spends exactly one number.
        EXPECT_FALSE(model.hasPendingRow());
        EXPECT_EQ(model.rowCount(), 1001);
        EXPECT_EQ(masterCounter(), before + 1);
        ASSERT_TRUE(model.remove(3));
        EXPECT_EQ(model.rowCount(), 1000);
        EXPECT_EQ(marked, 0);
    }
    store::Table &records = manager.recordTable();
    ASSERT_TRUE(manager.changes().append(records));
    // The grid's posted row took before + 1, so a plain append after the model is gone gets before
    // + 2 at once.
    EXPECT_EQ(records.integer(record_column::Number), before + 2); // numbered on insert again
    records.setText(Descr, "after the viewer");
    ASSERT_TRUE(manager.changes().post(records));
    EXPECT_EQ(marked, 1);
}

} // namespace
