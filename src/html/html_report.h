#pragma once
// Generating an HTML report ("&Go" of the HTML report wizard, THtmlRepDlg) without its
// window: the wizard stores its controls into the definition, fills a job and calls
// generateHtmlReport, which asks and tells through the prompt, shows its work through
// the progress interface and returns what it wrote. The wizard hides itself around the
// call and offers the main page to the browser when the result says it was generated.

#include "core/progress.h"
#include "core/prompt.h"
#include "html/html_definition.h"
#include "settings/date_formats.h"

#include <QLocale>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace numora::store {
class Table;
}

namespace numora::html {

inline constexpr char kMustBeSortedMessage[] =
    "When you want to Group records by a data field your database MUST BE SORTED by this field. Do you want to "
    "Continue?";
inline constexpr char kFolderNotCreatedMessage[] = "%1 directory could not be created!";
inline constexpr char kDatabaseErrorsMessage[] =
    "Warning! Database Errors were encountered (some records may be corrupted).\rNumber of Errors: %1";
inline constexpr char kGeneratingCaption[] = "Generating Report. Please, Wait...";
inline constexpr char kSameLevelLettersMessage[] =
    "2nd Level Pages and 3rd Level Pages must start their file names with different letters!";
inline constexpr char kMainPageNameTakenMessage[] =
    "The Main Page cannot be named %1: the report gives this name to one of its own pages!";
inline constexpr char kReportBrokenOffMessage[] = "The report could not be completed!";
inline constexpr char kMainPageSuggestion[] = "index.htm";

struct HtmlReportJob {
    // The current definition, as the wizard's controls left it.
    HtmlReportDefinition definition;
    // The record table, walked from its first record in its current order and filter.
    store::Table &table;
    // The field-name list: the name of field n at position n - 1.
    QStringList fieldNames;
    std::function<settings::DateFormat(int column)> dateFormatOf;
    QLocale locale = QLocale::system();
    // System colours of a definition are taken from this palette.
    QPalette palette;
    // The save dialog for the main page, preset to kMainPageSuggestion in the report
    // folder; nothing when cancelled.
    std::function<std::optional<QString>(const QString &reportFolder)> chooseMainPage;
    // Around the walk: the letter tab's range lifted, as printing does, and put back.
    std::function<void()> liftRange;
    std::function<void()> restoreRange;
    // Lets the window system in, about every 30 ms.
    std::function<void()> processEvents;
};

struct HtmlReportResult {
    bool generated = false; // the pages were written (possibly with database errors)
    QString mainPage;       // full path, for the browser
    int pages = 0;          // page files written
    int pictures = 0;       // picture files of records written
    int records = 0;
    int databaseErrors = 0;
};

[[nodiscard]] HtmlReportResult generateHtmlReport(const HtmlReportJob &job, Prompt &prompt, Progress &progress);

} // namespace numora::html
