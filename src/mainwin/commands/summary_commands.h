#pragma once
// Summary of the main window: the "Summary" window over the record table in the list's
// filter scope. The shown record is saved first, as for every command that reads the
// tables, so the counts include what the user typed; the summary then reads through a
// view of its own and the list stays where it is.

class QWidget;

namespace numora {
class Prompt;
}

namespace numora::database {
class DatabaseManager;
}

namespace numora::settings {
struct RunSettings;
}

namespace numora::reports {
class PrintDestinations;
}

namespace numora::mainwin {

class RecordSession;

// What the command uses of the main window; all must outlive the call.
struct SummarySide {
    settings::RunSettings &settings;
    database::DatabaseManager &database;
    RecordSession &session;
    reports::PrintDestinations &destinations;
    Prompt &prompt;
    QWidget &window;
};

void openSummary(const SummarySide &side);

} // namespace numora::mainwin
