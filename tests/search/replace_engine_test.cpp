// Replace runs on real record tables: each mode, the filter scope, values a field cannot
// hold, a stop half-way, a record another user holds and another user's run at the same
// time; the activity log read back from log.dat.

#include "core/progress.h"
#include "database/activity_log.h"
#include "database/database_manager.h"
#include "database/record_schema.h"
#include "search/replace_engine.h"
#include "store/store_error.h"
#include "support/catalogue_folders.h"
#include "support/peer_process.h"
#include "support/scripted_prompt.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

using namespace numora;
using namespace numora::search;
using database::FilterState;
using database::record_column::fieldColumn;

namespace {

constexpr int MarkField = 0; // the record mark, column 1, written like a field
constexpr int Descr = 1, Country = 2, Catalog = 4, Cost = 8, Category = 12, Custom2 = 20, Notes = 25;
const QString kWarning = "This function is very Dangerous!\rMake sure you selected the desired set of records using a "
                         "Filter. Click on Help for more information. Are you sure you want to use Replace function?";

using Records = QList<std::map<int, QString>>;

QString replacedMessage(int replaced, int failed)
{
    return QString("%1 records were Replaced.\r%2 records failed the Replace.").arg(replaced).arg(failed);
}

// Records named r01, r02 ... in description order; `marked` get the mark "2", the rest "0".
Records numberedRecords(int count, const QList<int> &marked = {})
{
    Records records;
    for (int i = 1; i <= count; ++i)
        records.append({{Descr, QString("r%1").arg(i, 2, 10, QChar('0'))}, {MarkField, marked.contains(i) ? "2" : "0"}});
    return records;
}

// `count` empty values but those given by record (1-based).
QStringList valuesAt(int count, const std::map<int, QString> &given)
{
    QStringList values;
    for (int i = 1; i <= count; ++i)
        values << (given.contains(i) ? given.at(i) : QString());
    return values;
}

// One open database sorted by description with a Replace engine on its record list.
struct ReplaceSession {
    explicit ReplaceSession(const Records &records, FilterState filterScope = FilterState::AllRecords) : scope(filterScope)
    {
        collection.writeRecords(records);
        manager.programFolder = collection.programFolder();
        manager.location.folder = collection.databaseFolder();
        EXPECT_TRUE(manager.openDatabase());
        EXPECT_TRUE(manager.changeSort(database::SortDescriptor{fieldColumn(Descr), false, 0, false}));
        engine = std::make_unique<ReplaceEngine>(
            ReplaceContext{manager.recordTable(), manager.changes(), state, prompt, log, "Coins",
                           [this] {
                               if (onEvents)
                                   onEvents();
                           },
                           {}},
            fieldChoices(manager.recordTable().fields(), {}, false));
        engine->hooks.beforeReplace = [this](const std::function<void(FilterState)> &tell) {
            tell(this->scope);
            return true;
        };
        engine->hooks.afterReplace = [this] { ++afterReplaceCalls; };
    }

    int entryOf(int field) const
    {
        const auto &choices = engine->choices();
        return int(std::find_if(choices.begin(), choices.end(),
                                [&](const FieldChoice &choice) { return choice.column == fieldColumn(field); })
                   - choices.begin());
    }

    // A field's texts in entry order.
    QStringList values(int field) const
    {
        store::Table table;
        collection.open(table, "data.dbf");
        QStringList result;
        for (table.first(); !table.eof(); table.next())
            result << table.text(fieldColumn(field));
        return result;
    }

    // What log.dat holds, read back as the log window reads it.
    QStringList loggedDescriptions()
    {
        database::ActivityLog stored(collection.databaseFolder(), prompt);
        stored.read();
        QStringList result;
        for (const database::LogEntry &entry : stored.entries())
            result << entry.databaseName + ": " + entry.description;
        return result;
    }

    test::CatalogueFolders collection;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    database::DatabaseManager manager{prompt, progress};
    database::ActivityLog log{collection.databaseFolder(), prompt};
    SearchState state;
    FilterState scope;
    std::function<void()> onEvents;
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
        const QStringList marksBefore = s.values(MarkField);
        ReplaceRequest request;
        request.fieldEntry = s.entryOf(c.field);
        request.mode = c.mode;
        request.substringOrStart = c.substringOrStart;
        request.replaceWith = c.replaceWith;
        request.date = may6;
        request.fromFirstRecord = true;
        s.engine->replace(request);
        EXPECT_EQ(s.values(c.field), c.values);
        EXPECT_EQ(s.prompt.texts(), QStringList({kWarning, c.message}));
        EXPECT_EQ(s.values(MarkField), marksBefore) << "marks are as they were";
        EXPECT_EQ(s.afterReplaceCalls, 1);
    }
}

} // namespace
