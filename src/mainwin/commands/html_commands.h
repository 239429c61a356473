#pragma once
// "&HTML Report" of the main window: the HTML Report Wizard over the records of the list
// in its order and filter, the letter tab's range lifted while the pages are written, as
// printing does. The pages are written under a read pass that lets the window system
// run, so the shown record is saved and closed and the main window hidden until the
// wizard is done: nothing there may save, sort or reopen the table under the walk.
// "View in Browser" keeps its state from one wizard to the next for the rest of the run.

#include <functional>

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

namespace numora::mainwin {

class RecordSession;
class SearchHooks;

// What the command uses of the main window; all must outlive the call.
struct HtmlReportSide {
    settings::RunSettings &settings;
    database::DatabaseManager &database;
    RecordSession &session;
    SearchHooks &hooks;
    Prompt &prompt;
    QWidget &window;
    // Hides the main window (false) and shows it again (true) without a fresh start.
    std::function<void(bool shown)> showWindow;
};

void openHtmlReport(const HtmlReportSide &side);

} // namespace numora::mainwin
