/*
 * Tests runFilterPass, which walks every record of a coin table and sets each mark to "2" where
 * the filter passes and "0" where it fails. The fixture gives each record a description and a
 * starting mark, so each case reads the verdicts back from the marks and from the result's counts
 * of records, changed marks and records held elsewhere. Further cases cover giving back the tag
 * and save hook, keeping marks in memory for a read-only table, quick filters loaded from
 * templates, what reportFilterPass shows, and followFilterOnSave.
 */
#include "search/filter_marking.h"
#include "search/filter_templates.h"

#include "core/progress.h"
#include "store/record_order.h"
#include "store/table.h"
#include "support/file_bytes.h"
#include "support/coin_table.h"
#include "support/peer_process.h"
#include "support/recording_progress.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace numora::search {
namespace {

using Op = FilterOperator;
namespace column = test::column;

using test::RecordingProgress;

// A coin table whose records' descriptions say which mark the filter should give them.
class FilterMarkingTest : public ::testing::Test {
protected:
    FilterMarkingTest()
    {
        test::createCoinTable(folder.path());
        test::openTable(table, folder.path());
        state.filter.setRecordFields(test::coinFields());
    }

    // Records numbered from 1 in entry order, each with a description and a mark.
    void addRecords(const std::vector<std::pair<QString, QString>> &records)
    {
        // Numbering continues from the current record count. Each record is appended and then
        // edited again, because its mark is set separately from the coin data.
        int number = int(table.recordCount());
        for (const auto &[descr, mark] : records) {
            test::appendCoin(table, ++number, test::Coin(descr));
            table.edit();
            table.setText(column::Mark, mark);
            table.post();
        }
    }

    void filterOnDescription(const QString &value)
    {
        ASSERT_TRUE(state.filter.edit(state.filter.add(column::Descr), field_kind::Text, Op::Equal, value, "", {}));
    }

    QStringList marks()
    {
        QStringList result;
        // Marks are read in the table's current order, which is entry order unless a test sets a
        // tag or an order.
        for (table.first(); !table.eof(); table.next())
            result << table.text(column::Mark);
        return result;
    }

    test::TempFolder folder;
    store::Table table;
    SearchState state;
    RecordingProgress progress;
};

TEST_F(FilterMarkingTest, APassMarksEveryRecordAndWritesOnlyChangedMarks)
{
    // keep, KEEP and keep match. Only three marks need writing: 0 becomes 2, 2 becomes 0, and
    // blank becomes 2. KEEP already holds 2 and the second other already holds 0.
    addRecords({{"keep", "0"}, {"KEEP", "2"}, {"other", "2"}, {"other", "0"}, {"keep", " "}});
    filterOnDescription("keep");

    const FilterPassResult result = runFilterPass(state, table, progress);
    EXPECT_TRUE(result.ran);
    EXPECT_TRUE(result.failure.ok()) << result.failure.reason().toStdString();
    EXPECT_EQ(result.records, 5);
    EXPECT_EQ(result.changed, 3);
    EXPECT_EQ(result.inUse, 0);
    EXPECT_TRUE(state.marksFollowFilter);
    EXPECT_EQ(marks(), QStringList({"2", "2", "0", "0", "2"}));
    EXPECT_EQ(progress.caption, "Applying Filter - Please Wait...");
    EXPECT_EQ(progress.total, 5);
    EXPECT_EQ(progress.position, 5);
    EXPECT_TRUE(inUseMessage(result).isEmpty());
}

TEST_F(FilterMarkingTest, AnEmptyFilterRunsNoPass)
{
    addRecords({{"a", "0"}, {"b", "2"}});
    const FilterPassResult result = runFilterPass(state, table, progress);
    // With no conditions nothing runs: marks stay, marksFollowFilter stays false, and progress
    // never moves.
    EXPECT_FALSE(result.ran);
    EXPECT_FALSE(state.marksFollowFilter);
    EXPECT_EQ(marks(), QStringList({"0", "2"}));
    EXPECT_EQ(progress.updates, 0);
}

TEST_F(FilterMarkingTest, ProgressIsShownNowAndThenNotPerRecord)
{
    {
        // The bulk update ends at the closing brace, before the pass starts.
        store::BulkUpdate update(table);
        for (int i = 1; i <= 3000; ++i)
            test::appendCoin(table, i, test::Coin(i % 2 ? "odd" : "even"));
    }
    filterOnDescription("odd");
    const FilterPassResult result = runFilterPass(state, table, progress);
    EXPECT_EQ(result.changed, 1500); // the even records were "0" already
    EXPECT_EQ(progress.position, 3000);
    // With 3000 records and fewer than 300 updates, progress moves on average at most once per ten
    // records.
    EXPECT_LT(progress.updates, 300);
}

TEST_F(FilterMarkingTest, APassOverATagWalksEveryRecordAndGivesTheTagBack)
{
    addRecords({{"b", "0"}, {"a", "0"}, {"c", "0"}, {"a", "0"}});
    table.close();
    test::openTable(table, folder.path(), {}, true);
    // The tag's key begins with the mark, as the filtered list's tag does: a walk in
    // its order would meet records again once their marks moved them.
    table.addTag(store::TagDefinition{"MARKED", "MARK+DESCR"});
    table.close();
    test::openTable(table, folder.path(), "MARKED");
    // This hook does nothing itself; it is set only to check that the pass gives beforePost back.
    const store::Table::Hook hook = [](store::Table &) {};
    table.beforePost = hook;
    filterOnDescription("a");

    const FilterPassResult result = runFilterPass(state, table, progress);
    EXPECT_TRUE(result.failure.ok()) << result.failure.reason().toStdString();
    EXPECT_EQ(result.records, 4);
    EXPECT_EQ(table.tagName(), "MARKED");
    EXPECT_TRUE(bool(table.beforePost)) << "the save hook is given back";
    // The marks end as b 0, a 2, c 0, a 2, so in MARK+DESCR order the records read b, c, a, a. All
    // four were still counted exactly once.
    EXPECT_EQ(test::descriptions(table), QStringList({"b", "c", "a", "a"}));
}

TEST_F(FilterMarkingTest, ARecordAnotherUserHoldsKeepsItsMarkAndThePassGoesOn)
{
    addRecords({{"a", "0"}, {"a", "0"}, {"b", "0"}, {"a", "0"}});
    filterOnDescription("a");
    struct Case {
        int heldRecord;
        int inUse;
        QStringList marks;
    };
    // Record 3's mark is already right, so holding it costs nothing.
    const std::vector<Case> cases = {
        {2, 1, {"2", "0", "0", "2"}},
        {3, 0, {"2", "2", "0", "2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heldRecord);
        // The peer holds the given record until finish. Record 2 needs 0 to become 2, so holding
        // it leaves it at 0 and counts one record in use.
        test::PeerProcess peer(QStringLiteral(TABLE_PEER), {"hold-record", folder.path(), QString::number(c.heldRecord)});
        ASSERT_EQ(peer.readLine(), "ready");
        const FilterPassResult result = runFilterPass(state, table, progress);
        EXPECT_TRUE(result.failure.ok()) << result.failure.reason().toStdString();
        EXPECT_EQ(result.inUse, c.inUse);
        EXPECT_EQ(marks(), c.marks);
        peer.finish();

        // Reset for the next case.
        for (table.first(); !table.eof(); table.next()) {
            table.edit();
            table.setText(column::Mark, "0");
            table.post();
        }
    }
}

TEST_F(FilterMarkingTest, ADamagedNoteReadsAsEmptyAndThePassGoesOn)
{
    const QString memoPath = folder.file("coins.dbt");
    // The memo size is taken before any note exists, so cutting the file back to it removes the
    // note's block.
    const qint64 headerOnly = QFileInfo(memoPath).size();
    test::appendCoin(table, 1, test::Coin("a", 0, {}, "a note"));
    test::appendCoin(table, 2, test::Coin("b", 0, {}, ""));
    table.close();
    ASSERT_TRUE(QFile::resize(memoPath, headerOnly)); // the note's block is gone
    test::openTable(table, folder.path());
    // Notes equal to empty: record 2's note is empty and record 1's unreadable note reads as
    // empty, so both pass.
    ASSERT_TRUE(state.filter.edit(state.filter.add(column::Notes), field_kind::Text, Op::Equal, "", "", {}));

    const FilterPassResult result = runFilterPass(state, table, progress);
    EXPECT_TRUE(result.failure.ok()) << result.failure.reason().toStdString();
    EXPECT_EQ(marks(), QStringList({"2", "2"}));
}

TEST_F(FilterMarkingTest, RecordsThatCouldNotBeMarkedAreTold)
{
    FilterPassResult result;
    // Two held records give a warning that names the count. A default result, with nothing held
    // and no failure, shows nothing.
    result.inUse = 2;
    test::ScriptedPrompt prompt;
    reportFilterPass(result, prompt);
    EXPECT_EQ(prompt.texts(), QStringList({"2 record(s) are in use by another user and could not be marked."}));
    EXPECT_EQ(prompt.shown.front().kind, MessageKind::Warning);

    prompt.shown.clear();
    reportFilterPass(FilterPassResult{}, prompt);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(FilterMarkingTest, AReadOnlyTableFailsThePassAndSaysWhy)
{
    addRecords({{"a", "0"}});
    table.close();
    // Opened for reading only and without memory marks, the pass cannot write. It fails with a
    // reason, and every mark stays as it was.
    table.open({.folder = folder.path(), .fileName = "coins.dbf", .readOnly = true});
    filterOnDescription("a");
    const FilterPassResult result = runFilterPass(state, table, progress);
    EXPECT_FALSE(result.failure.ok());
    EXPECT_FALSE(result.failure.reason().isEmpty());
    EXPECT_EQ(marks(), QStringList({"0"}));

    test::ScriptedPrompt prompt;
    reportFilterPass(result, prompt);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown.front().kind, MessageKind::Error);
    EXPECT_EQ(prompt.shown.front().detail, result.failure.reason());
}

// A user who may not change the records keeps his pass's verdicts in memory for the run:
// the table, here open for reading only, is as it was, and his marks are the filter's.
TEST_F(FilterMarkingTest, MarksKeptInMemoryLeaveTheTableAsItWas)
{
    addRecords({{"a", "0"}, {"b", "2"}, {"a", " "}});
    table.close();
    table.open({.folder = folder.path(), .fileName = "coins.dbf", .readOnly = true});
    const QByteArray before = test::fileBytes(folder.file("coins.dbf"));
    // With memoryMarks set, the verdicts go to memory. The file's bytes stay, and markOf gives 2,
    // 0, 2 for a, b, a, although b's stored mark is 2.
    database::MemoryMarks memory;
    state.memoryMarks = &memory;
    filterOnDescription("a");

    const FilterPassResult result = runFilterPass(state, table, progress);
    EXPECT_TRUE(result.ran);
    EXPECT_TRUE(result.failure.ok()) << result.failure.reason().toStdString();
    EXPECT_EQ(result.records, 3);
    EXPECT_TRUE(state.marksFollowFilter);
    EXPECT_EQ(test::fileBytes(folder.file("coins.dbf")), before);
    QString kept;
    for (table.first(); !table.eof(); table.next())
        kept += QChar::fromLatin1(memory.markOf(table.recNo(), table.currentRecord()));
    EXPECT_EQ(kept, "202");
}

// The list may show a few records in an order kept in memory; a pass still marks them all.
TEST_F(FilterMarkingTest, APassOverAListInAnOrderOfItsOwnMarksEveryRecord)
{
    addRecords({{"a", "0"}, {"b", "2"}, {"a", "0"}});
    // The order lists only record 2, yet the pass counts all three records and marks each one by
    // its description.
    table.followOrder(std::make_shared<const store::RecordOrder>(std::vector<quint32>{2}));
    filterOnDescription("a");
    const FilterPassResult result = runFilterPass(state, table, progress);
    EXPECT_EQ(result.records, 3);
    EXPECT_EQ(marks(), QStringList({"2", "0", "2"}));
}

TEST_F(FilterMarkingTest, AQuickFilterMarksByTheTemplateOnlyWhenItHoldsConditions)
{
    addRecords({{"a", "2"}, {"b", "2"}, {"c", "0"}});
    FilterTemplateList templates(state.filter);
    templates.setSettingsFolder(folder.path());
    // nothing is saved from the empty filter, and only b from a single condition on b. The filter
    // is then cleared.
    ASSERT_TRUE(templates.add("nothing"));
    filterOnDescription("b");
    ASSERT_TRUE(templates.add("only b"));
    state.filter.clear();
    test::ScriptedPrompt prompt;

    struct Case {
        const char *templateName;
        bool loads;
        bool passRan;
        QStringList marks;
    };
    // The cases run in turn on one table. nothing loads but runs no pass, only b marks 0, 2, 0,
    // and the unknown name fails with a prompt and leaves those marks.
    const std::vector<Case> cases = {
        {"nothing", true, false, {"2", "2", "0"}}, // the marks of before are shown
        {"only b", true, true, {"0", "2", "0"}},
        {"unknown", false, false, {"0", "2", "0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.templateName);
        prompt.shown.clear();
        const auto result = applyQuickFilter(templates, c.templateName, state, table, progress, prompt);
        ASSERT_EQ(result.has_value(), c.loads);
        if (result) {
            EXPECT_EQ(result->ran, c.passRan);
            EXPECT_TRUE(prompt.shown.empty());
        } else {
            EXPECT_EQ(prompt.texts(), QStringList({"Error Loading Template."}));
        }
        EXPECT_EQ(marks(), c.marks);
    }
}

TEST_F(FilterMarkingTest, ASavedRecordGetsItsMarkFromTheFilterOnlyAfterAPass)
{
    struct Case {
        const char *name;
        bool withCondition;
        bool marksFollowFilter;
        const char *descr;
        const char *markAfterSave;
    };
    // Without conditions a stored record keeps its mark (a search's found set), which
    // the cases set to "0" before saving.
    const std::vector<Case> cases = {
        {"empty filter", false, false, "b", "0"},
        {"empty filter after a pass", false, true, "b", "0"},
        {"no pass yet", true, false, "b", "0"},
        {"no pass yet, matching", true, false, "a", "0"},
        {"after a pass, failing", true, true, "b", "0"},
        {"after a pass, matching", true, true, "a", "2"},
    };
    addRecords({{"x", "0"}});
    test::ScriptedPrompt prompt;
    database::RecordChanges changes(table, [] {}, prompt); // numbers no records here
    followFilterOnSave(changes, state);
    changes.attach(table);
    // Each case saves record 1 with its mark forced to "0". Only a filter with conditions, after a
    // pass, rewrites the mark on save, giving "2" when the description a matches.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        state.filter.clear();
        if (c.withCondition)
            filterOnDescription("a");
        state.marksFollowFilter = c.marksFollowFilter;
        table.first();
        ASSERT_TRUE(changes.edit(table).ok());
        table.setText(column::Descr, c.descr);
        table.setText(column::Mark, "0");
        ASSERT_TRUE(changes.post(table).ok());
        EXPECT_EQ(table.text(column::Mark), c.markAfterSave);
    }
}

} // namespace
} // namespace numora::search
