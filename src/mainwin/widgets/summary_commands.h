#pragma once
// Summary of the main window: the "Summary" window over the record table in the list's
// filter scope. The summary reads through a view of its own, so the shown record need
// not be saved first and the list stays where it is.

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

// What the command uses of the main window; all must outlive the call.
struct SummarySide {
    settings::RunSettings &settings;
    database::DatabaseManager &database;
    reports::PrintDestinations &destinations;
    Prompt &prompt;
    QWidget &window;
};

void openSummary(const SummarySide &side);

} // namespace numora::mainwin
