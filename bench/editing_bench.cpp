// Measures editing in the real main window, offscreen, on a generated collection sorted
// by description (one tag in force, letter tabs in use): leaving a record (the save check
// writes its 26 fields, stores and flushes it), Next (the save check, then the next
// record loaded into the form with its lock), Paste Record into a list row (one letter
// count moved, no recount) and New with a record template, and the template's values and
// today's date loaded into the new record alone. Prints the median and the slowest of each.
//
// Usage: editing_bench [--records N] [--dir D]

#include "bench_support.h"
#include "mainwin/widgets/main_window.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/template_selector.h"
#include "mainwin/record_templates.h"
#include "database/record_schema.h"
#include "core/progress.h"
#include "database/database_manager.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace numora;
using bench::millisecondsOf;
using bench::require;
using bench::ReportingPrompt;

namespace {

constexpr int kDescr = 2;
constexpr int kRounds = 200;

void printFigures(const char *what, std::vector<double> times, const char *target)
{
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %7.2f ms, slowest %7.2f ms   (target: median %s)\n", what,
                times[times.size() / 2], times.back(), target);
}

int run(quint32 records, const QString &root)
{
    settings::RunSettings settings = bench::generatedCollection(root, records);

    ReportingPrompt prompt;
    NoProgress progress;
    mainwin::TForm3 window(settings, prompt, progress);
    window.start();
    emit window.recordList()->sortRequested(database::SortDescriptor{kDescr, false, 0, false});
    mainwin::RecordSession &session = window.session();

    std::vector<double> saves;
    std::vector<double> nexts;
    for (int i = 0; i < kRounds; ++i) {
        saves.push_back(millisecondsOf([&] { require(session.saveCheck(), "the record was stored"); }));
        session.showRecord(session.position() - 1); // back in edit state, lock held
        nexts.push_back(millisecondsOf([&] { session.next(); }));
    }
    printFigures("save check (26 fields, 1 tag)", saves, "< 5 ms");
    printFigures("Next", nexts, "< 10 ms");

    // The first row of letter A into the copy buffer, then into the rows after it, which
    // stay under A.
    session.showRecord(0);
    emit window.recordList()->copyRowRequested(0);
    std::vector<double> pastes;
    for (int i = 0; i < kRounds; ++i)
        pastes.push_back(millisecondsOf([&] { emit window.recordList()->pasteRowRequested(1 + i % 10); }));
    database::DatabaseManager &database = window.database();
    database.gotoPosition(0);
    const QString copied = database.recordTable().text(database::record_column::fieldColumn(1));
    database.gotoPosition(1);
    require(database.recordTable().text(database::record_column::fieldColumn(1)) == copied, "the rows were pasted");
    printFigures("Paste Record into a row", pastes, "< 10 ms");

    using database::record_column::fieldColumn;
    const QList<int> today = {fieldColumn(20)};
    require(window.recordTemplates().save(
                QStringLiteral("Bench"),
                [](store::Table &row) {
                    row.setText(fieldColumn(1), QStringLiteral("Bench template"));
                    row.setText(fieldColumn(2), QStringLiteral("Mexico"));
                    return true;
                },
                today),
            "the template was saved");
    window.templateSelector()->choose(QStringLiteral("Bench"));
    // New: the save check of the shown record, then the template's values and today's date
    // loaded into the new record's form; the load alone is the template's part.
    std::vector<double> newRecords;
    std::vector<double> loads;
    for (int i = 0; i < kRounds; ++i) {
        session.showRecord(0); // stores the previous round's new record, untimed
        newRecords.push_back(millisecondsOf([&] { session.newRecord(); }));
        loads.push_back(millisecondsOf([&] { session.prefillNewRecord(); }));
    }
    printFigures("New with a record template", newRecords, "< 10 ms");
    printFigures("  of it, the template's load", loads, "< 5 ms");
    std::printf("ended at position %d; %d message(s)\n", session.position(), prompt.messages);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBench(QCoreApplication::arguments(), run);
}
