#pragma once
// "&HTML Report" of the main window: the HTML Report Wizard over the records of the list
// in its order and filter, the letter tab's range lifted while the pages are written, as
// printing does. "View in Browser" keeps its state from one wizard to the next for the
// rest of the run.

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
};

void openHtmlReport(const HtmlReportSide &side);

} // namespace numora::mainwin
