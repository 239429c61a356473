// Measures Find and Replace on a generated collection whose every record has notes, a
// word standing in 1% of them: the non-stop search with and without the notes, a step
// search through every field without a hit, and Replace over all records, over the
// primary sort field and under the normal filter. Each figure is printed beside the
// store's bare pass that writes every record's mark in the same run, the least a pass
// over all records costs.
//
// Usage: search_bench [--records N] [--dir D]

#include "bench_support.h"
#include "core/progress.h"
#include "database/activity_log.h"
#include "database/database_manager.h"
#include "database/record_schema.h"
#include "search/find_engine.h"
#include "search/replace_engine.h"
#include "store/store_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using namespace numora;
using bench::millisecondsOf;
using bench::require;
using database::record_column::fieldColumn;

namespace {

// Builds a generated collection, writes notes into every record, opens it through a
// DatabaseManager sorted on the description column, and times one FindEngine and one ReplaceEngine
// through a fixed sequence of runs. Each figure is printed beside a single bare mark pass timed
// before the searches. The find runs use the SearchState and the FindSettings object handed to the
// engine: skipMemos is set on that object and setNonStop on the engine between runs. The replace
// runs follow each other on the same table, and the marks written by the last bare pass decide
// what the normal filter leaves for the final replace.
constexpr int Descr = fieldColumn(1), Custom3 = fieldColumn(21), Notes = fieldColumn(25);
constexpr int Mark = database::record_column::Mark;
// Searched for in every find run; writeNotes puts it in every hundredth record, and the hit-count
// check relies on that.
const QString kRareWord = QStringLiteral("quetzal");

// Says Yes to Replace's question and reports every other message on stderr.
class YesPrompt : public Prompt {
public:
    // Answers Yes whenever Yes is among the offered buttons, so Replace's confirmation never
    // stalls the timing; any other message is printed with its detail and answered Ok.
    Button ask(const QString &text, MessageKind, Buttons buttons, int, const QString &detail) override
    {
        if (buttons.testFlag(Button::Yes))
            return Button::Yes;
        std::fprintf(stderr, "message: %s %s\n", qPrintable(text), qPrintable(detail));
        return Button::Ok;
    }
};

void printFigure(const char *what, double ms, const char *target, double bareMs)
{
    // The label is left-aligned in 46 columns so the figures line up in a column.
    std::printf("%-46s %8.1f ms   (target %s; bare mark pass %.1f ms)\n", what, ms, target, bareMs);
}

// Notes on every record, the rare word in every hundredth.
void writeNotes(const QString &databaseFolder)
{
    store::Table table;
    table.open({.folder = databaseFolder, .fileName = "data.dbf"});
    // The bulk update lives to the end of the function, so the flush below runs while it is still
    // in scope.
    store::BulkUpdate bulk(table);
    int row = 0;
    for (table.first(); !table.eof(); table.next(), ++row) {
        table.edit();
        QString notes = QStringLiteral("Bought at the autumn fair.\nKept in a flip, obverse up.\nRow %1").arg(row);
        // Rows 0, 100, 200 and so on get the word: with 250 records that is rows 0, 100 and 200,
        // three records.
        if (row % 100 == 0)
            notes += QStringLiteral("\nA ") + kRareWord + QStringLiteral(" on the reverse.");
        table.setText(Notes, notes);
        table.post();
    }
    table.flush();
}

// The store's bare pass: every record's mark written, `marked` of every hundred "2".
double bareMarkPass(const QString &databaseFolder, int markedPerHundred)
{
    // Opens its own Table on the data file, so the time covers open, the pass and the flush.
    return millisecondsOf([&] {
        store::Table table;
        table.open({.folder = databaseFolder, .fileName = "data.dbf"});
        store::BulkUpdate bulk(table);
        int row = 0;
        for (table.first(); !table.eof(); table.next(), ++row) {
            table.edit();
            // With markedPerHundred 10, rows whose index mod 100 is 0 to 9 get "2", ten in each
            // hundred; with 0 every record gets "0".
            table.setText(Mark, row % 100 < markedPerHundred ? "2" : "0");
            table.post();
        }
        table.flush();
    });
}

// Runs every step in order and returns 0; the require checks compare hit and replace counts with
// what writeNotes and bareMarkPass set up.
int run(quint32 records, const QString &root)
{
    const settings::RunSettings settings = bench::generatedCollection(root, records);
    const QString databaseFolder = settings.folders.databaseFolder;
    writeNotes(databaseFolder);

    YesPrompt prompt;
    NoProgress progress;
    database::DatabaseManager manager(prompt, progress);
    manager.programFolder = settings.folders.programFolder;
    manager.location.folder = databaseFolder;
    require(manager.openDatabase(), "open database");
    require(manager.view().changeSort(database::SortDescriptor{Descr, false, 0, false}), "sort by description");

    search::SearchState state;
    search::FindSettings findSettings;
    const auto findChoices = search::fieldChoices(manager.recordTable().fields(), {}, true);
    search::FindEngine find({manager.recordTable(), manager.changes(), state, prompt, {}, [] {}, {}}, findChoices,
                            findSettings);

    // Measured once, with every mark "0", and reused as the yardstick on every printed line.
    const double bare = bareMarkPass(databaseFolder, 0);
    std::printf("store bare mark pass over %u records: %.1f ms\n", records, bare);

    find.setNonStop(true);
    const double nonStopMemos = millisecondsOf([&] { find.find(kRareWord); });
    // Rounds up: 250 records hold the word in rows 0, 100 and 200, and (250 + 99) / 100 is 3.
    require(find.foundCount() == int((records + 99) / 100), "non-stop hits");
    printFigure("non-stop search, notes searched", nonStopMemos, "< 1000 ms, 5 s at 1,000,000", bare);
    findSettings.skipMemos = true;
    // Writes "2" on rows 0, 100, 200 and so on, the same rows that carry the rare word, and "0"
    // everywhere else; the time it returns is not used.
    require(bareMarkPass(databaseFolder, 1) >= 0, "marks as before");
    const double nonStopPlain = millisecondsOf([&] { find.find(kRareWord); });
    printFigure("non-stop search, no multiline fields", nonStopPlain, "< 400 ms, 5 s at 1,000,000", bare);

    findSettings.skipMemos = false;
    find.setNonStop(false);
    // Notes are searched again and nothing matches, so the whole table is gone through before the
    // search ends.
    const double step = millisecondsOf([&] { find.find(QStringLiteral("no such text anywhere")); });
    printFigure("step search without a hit, all fields", step, "< 1000 ms", bare);

    database::ActivityLog log(databaseFolder, prompt);
    search::ReplaceEngine replace({manager.recordTable(), manager.changes(), state, prompt, log, "bench", [] {},
                                   [&] { manager.view().viewRange(std::nullopt); }, {}},
                                  search::fieldChoices(manager.recordTable().fields(), {}, false));
    // Finds a column's index in the replace engine's choice list by a linear scan, or -1 when the
    // column is not offered.
    const auto entryOf = [&](int column) {
        const auto &choices = replace.choices();
        for (size_t i = 0; i < choices.size(); ++i)
            if (choices[i].column == column)
                return int(i);
        return -1;
    };
    search::ReplaceRequest request;
    request.fromFirstRecord = true;
    request.fieldEntry = entryOf(Custom3);
    request.replaceWith = QStringLiteral("replaced");
    // Replaces Custom3 from the first record on; the check that follows expects every record to be
    // changed.
    const double replaceText = millisecondsOf([&] { replace.replace(request); });
    require(replace.replaced() == int(records), "replace every record");
    printFigure("replace an unindexed text field", replaceText, "< 1000 ms", bare);

    request.fieldEntry = entryOf(Descr);
    // Keeps fromFirstRecord and switches to auto-increment starting at "1" on the description
    // column, the column the view is sorted on.
    request.mode = search::ReplaceMode::AutoIncrement;
    request.substringOrStart = QStringLiteral("1");
    const double replaceKey = millisecondsOf([&] { replace.replace(request); });
    require(replace.replaced() == int(records), "number every record");
    printFigure("auto-increment the primary sort field", replaceKey, "< 2000 ms", bare);

    // Marks ten rows in each hundred "2" before the normal filter is turned on; the final check
    // expects records / 10 replacements.
    require(bareMarkPass(databaseFolder, 10) >= 0, "mark 10%");
    require(manager.view().setFilterState(database::FilterState::Normal), "normal filter");
    // The hook passes Normal to the callback it receives and returns true, which lets the replace
    // proceed.
    replace.hooks.beforeReplace = [](const std::function<void(database::FilterState)> &tell) {
        tell(database::FilterState::Normal);
        return true;
    };
    request.fieldEntry = entryOf(Custom3);
    request.mode = search::ReplaceMode::EntireField;
    request.replaceWith = QStringLiteral("filtered");
    const double replaceFiltered = millisecondsOf([&] { replace.replace(request); });
    require(replace.replaced() == int(records / 10), "replace the marked records");
    printFigure("replace under the normal filter, 10% marked", replaceFiltered, "< 300 ms", bare);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        // runBench gets the arguments and run; any std::exception thrown by setup or a step is
        // printed and becomes exit code 1.
        return bench::runBench(QCoreApplication::arguments(), run);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "search_bench: %s\n", error.what());
        return 1;
    }
}
