#pragma once
// Print and Print Record of the main window: the chooser "Print" (or "Print Record"),
// then the report or label dialog, whose "&Print" and "Pre&view" end here. A job prints
// the records of the list in its order and range, the letter tab's range lifted while it
// runs, or in one-record mode the one record a table stands on: the form table for the
// shown record, the list's table for a row. It goes through the status window to the
// printer or PDF file the dialog chose, or to the preview.

#include "reports/label_definition.h"
#include "reports/label_printer.h"
#include "reports/report_definition.h"
#include "reports/report_printer.h"

#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;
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

namespace numora::store {
class Table;
}

namespace numora::reports {
class PrintDestinations;
class PrintRun;
class SurfaceRun;
struct PrintTarget;
} // namespace numora::reports

namespace numora::mainwin {

class RecordSession;
class SearchHooks;

// What the commands use of the main window; all must outlive them.
struct PrintSide {
    settings::RunSettings &settings;
    database::DatabaseManager &database;
    RecordSession &session;
    SearchHooks &hooks;
    Prompt &prompt;
    QWidget &window;
};

// The definitions the dialogs edit, which live for the run.
struct CurrentDefinitions {
    reports::ReportDefinition &report;
    reports::LabelDefinition &label;
};

class PrintCommands {
public:
    // `destinations` is the run's and outlives the commands.
    PrintCommands(PrintSide side, CurrentDefinitions definitions,
                  reports::PrintDestinations &destinations);
    ~PrintCommands();

    // Print: the chooser, the dialog on every record of the list, then the list and the
    // record shown again.
    void printAll();
    // Print Record of the form: the shown record, once stored (an empty one is not).
    void printShown(bool formEmpty);
    // "P&rint Record" of the list row at `position` in the range.
    void printRow(int position);

private:
    // The chooser, then the dialog it chose; false when the chooser was cancelled.
    bool choose(const QString &caption, store::Table &table, bool oneRecord);
    void openReportDialog(store::Table &table, bool oneRecord);
    void openLabelDialog(store::Table &table, bool oneRecord);
    void printReport(const reports::ReportJob &job, const reports::PrintTarget &target,
                     store::Table &table);
    void previewReport(const reports::ReportJob &job, store::Table &table);
    void printLabels(const reports::LabelJob &job, const reports::PrintTarget &target,
                     store::Table &table);
    void previewLabels(const reports::LabelJob &job, store::Table &table);
    reports::ReportSources sources(store::Table &table, bool oneRecord);
    void runUnderStatus(reports::PrintRun &run);
    void runPreview(reports::SurfaceRun &run, reports::MeasureUnit unit,
                    std::function<void(QPainter &, QSizeF, double)> overlay);
    // Where windows opened from a dialog belong: the dialog in front.
    QWidget *frontWindow() const;

    PrintSide side_;
    CurrentDefinitions definitions_;
    reports::PrintDestinations &destinations_;
};

} // namespace numora::mainwin
