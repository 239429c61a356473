// The Find engine on real record tables: step searches in the list's order and range,
// field by field, forward and backward, and the non-stop pass that marks every record,
// also while another user holds one of them.

#include "core/progress.h"
#include "database/database_manager.h"
#include "database/record_schema.h"
#include "search/find_engine.h"
#include "store/store_error.h"
#include "support/catalogue_folders.h"
#include "support/peer_process.h"
#include "support/scripted_prompt.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

using namespace numora;
using namespace numora::search;
using database::record_column::fieldColumn;

namespace {

constexpr int Descr = fieldColumn(1), Country = fieldColumn(2), Custom3 = fieldColumn(21);
constexpr int MarkField = 0; // the record mark, column 1, written like a field
const QString kThreeFound = "3 Record(s) Found!\rTo return later to All-Record-Display set Filter to All Records.";

using Records = QList<std::map<int, QString>>;

struct Hit {
    int counter;
    int column;
    QString description;
    bool operator==(const Hit &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Hit &hit)
{
    return out << hit.counter << "/" << hit.column << " " << hit.description.toStdString();
}

// One open database with a Find engine on its record list, sorted by description.
struct FindSession {
    explicit FindSession(const Records &records, const QStringList &fieldNames = {})
    {
        collection.writeRecords(records);
        manager.programFolder = collection.programFolder();
        manager.location.folder = collection.databaseFolder();
        manager.hooks.letterTabsOn = [] { return true; };
        EXPECT_TRUE(manager.openDatabase());
        EXPECT_TRUE(manager.view().changeSort(database::SortDescriptor{Descr, false, 0, false}));
        FindContext context{manager.recordTable(), manager.changes(), state, prompt,
                            [](const QString &text) { return QDate::fromString(text, "d.M.yyyy"); },
                            [this] {
                                ++eventTurns;
                                if (stopOnEvents)
                                    engine->requestStop();
                            },
                            {}};
        engine = std::make_unique<FindEngine>(
            context, fieldChoices(manager.recordTable().fields(), fieldNames, true), settings);
        engine->hooks.found = [this](int counter, int column) {
            hits.push_back({counter, column, manager.recordTable().text(Descr)});
        };
        engine->hooks.notFound = [this](bool) { ++misses; };
        engine->hooks.afterNonStop = [this](bool foundRecords) { afterNonStop.push_back(foundRecords); };
    }

    // The marks in entry order.
    QStringList marks() const
    {
        store::Table table;
        collection.open(table, "data.dbf");
        QStringList result;
        for (table.first(); !table.eof(); table.next())
            result << table.text(database::record_column::Mark);
        return result;
    }

    test::CatalogueFolders collection;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    database::DatabaseManager manager{prompt, progress};
    SearchState state;
    FindSettings settings;
    std::unique_ptr<FindEngine> engine;
    std::vector<Hit> hits;
    int misses = 0;
    int eventTurns = 0;
    bool stopOnEvents = false;
    std::vector<bool> afterNonStop;
};

// Sorted by description: Eagle (two fields), Lion, Owl (a custom field).
const Records kBirds = {{{1, "Owl"}, {21, "eagle owl"}}, {{1, "Eagle"}, {2, "Eagle Land"}}, {{1, "Lion"}}};

TEST(FindStep, EmptyTextAsksForTextAndStartsNothing)
{
    FindSession s(kBirds);
    bool asked = false;
    s.engine->hooks.beforeFind = [&](bool) { return asked = true; };
    s.engine->find("");
    EXPECT_EQ(s.prompt.texts(), QStringList{kEnterText});
    EXPECT_FALSE(asked);
    EXPECT_TRUE(s.settings.history.isEmpty());
}

TEST(FindStep, FindNextVisitsEveryMatchingFieldWithAllFieldsAndEveryRecordWithOne)
{
    struct Case {
        int fieldEntry;
        std::vector<Hit> hits;
    };
    const Case cases[] = {
        {0, {{0, Descr, "Eagle"}, {0, Country, "Eagle"}, {2, Custom3, "Owl"}}},
        {1, {{0, Descr, "Eagle"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fieldEntry);
        FindSession s(kBirds);
        s.settings.fieldEntry = c.fieldEntry;
        s.engine->find("eagle");
        while (s.engine->findNextEnabled())
            s.engine->findNext();
        EXPECT_EQ(s.hits, c.hits);
        EXPECT_EQ(s.prompt.texts(), QStringList{kTextNotFound});
        EXPECT_EQ(s.engine->recordCounter(), -1) << "the counter is emptied";
    }
}

TEST(FindStep, FindPreviousStaysOffUntilFindNextHasFoundSomething)
{
    FindSession s(kBirds);
    s.engine->find("eagle");
    EXPECT_TRUE(s.engine->findNextEnabled());
    EXPECT_FALSE(s.engine->findPreviousEnabled());
    s.engine->findNext();
    EXPECT_TRUE(s.engine->findPreviousEnabled());
    s.engine->findPrevious();
    EXPECT_EQ(s.hits.back(), (Hit{0, Descr, "Eagle"}));
    s.engine->findPrevious();
    EXPECT_FALSE(s.engine->findPreviousEnabled());
    EXPECT_TRUE(s.engine->findNextEnabled()) << "the other direction is still open";
    s.engine->backToIdle();
    EXPECT_FALSE(s.engine->findNextEnabled());
}

TEST(FindStep, FromTheEndTheHitsComeInReverse)
{
    FindSession s(kBirds);
    s.settings.startFromEnd = true;
    s.engine->find("EAGLE");
    while (s.engine->findPreviousEnabled())
        s.engine->findPrevious();
    EXPECT_EQ(s.hits, (std::vector<Hit>{{2, Custom3, "Owl"}, {0, Country, "Eagle"}, {0, Descr, "Eagle"}}));
    EXPECT_EQ(s.settings.history, QStringList{"EAGLE"});
}

// The record of the last hit is deleted by another user before Find Next or Previous:
// the search goes on from where it stood, without passing over the record that took
// its place.
TEST(FindStep, AHitDeletedBetweenStepsDoesNotHideItsNeighbour)
{
    struct Case {
        bool fromEnd;
        QString deleted;
        Hit next;
    };
    const Case cases[] = {
        {false, "coin a", {0, Descr, "coin b"}},
        {true, "coin c", {1, Descr, "coin b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.deleted.toStdString());
        FindSession s({{{1, "coin a"}}, {{1, "coin b"}}, {{1, "coin c"}}});
        s.settings.fieldEntry = 1;
        s.settings.startFromEnd = c.fromEnd;
        s.engine->find("coin");
        ASSERT_EQ(s.hits.back().description, c.deleted);

        store::Table other;
        s.collection.open(other, "data.dbf");
        for (other.first(); other.text(Descr) != c.deleted; other.next()) {
        }
        other.remove();

        c.fromEnd ? s.engine->findPrevious() : s.engine->findNext();
        EXPECT_EQ(s.hits.back(), c.next);
    }
}

// With letter tabs the main window hands the search one letter's range after another;
// each new range is walked from its start.
TEST(FindStep, ARangeEndMovesOnToTheNextRange)
{
    FindSession s({{{1, "Caesar"}}, {{1, "Eagle"}}, {{1, "Eagle II"}}});
    QList<QChar> letters = {'C', 'E'};
    const auto nextLetter = [&] {
        EXPECT_TRUE(s.manager.view().viewRange(letters.front()));
        s.engine->setCurrentLetter(letters.takeFirst());
    };
    s.engine->hooks.beforeFind = [&](bool) {
        nextLetter();
        return true;
    };
    s.engine->hooks.rangeEnd = [&](bool) {
        if (letters.isEmpty())
            return true;
        nextLetter();
        return false;
    };
    s.engine->find("eagle");
    EXPECT_EQ(s.engine->currentLetter(), QChar('E'));
    s.engine->findNext();
    s.engine->findNext();
    EXPECT_EQ(s.hits, (std::vector<Hit>{{0, Descr, "Eagle"}, {1, Descr, "Eagle II"}}));
    EXPECT_EQ(s.misses, 1);
}

TEST(FindStep, AStoppedStepEndsWithoutAHit)
{
    FindSession s(kBirds);
    s.engine->hooks.rangeEnd = [&](bool) {
        s.engine->requestStop();
        return false; // as if another range followed
    };
    s.engine->find("nowhere");
    EXPECT_EQ(s.misses, 1);
    EXPECT_EQ(s.prompt.texts(), QStringList{kTextNotFound});
    EXPECT_FALSE(s.engine->running());
}

// The table fails to give the next range: the user learns why, and the main window, off
// for the step, hears that the step has ended.
TEST(FindStep, AStoreErrorEndsTheStepAndSaysWhy)
{
    FindSession s(kBirds);
    s.engine->hooks.rangeEnd = [](bool) -> bool {
        throw store::DatabaseError("The index of data.dbf is out of date.", store::DatabaseErrorKind::Index);
    };
    s.engine->find("nowhere");
    ASSERT_EQ(s.prompt.texts(), QStringList{kSearchFailed});
    EXPECT_EQ(s.prompt.shown[0].detail, "The index of data.dbf is out of date.");
    EXPECT_EQ(s.misses, 1);
    EXPECT_FALSE(s.engine->running());
}

// Three of five records hold the text, one of them only in its notes.
const Records kNonStop = {{{1, "Eagle"}},
                          {{1, "Lion"}, {MarkField, "2"}},
                          {{1, "Owl"}, {21, "eagle owl"}},
                          {{1, "Bear"}},
                          {{1, "Swan"}, {25, "an eagle came by"}}};

TEST(FindNonStop, MarksEveryRecordByWhetherItMatches)
{
    struct Case {
        bool skipMemos;
        QStringList marks;
        QString message;
    };
    const Case cases[] = {
        {false, {"2", "0", "2", "0", "2"}, kThreeFound},
        {true, {"2", "0", "2", "0", "0"}, "2 Record(s) Found!\rTo return later to All-Record-Display set Filter to All Records."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.skipMemos);
        FindSession s(kNonStop);
        s.state.marksFollowFilter = true;
        int markHookCalls = 0;
        s.manager.changes().markRecord = [&](store::Table &) { ++markHookCalls; };
        s.settings.skipMemos = c.skipMemos;
        s.engine->setNonStop(true);
        s.engine->find("Eagle");
        EXPECT_EQ(s.marks(), c.marks);
        EXPECT_EQ(s.prompt.texts(), QStringList{c.message});
        EXPECT_EQ(s.afterNonStop, std::vector<bool>{true});
        EXPECT_FALSE(s.state.marksFollowFilter);
        EXPECT_EQ(markHookCalls, 0) << "the pass writes the marks itself";
        EXPECT_TRUE(s.manager.changes().markRecord) << "the mark hook is back";
        EXPECT_GT(s.eventTurns, 0);
    }
}

TEST(FindNonStop, WithoutMatchesStoppedOrRefusedItLeavesTheListUnfiltered)
{
    FindSession s(kNonStop);
    s.engine->setNonStop(true);
    s.engine->find("unicorn");
    EXPECT_EQ(s.prompt.texts(), QStringList{kNoRecordsFound});
    EXPECT_EQ(s.marks(), QStringList({"0", "0", "0", "0", "0"}));

    s.prompt.shown.clear();
    s.stopOnEvents = true;
    s.engine->find("eagle");
    EXPECT_TRUE(s.prompt.texts().isEmpty()) << "a stop says nothing";
    EXPECT_EQ(s.engine->foundCount(), 0);
    EXPECT_EQ(s.marks(), QStringList({"0", "0", "0", "0", "0"}));

    s.engine->hooks.beforeNonStop = [] { return false; };
    s.engine->find("eagle");
    EXPECT_EQ(s.afterNonStop, (std::vector<bool>{false, false})) << "a refused pass leaves the shown record alone";
}

// Another user shows one record while the pass runs: that record keeps its mark, the
// pass goes on, and the user learns how many records it could not mark. A held record
// whose mark is right already costs nothing.
TEST(FindNonStop, PassesOverARecordAnotherUserHolds)
{
    struct Case {
        int heldRecord;
        QStringList marks;
        QStringList messages;
    };
    const Case cases[] = {
        {3, {"2", "0", "0", "0", "2"},
         {"2 Record(s) Found!\rTo return later to All-Record-Display set Filter to All Records.",
          "1 record(s) were in use by another user and could not be marked; they keep the mark they had."}},
        {1, {"2", "0", "2", "0", "2"}, {kThreeFound}},
    };
    Records records = kNonStop;
    for (auto &record : records)
        record[MarkField] = "0";
    records[0][MarkField] = "2";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heldRecord);
        FindSession s(records);
        test::PeerProcess peer(QStringLiteral(TABLE_PEER),
                               {"hold-record", s.collection.databaseFolder(), QString::number(c.heldRecord), "data.dbf"});
        ASSERT_EQ(peer.readLine(), "ready");
        s.engine->setNonStop(true);
        s.engine->find("eagle");
        EXPECT_EQ(s.marks(), c.marks);
        EXPECT_EQ(s.prompt.texts(), c.messages);
    }
}

// The list shows a search's hits through a marked tag, which only a user alone on the
// table may add. A second user, while the first has the database open, and a user who
// may only read it see exactly the hits, in the list's order, all the same: the first
// without a tag made, the second with nothing written at all.
TEST(FindNonStop, TheHitsAreListedInOrderWhereTheirTagCannotBeMade)
{
    struct Case {
        const char *name;
        bool readOnly;
        QStringList marksOnDisk; // in entry order, afterwards
    };
    const Case cases[] = {
        {"a second user", false, {"2", "0", "2", "0", "2"}},
        {"a read-only user", true, {"0", "2", "0", "0", "0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Records records = kNonStop;
        for (auto &record : records)
            record.try_emplace(MarkField, "0");
        FindSession s(records);
        const auto bytesOf = [&s](const char *name) {
            QFile file(s.collection.databaseFile(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        if (c.readOnly) {
            s.manager.readOnlyForUser = true;
            ASSERT_TRUE(s.manager.openDatabase());
            ASSERT_TRUE(s.manager.view().changeSort(database::SortDescriptor{Descr, false, 0, false}));
            s.state.memoryMarks = &s.manager.view().memoryMarks();
        }
        const std::vector<store::TagDefinition> tagsBefore = s.manager.recordTable().tags();
        const QByteArray data = bytesOf("data.dbf"), index = bytesOf("data.mdx");
        test::PeerProcess peer(QStringLiteral(TABLE_PEER), {"hold-open", s.collection.databaseFolder(), "data.dbf"});
        ASSERT_EQ(peer.readLine(), "ready");

        s.engine->setNonStop(true);
        s.engine->find("eagle");
        ASSERT_TRUE(s.manager.view().setFilterState(database::FilterState::Normal));
        EXPECT_EQ(s.prompt.texts(), QStringList{kThreeFound}) << "and no word of an index";
        const auto listed = [&s] {
            QStringList result;
            store::Table &table = s.manager.recordTable();
            for (table.first(); !table.eof(); table.next())
                result << table.text(Descr);
            return result;
        };
        EXPECT_EQ(listed(), QStringList({"Eagle", "Owl", "Swan"}));
        EXPECT_EQ(s.manager.recordCount(), 3u);
        ASSERT_TRUE(s.manager.view().setFilterState(database::FilterState::Reversed));
        EXPECT_EQ(listed(), QStringList({"Bear", "Lion"}));

        EXPECT_EQ(s.marks(), c.marksOnDisk);
        store::Table table;
        s.collection.open(table, "data.dbf");
        EXPECT_EQ(table.tags().size(), tagsBefore.size()) << "no tag was made";
        if (c.readOnly) {
            EXPECT_EQ(bytesOf("data.dbf"), data);
            EXPECT_EQ(bytesOf("data.mdx"), index);
        }
    }
}

// A memo whose blocks were cut off is passed over; the search goes on to the end.
TEST(FindNonStop, ADamagedMemoIsPassedOver)
{
    test::CatalogueFolders prepared;
    prepared.writeRecords({{{1, "Eagle"}, {25, "an eagle"}}, {{1, "Lion"}, {25, QString(3000, 'x')}}, {{1, "Owl"}}});
    const QString memoFile = prepared.databaseFile("data.dbt");
    ASSERT_TRUE(QFile::resize(memoFile, QFileInfo(memoFile).size() - 2000));

    FindSession s({});
    s.manager.closeAll();
    for (const QString file : {"data.dbf", "data.dbt"}) {
        QFile::remove(s.collection.databaseFile(file));
        ASSERT_TRUE(QFile::copy(prepared.databaseFile(file), s.collection.databaseFile(file)));
    }
    ASSERT_TRUE(s.manager.openDatabase());
    s.prompt.shown.clear();
    s.engine->setNonStop(true);
    s.engine->find("eagle");
    EXPECT_EQ(s.marks(), QStringList({"2", "0", "0"}));
}

// The field list may name two fields alike; the entry chosen, not the first of that
// name, decides the column searched.
TEST(FindFields, AChosenEntryTargetsItsOwnFieldWhenNamesRepeat)
{
    QStringList names;
    for (int field = 1; field <= 26; ++field)
        names << QString("Field %1").arg(field);
    names[1] = names[0];
    FindSession s({{{1, "Rome"}, {2, "Italy"}}, {{1, "Italy coin"}, {2, "Spain"}}}, names);
    const std::vector<FieldChoice> &choices = s.engine->choices();
    ASSERT_EQ(choices.size(), 25u) << "all fields and every field but the two pictures";
    EXPECT_EQ(choices[2].name, "Field 1");
    EXPECT_EQ(choices[2].column, Country);
    EXPECT_TRUE(std::none_of(choices.begin(), choices.end(),
                             [](const FieldChoice &choice) { return choice.name == "Field 10"; }));

    s.settings.fieldEntry = 2;
    s.engine->find("italy");
    EXPECT_EQ(s.hits, (std::vector<Hit>{{1, Country, "Rome"}}));
}

} // namespace
