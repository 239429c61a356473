// Replace runs on real record tables: each mode, the filter scope, values a field cannot
// hold, a stop half-way, a record another user holds and another user's run at the same
// time; the activity log read back from log.dat.

#include "database/record_schema.h"
#include "search/replace_engine.h"
#include "store/store_error.h"
#include "support/open_catalogue.h"
#include "support/peer_process.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

using namespace numora;
using namespace numora::search;
using database::FilterState;
using database::record_column::fieldColumn;

namespace {

constexpr int MarkField = 0; // the record mark, column 1, written like a field
// Field numbers as fieldColumn takes them; the cases rely on their types: Cost and the Weight
// field below are numeric, Custom2 a date, Notes a memo, and Catalog text shorter than 21
// characters.
constexpr int Descr = 1, Country = 2, Catalog = 4, Cost = 8, Category = 12, Custom2 = 20, Notes = 25;
// The confirmation every run shows first; the \r splits it into two lines.
const QString kWarning = "This function is very Dangerous!\rMake sure you selected the desired set of records using a "
                         "Filter. Click on Help for more information. Are you sure you want to use Replace function?";

using Records = QList<std::map<int, QString>>;

// The closing message of a run that changed records, e.g. (2, 1) when one of three records is held
// by another user.
QString replacedMessage(int replaced, int failed)
{
    return QString("%1 records were Replaced.\r%2 records failed the Replace.").arg(replaced).arg(failed);
}

// Records named r01, r02 ... in description order; `marked` get the mark "2", the rest "0".
Records numberedRecords(int count, const QList<int> &marked = {})
{
    // Descriptions are zero-padded to two digits so the description sort follows record numbers:
    // r09 sorts before r10, which an unpadded r9 would not.
    Records records;
    for (int i = 1; i <= count; ++i)
        records.append({{Descr, QString("r%1").arg(i, 2, 10, QChar('0'))}, {MarkField, marked.contains(i) ? "2" : "0"}});
    return records;
}

// `count` empty values but those given by record (1-based).
QStringList valuesAt(int count, const std::map<int, QString> &given)
{
    QStringList values;
    // A record missing from given reads as an empty string, like a field the run never wrote.
    for (int i = 1; i <= count; ++i)
        values << (given.contains(i) ? given.at(i) : QString());
    return values;
}

// One open database sorted by description with a Replace engine on its record list.
struct ReplaceSession : test::OpenCatalogue {
    explicit ReplaceSession(const Records &records,
                            FilterState filterScope = FilterState::AllRecords)
        : OpenCatalogue(records), scope(filterScope)
    {
        // Sorting by description before the engine is made fixes the entry order that values()
        // returns and that a fromFirstRecord run walks.
        EXPECT_TRUE(manager.view().changeSort(database::SortDescriptor{fieldColumn(Descr), false, 0, false}));
        engine = std::make_unique<ReplaceEngine>(
            ReplaceContext{manager.recordTable(), manager.changes(), state, prompt, log, "Coins",
                           [this] {
                               if (onEvents)
                                   onEvents();
                           },
                           {}, {}},
            fieldChoices(manager.recordTable().fields(), {}, false));
        // Answers as the main window does before a run: tells the engine the session's scope
        // through tell and returns true to let it go on.
        engine->hooks.beforeReplace = [this](const std::function<void(FilterState)> &tell) {
            tell(this->scope);
            return true;
        };
        // Counted so each test can check that a run which got past beforeReplace calls
        // afterReplace exactly once.
        engine->hooks.afterReplace = [this] { ++afterReplaceCalls; };
    }

    // Position of the field's entry in the engine's choices, the index ReplaceRequest::fieldEntry
    // expects; a field absent from the choices gives choices.size().
    int entryOf(int field) const
    {
        const auto &choices = engine->choices();
        return int(std::find_if(choices.begin(), choices.end(),
                                [&](const FieldChoice &choice) { return choice.column == fieldColumn(field); })
                   - choices.begin());
    }

    // A field's texts in entry order.
    QStringList values(int field) const { return storedTexts(fieldColumn(field)); }

    // What log.dat holds, read back as the log window reads it.
    QStringList loggedDescriptions()
    {
        // A fresh ActivityLog over the database folder, so the test sees what reached log.dat
        // rather than anything the engine holds.
        database::ActivityLog stored(collection.databaseFolder(), prompt);
        stored.read();
        QStringList result;
        for (const database::LogEntry &entry : stored.entries())
            result << entry.databaseName + ": " + entry.description;
        return result;
    }

    // The filter state beforeReplace reports, set per session by the constructor.
    FilterState scope;
    std::function<void()> onEvents;
    // Held by pointer because it is built in the constructor body, after the sort is set.
    std::unique_ptr<ReplaceEngine> engine;
    int afterReplaceCalls = 0;
};

TEST(ReplaceRun, EachModeChangesTheRecordsOfTheScope)
{
    struct Case {
        const char *what;
        Records records;
        FilterState scope;
        int field;
        ReplaceMode mode;
        QString substringOrStart;
        QString replaceWith;
        QStringList values; // the field in entry order afterwards
        QString message;
    };
    const QDate may6(2021, 5, 6);
    // Worked numbers: 25 records give two-digit numbers, so start 1 over the marked r05, r10 and
    // r20 writes 01, 02, 03; AutoDecrement from 1 over three records writes 01, 00, -01; Reversed
    // changes the unmarked r01 and r03; Substring matches the first ABC ignoring case; a date
    // field takes request.date even with an empty replacement.
    const Case cases[] = {
        {"only the first occurrence, the rest keeps its case",
         {{{Descr, "xxABCyyabc"}}}, FilterState::AllRecords, Descr, ReplaceMode::Substring, "abc", "X",
         {"xxXyyabc"}, replacedMessage(1, 0)},
        {"an empty substring replaces the whole field",
         {{{Descr, "old"}}}, FilterState::AllRecords, Descr, ReplaceMode::Substring, "", "new",
         {"new"}, replacedMessage(1, 0)},
        {"a record without the substring is left alone",
         {{{Descr, "a"}}, {{Descr, "b"}}}, FilterState::AllRecords, Country, ReplaceMode::Substring, "x", "y",
         {"", ""}, kNothingReplaced},
        {"numbers as wide as the record count, the marked records only",
         numberedRecords(25, {5, 10, 20}), FilterState::Normal, Catalog, ReplaceMode::AutoIncrement, "1", "",
         valuesAt(25, {{5, "01"}, {10, "02"}, {20, "03"}}), replacedMessage(3, 0)},
        {"down into a number field",
         numberedRecords(3), FilterState::AllRecords, Cost, ReplaceMode::AutoDecrement, "3", "",
         {"3.00", "2.00", "1.00"}, replacedMessage(3, 0)},
        {"below zero the sign stands before the zeros",
         numberedRecords(12, {1, 2, 3}), FilterState::Normal, Catalog, ReplaceMode::AutoDecrement, "1", "",
         valuesAt(12, {{1, "01"}, {2, "00"}, {3, "-01"}}), replacedMessage(3, 0)},
        {"the unmarked records under the reversed filter",
         numberedRecords(3, {2}), FilterState::Reversed, Country, ReplaceMode::EntireField, "", "Peru",
         {"Peru", "", "Peru"}, replacedMessage(2, 0)},
        {"no number for a number field leaves every record as it was",
         numberedRecords(2), FilterState::AllRecords, Cost, ReplaceMode::EntireField, "", "12abc",
         {"", ""}, kNothingReplaced},
        {"more text than the field takes leaves the record as it was",
         numberedRecords(1), FilterState::AllRecords, Catalog, ReplaceMode::EntireField, "", QString(21, 'x'),
         {""}, kNothingReplaced},
        {"a date field is replaced whole whatever the mode",
         numberedRecords(2), FilterState::AllRecords, Custom2, ReplaceMode::Substring, "x", "",
         {"2021-05-06", "2021-05-06"}, replacedMessage(2, 0)},
        {"a memo receives the lines",
         numberedRecords(1), FilterState::AllRecords, Notes, ReplaceMode::EntireField, "", "one\ntwo",
         {"one\ntwo"}, replacedMessage(1, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReplaceSession s(c.records, c.scope);
        // Captured before the run: walking a filtered scope must not change any record's mark.
        const QStringList marksBefore = s.values(MarkField);
        ReplaceRequest request;
        request.fieldEntry = s.entryOf(c.field);
        request.mode = c.mode;
        request.substringOrStart = c.substringOrStart;
        request.replaceWith = c.replaceWith;
        request.date = may6;
        // Starts at the first record of the sort, not at the shown one.
        request.fromFirstRecord = true;
        s.engine->replace(request);
        EXPECT_EQ(s.values(c.field), c.values);
        // prompt keeps every message in order: the warning, then the outcome.
        EXPECT_EQ(s.prompt.texts(), QStringList({kWarning, c.message}));
        EXPECT_EQ(s.values(MarkField), marksBefore) << "marks are as they were";
        // afterReplace runs once per run, also when no record changed.
        EXPECT_EQ(s.afterReplaceCalls, 1);
    }
}

// A request starting at the first record; mode and substringOrStart stay at ReplaceRequest's
// defaults unless the caller sets them.
ReplaceRequest wholeField(int fieldEntry, const QString &value)
{
    ReplaceRequest request;
    request.fieldEntry = fieldEntry;
    request.replaceWith = value;
    request.fromFirstRecord = true;
    return request;
}

// Sets the program's locale for one case and puts the machine's back afterwards.
struct LocaleScope {
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    // Restoring in the destructor also undoes the locale when an ASSERT returns from the test
    // early.
    ~LocaleScope() { QLocale::setDefault(QLocale::system()); }
};

const QLocale kEnglishUs(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kFrench(QLocale::French, QLocale::France);

// Numbers typed with the separators the form shows: Weight keeps four decimals, and a
// piece of a number is the piece the user sees.
TEST(ReplaceRun, NumbersAreTypedWithTheSystemSeparators)
{
    // Weight is stored with four decimals, so 1234.5 is written 1234.5000.
    constexpr int Weight = 16;
    struct Case {
        QLocale locale;
        ReplaceMode mode;
        QString substring;
        QString typed;
        QString stored;
    };
    // Each locale's group separator is skipped and its decimal separator read: German 1.234,5678
    // stores 1234.5678, and French takes both a plain space and U+202F between groups. A substring
    // is matched in the number written with the locale's separators, so German 7,77 finds the
    // stored 7.7700.
    const Case cases[] = {
        {kEnglishUs, ReplaceMode::EntireField, "", "1,234.5", "1234.5000"},
        {kEnglishUs, ReplaceMode::EntireField, "", "-0.7734", "-0.7734"},
        {kGerman, ReplaceMode::EntireField, "", "12,5", "12.5000"},
        {kGerman, ReplaceMode::EntireField, "", "1.234,5678", "1234.5678"},
        {kGerman, ReplaceMode::EntireField, "", " -31,1035 ", "-31.1035"},
        {kFrench, ReplaceMode::EntireField, "", "1 234,5", "1234.5000"},
        {kFrench, ReplaceMode::EntireField, "", QString("9\u202F999\u202F999,9999"), "9999999.9999"},
        {kGerman, ReplaceMode::Substring, "7,77", "8,88", "8.8800"},
        {kEnglishUs, ReplaceMode::Substring, "7.77", "8.88", "8.8800"},
        {kFrench, ReplaceMode::Substring, "7,77", "8,88", "8.8800"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.locale.name() + " " + c.typed).toStdString());
        // Declared before the session so the locale stays in place until the session is gone.
        const LocaleScope locale(c.locale);
        ReplaceSession s({{{Descr, "a"}, {Weight, "7.7700"}}});
        ReplaceRequest request = wholeField(s.entryOf(Weight), c.typed);
        request.mode = c.mode;
        request.substringOrStart = c.substring;
        s.engine->replace(request);
        EXPECT_EQ(s.values(Weight), QStringList{c.stored});
        EXPECT_EQ(s.prompt.texts(), QStringList({kWarning, replacedMessage(1, 0)}));
    }
}

// A value the system's separators do not read fails on every record, and the user hears
// why beside "No records were replaced!".
TEST(ReplaceRun, ANumberThatDoesNotReadSaysWhy)
{
    constexpr int Weight = 16;
    // Each text breaks the locale's rules: a dot where German reads a comma, a comma that is no
    // valid group for English, two decimal points, letters, or groups of one digit.
    const std::pair<QLocale, QString> cases[] = {
        {kGerman, "12.50"}, {kEnglishUs, "12,50"}, {kFrench, "12.5.0"}, {kGerman, "12abc"}, {kEnglishUs, "1,2,3"},
    };
    for (const auto &[localeOfCase, typed] : cases) {
        SCOPED_TRACE((localeOfCase.name() + " " + typed).toStdString());
        const LocaleScope locale(localeOfCase);
        // The second, empty record shows the failure hits every record and an empty field stays
        // empty.
        ReplaceSession s({{{Descr, "a"}, {Weight, "7.7700"}}, {{Descr, "b"}}});
        s.engine->replace(wholeField(s.entryOf(Weight), typed));
        EXPECT_EQ(s.values(Weight), QStringList({"7.7700", ""}));
        // ASSERT so shown[1] is never read when fewer than two messages came.
        ASSERT_EQ(s.prompt.shown.size(), 2u);
        EXPECT_EQ(s.prompt.shown[1].text, kNothingReplaced);
        EXPECT_EQ(s.prompt.shown[1].detail, QString("\"%1\" is not a number.").arg(typed));
    }
}

// The outcome is told once the run has ended, so the window answers again when it shows.
TEST(ReplaceRun, ARunThatReplacedLeavesOneLogEntry)
{
    ReplaceSession s(numberedRecords(3));
    // Set beforehand so the run can be seen clearing it.
    s.state.marksFollowFilter = true;
    qsizetype messagesWhenTheRunEnded = -1;
    // Counts the messages at the moment running turns false; the warning alone there means the
    // outcome is shown after the run ended.
    s.engine->runningChanged = [&](bool running) {
        if (!running)
            messagesWhenTheRunEnded = qsizetype(s.prompt.shown.size());
    };
    s.engine->replace(wholeField(s.entryOf(Country), "Peru"));
    EXPECT_EQ(messagesWhenTheRunEnded, 1) << "only the warning came before the end";
    EXPECT_EQ(s.prompt.shown.size(), 2u);
    EXPECT_EQ(s.loggedDescriptions(), QStringList{"Coins: 3 Records Replaced."});
    EXPECT_FALSE(s.state.marksFollowFilter) << "later saves leave the marks alone";
    EXPECT_EQ(s.engine->passed(), 3);
}

// Every record's key moves further along the sort order; none is met twice.
TEST(ReplaceRun, ChangingTheSortFieldDoesNotBringARecordRoundAgain)
{
    // Substring a matches A, so each key gains an A; a record met a second time would become AAA1
    // and push replaced() past 3.
    ReplaceSession s({{{Descr, "A1"}}, {{Descr, "A2"}}, {{Descr, "A3"}}});
    ReplaceRequest request = wholeField(s.entryOf(Descr), "AA");
    request.mode = ReplaceMode::Substring;
    request.substringOrStart = "a";
    s.engine->replace(request);
    EXPECT_EQ(s.values(Descr), QStringList({"AA1", "AA2", "AA3"}));
    EXPECT_EQ(s.engine->replaced(), 3);

    // Renumbering the sort field itself must still give each record one number in walk order; a
    // record met twice would take a later number.
    ReplaceSession numbered({{{Descr, "b"}}, {{Descr, "c"}}, {{Descr, "d"}}});
    request = wholeField(numbered.entryOf(Descr), {});
    request.mode = ReplaceMode::AutoIncrement;
    request.substringOrStart = "7";
    numbered.engine->replace(request);
    EXPECT_EQ(numbered.values(Descr), QStringList({"7", "8", "9"}));
}

// "Current Record" starts where the main window put the list's handle: on the shown
// record, a new one just stored included; at the first record when the shown one is gone.
TEST(ReplaceRun, CurrentRecordStartsAtTheShownRecord)
{
    // Moves the list's handle to the record with this description; the loop has no end check, so
    // that description must exist.
    const auto showRecord = [](store::Table &list, const QString &description) {
        for (list.first(); list.text(fieldColumn(Descr)) != description; list.next()) {
        }
    };
    struct Case {
        const char *what;
        std::function<void(ReplaceSession &)> show;
        QStringList values;
    };
    // Handle on r02 changes r02 and r03. A new r025 sorts between r02 and r03, so the list reads
    // r01, r02, r025, r03 and the last two change. With r02 removed through a second table, the
    // run starts at the first record and both r01 and r03 change.
    const Case cases[] = {
        {"a record", [&](ReplaceSession &s) { showRecord(s.manager.recordTable(), "r02"); }, {"", "x", "x"}},
        {"a new record just stored",
         [](ReplaceSession &s) {
             store::Table &list = s.manager.recordTable();
             list.append();
             list.setText(fieldColumn(Descr), "r025");
             list.post();
         },
         {"", "", "x", "x"}},
        {"a record deleted meanwhile",
         [&](ReplaceSession &s) {
             showRecord(s.manager.recordTable(), "r02");
             store::Table other;
             s.collection.open(other, "data.dbf");
             showRecord(other, "r02");
             other.remove();
         },
         {"x", "x"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReplaceSession s(numberedRecords(3));
        // Moves the handle inside beforeReplace, just before the run begins; tell is not called
        // here.
        s.engine->hooks.beforeReplace = [&](const std::function<void(FilterState)> &) {
            c.show(s);
            return true;
        };
        ReplaceRequest request = wholeField(s.entryOf(Country), "x");
        // false makes the run begin at the list's current record.
        request.fromFirstRecord = false;
        s.engine->replace(request);
        EXPECT_EQ(s.values(Country), c.values);
    }
}

// Under a filter with letter tabs, the main window lifts the letter range and keeps the
// filter's: every marked record changes, whatever its letter.
TEST(ReplaceRun, UnderAFilterEveryRecordOfTheScopeChangesWhateverItsLetter)
{
    // Apple and Cherry are marked, Berry is not.
    ReplaceSession s({{{Descr, "Apple"}, {MarkField, "2"}},
                      {{Descr, "Berry"}, {MarkField, "0"}},
                      {{Descr, "Cherry"}, {MarkField, "2"}}},
                     FilterState::Normal);
    // Letter tabs on and the range narrowed to C would leave only Cherry in view; the eighth
    // context member lifts that range, so Apple changes as well while unmarked Berry does not.
    s.manager.hooks.letterTabsOn = [] { return true; };
    ASSERT_TRUE(s.manager.view().setFilterState(FilterState::Normal));
    ASSERT_TRUE(s.manager.view().viewRange(QChar('C')));
    ReplaceContext context{s.manager.recordTable(), s.manager.changes(), s.state, s.prompt, s.log, "Coins", {},
                           [&] { s.manager.view().viewRange(std::nullopt); }, {}};
    ReplaceEngine engine(context, fieldChoices(s.manager.recordTable().fields(), {}, false));
    // Borrows the session's hook so this engine is also told the Normal scope.
    engine.hooks.beforeReplace = s.engine->hooks.beforeReplace;
    engine.replace(wholeField(s.entryOf(Country), "x"));
    EXPECT_EQ(s.values(Country), QStringList({"x", "", "x"}));
    EXPECT_EQ(s.values(MarkField), QStringList({"2", "0", "2"}));
}

// A stop says nothing, keeps what was changed, and still leaves its log entry.
TEST(ReplaceRun, AStoppedRunKeepsItsChangesAndLogsThem)
{
    ReplaceSession s(numberedRecords(4));
    int turns = 0;
    // Stopping on the engine's second call leaves exactly one changed record.
    s.onEvents = [&] {
        // The first turn takes longer than the pacing interval, so the next record
        // hands the window system its next turn, in which the user presses Stop.
        if (++turns == 1)
            QThread::msleep(40);
        else
            s.engine->requestStop();
    };
    s.engine->replace(wholeField(s.entryOf(Country), "Peru"));
    // Only r01 changed; no outcome message follows the warning, yet log.dat holds that one change
    // and running() is false afterwards.
    EXPECT_EQ(s.values(Country), QStringList({"Peru", "", "", ""}));
    EXPECT_EQ(s.prompt.texts(), QStringList{kWarning});
    EXPECT_EQ(s.loggedDescriptions(), QStringList{"Coins: 1 Records Replaced."});
    EXPECT_FALSE(s.engine->running());
}

TEST(ReplaceRun, NothingHappensUnlessTheUserAndTheMainWindowAgree)
{
    ReplaceSession refused(numberedRecords(2));
    // Answering No to the warning ends the run before afterReplace; the warning carries help
    // context 130.
    refused.prompt.answer(Button::No);
    refused.engine->replace(wholeField(refused.entryOf(Country), "x"));
    EXPECT_EQ(refused.afterReplaceCalls, 0);
    EXPECT_EQ(refused.prompt.shown.at(0).helpContext, 130);

    ReplaceSession held(numberedRecords(2));
    // A false from beforeReplace also ends the run with no afterReplace.
    held.engine->hooks.beforeReplace = [](const std::function<void(FilterState)> &) { return false; };
    held.engine->replace(wholeField(held.entryOf(Country), "x"));
    EXPECT_EQ(held.afterReplaceCalls, 0) << "the main window kept the shown record as it was";

    // A close of the program arrives while the main window asks to leave the record.
    ReplaceSession stopped(numberedRecords(2));
    // A stop requested inside beforeReplace still gets afterReplace once, but no record changes.
    stopped.engine->hooks.beforeReplace = [&stopped](const std::function<void(FilterState)> &) {
        stopped.engine->requestStop();
        return true;
    };
    stopped.engine->replace(wholeField(stopped.entryOf(Country), "x"));
    EXPECT_EQ(stopped.afterReplaceCalls, 1);
    // All three leave every record empty and show only the warning.
    for (ReplaceSession *s : {&refused, &held, &stopped}) {
        EXPECT_EQ(s->values(Country), QStringList({"", ""}));
        EXPECT_EQ(s->prompt.texts(), QStringList{kWarning});
    }
}

TEST(ReplaceRun, ASecondViewThatCannotOpenChangesNothing)
{
    ReplaceSession s(numberedRecords(2));
    // The ninth context member opens the run's second view of the table; throwing DatabaseError
    // there must end the run with an error carrying the exception's text, still call afterReplace,
    // change nothing and log nothing.
    ReplaceContext context{s.manager.recordTable(), s.manager.changes(), s.state, s.prompt, s.log, "Coins", {}, {},
                           [](store::Table &, const store::Table &) {
                               throw store::DatabaseError("The table data.dbf is in use by another user.",
                                                          store::DatabaseErrorKind::InUse);
                           }};
    ReplaceEngine engine(context, fieldChoices(s.manager.recordTable().fields(), {}, false));
    int afterCalls = 0;
    engine.hooks.afterReplace = [&] { ++afterCalls; };
    engine.replace(wholeField(s.entryOf(Country), "x"));
    ASSERT_EQ(s.prompt.texts(), QStringList({kWarning, kCouldNotOpenForReplace}));
    EXPECT_EQ(s.prompt.shown[1].kind, MessageKind::Error);
    EXPECT_EQ(s.prompt.shown[1].detail, "The table data.dbf is in use by another user.");
    EXPECT_EQ(afterCalls, 1);
    EXPECT_EQ(s.values(Country), QStringList({"", ""}));
    EXPECT_TRUE(s.loggedDescriptions().isEmpty());
}

// Another user shows a record: it fails, the others change.
TEST(ReplaceRun, ARecordAnotherUserHoldsFailsAndTheRunGoesOn)
{
    ReplaceSession s(numberedRecords(3));
    // The peer holds record 2 of data.dbf; waiting for ready makes sure the hold is in place
    // before the run starts.
    test::PeerProcess peer(QStringLiteral(TABLE_PEER), {"hold-record", s.collection.databaseFolder(), "2", "data.dbf"});
    ASSERT_EQ(peer.readLine(), "ready");
    s.engine->replace(wholeField(s.entryOf(Country), "Peru"));
    EXPECT_EQ(s.values(Country), QStringList({"Peru", "", "Peru"}));
    // The held record counts as failed, the other two as replaced.
    EXPECT_EQ(s.prompt.texts(), QStringList({kWarning, replacedMessage(2, 1)}));
}

// Two users replace different fields of the same records at the same time: neither
// run undoes the other's changes.
TEST(ReplaceRun, TwoRunsAtOnceKeepBothChanges)
{
    constexpr int kRecords = 300;
    // Three hundred records keep both runs going long enough to overlap; go starts the peer's run
    // on Category just before this one starts on Country.
    ReplaceSession s(numberedRecords(kRecords));
    test::PeerProcess peer(QStringLiteral(SEARCH_PEER), {"replace", s.collection.programFolder(),
                                                         s.collection.databaseFolder(), QString::number(Category), "theirs"});
    ASSERT_EQ(peer.readLine(), "ready");
    peer.send("go");
    s.engine->replace(wholeField(s.entryOf(Country), "ours"));
    EXPECT_EQ(peer.readLine(30000), QString("replaced %1 failed 0").arg(kRecords));
    EXPECT_EQ(s.values(Country), QStringList(kRecords, "ours"));
    EXPECT_EQ(s.values(Category), QStringList(kRecords, "theirs"));
    // Neither run touched the marks.
    EXPECT_EQ(s.values(MarkField), QStringList(kRecords, "0"));
}

} // namespace
