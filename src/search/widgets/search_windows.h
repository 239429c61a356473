#pragma once
// The main window's Find and Replace windows: at most one of each, opened beside the main
// window with the main window's side of their work (SearchHooks) installed. Starting a
// search frees the Replace window and starting a replace frees the Find window, so the
// two never work at once. What the Find window remembers between its openings lives here
// for the rest of the run.

#include "search/find_engine.h"

#include <QPointer>

#include <functional>

class QWidget;

namespace numora {
class Prompt;
}
namespace numora::database {
class ActivityLog;
class DatabaseManager;
} // namespace numora::database

namespace numora::mainwin {
class PassGuard;
class SearchHooks;
} // namespace numora::mainwin

namespace numora::search {

class TFindDlg;
class TReplaceDlg;

// What the windows work on; all of it outlives them.
struct SearchEnvironment {
    QWidget &mainWindow;
    database::DatabaseManager &database;
    SearchState &state;
    Prompt &prompt;
    mainwin::PassGuard &guard;
    // The session's hooks, made anew with each session.
    std::function<mainwin::SearchHooks &()> hooks;
    // The field-name list, field 1 first.
    std::function<QStringList()> fieldNames;
    // The activity log, which Replace writes to; it lives for the run.
    std::function<database::ActivityLog &()> log;
};

class SearchWindows {
public:
    explicit SearchWindows(SearchEnvironment environment);
    ~SearchWindows();
    SearchWindows(const SearchWindows &) = delete;
    SearchWindows &operator=(const SearchWindows &) = delete;

    // The Find command: opens the window, or brings the open one to the front.
    void openFind();
    // The Replace command: shows the window beside the main window, made on first use.
    void openReplace();
    void sortOrderChanged();
    // Another database opens: the windows' fields, last hit and database name are the
    // old one's, so both windows go and the next command makes them anew.
    void closeWindows();

    TFindDlg *findWindow() const;
    TReplaceDlg *replaceWindow() const;

private:
    void installFindHooks(FindEngine &engine);
    void makeReplaceWindow();
    void freeFindWindow();
    void freeReplaceWindow();
    void placeBesideMainWindow(QWidget &window) const;

    SearchEnvironment environment_;
    FindSettings findSettings_;
    QPointer<TFindDlg> find_;
    QPointer<TReplaceDlg> replace_;
};

} // namespace numora::search
