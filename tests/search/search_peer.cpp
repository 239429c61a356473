// Another user running Replace on the same database, for tests of two runs at once.
//   replace PROGRAM DATA FIELD TEXT
//     opens the database, prints "ready", waits for "go" on stdin, sets field FIELD of
//     every record to TEXT and prints "replaced <n> failed <m>".

#include "core/progress.h"
#include "database/activity_log.h"
#include "database/database_manager.h"
#include "database/record_schema.h"
#include "search/replace_engine.h"
#include "support/scripted_prompt.h"

#include <QCoreApplication>

#include <algorithm>
#include <iostream>
#include <string>

using namespace numora;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6 || args[1] != "replace") {
        std::cerr << "usage: search_peer replace PROGRAM DATA FIELD TEXT\n";
        return 64;
    }
    test::ScriptedPrompt prompt;
    NoProgress progress;
    database::DatabaseManager manager(prompt, progress);
    manager.programFolder = args[2];
    manager.location.folder = args[3];
    if (!manager.openDatabase()) {
        std::cout << "refused" << std::endl;
        return 2;
    }
    database::ActivityLog log(args[3], prompt);
    search::SearchState state;
    search::ReplaceEngine engine({manager.recordTable(), manager.changes(), state, prompt, log, "peer", {}, {}, {}},
                                 search::fieldChoices(manager.recordTable().fields(), {}, false));
    const int column = database::record_column::fieldColumn(args[4].toInt());
    const auto &choices = engine.choices();
    const auto entry = std::find_if(choices.begin(), choices.end(),
                                    [&](const search::FieldChoice &choice) { return choice.column == column; });
    std::cout << "ready" << std::endl;
    std::string line;
    if (!std::getline(std::cin, line) || line != "go")
        return 0;
    search::ReplaceRequest request;
    request.fieldEntry = int(entry - choices.begin());
    request.replaceWith = args[5];
    request.fromFirstRecord = true;
    engine.replace(request);
    std::cout << "replaced " << engine.replaced() << " failed " << engine.failed() << std::endl;
    return 0;
}
