#include "mainwin/widgets/search_windows.h"

#include "database/database_manager.h"
#include "editors/date_edit_text.h"
#include "mainwin/search_hooks.h"
#include "mainwin/widgets/find_dialog.h"
#include "search/find_window_placement.h"

#include <QLocale>
#include <QScreen>
#include <QWidget>

namespace numora::mainwin {

namespace {

// A typed date reads as the date fields read it under the system's short format.
QDate readSystemDate(const QString &text)
{
    return editors::readTypedDate(text, QLocale().dateFormat(QLocale::ShortFormat));
}

} // namespace

SearchWindows::SearchWindows(SearchEnvironment environment) : environment_(std::move(environment)) {}

// The windows hold this object's settings and the main window's tables: they go first.
SearchWindows::~SearchWindows() { delete find_; }

TFindDlg *SearchWindows::findWindow() const { return find_; }

void SearchWindows::openFind()
{
    if (find_) {
        find_->raise();
        find_->activateWindow();
        return;
    }
    database::DatabaseManager &database = environment_.database;
    search::FindContext context{database.recordTable(), database.changes(), environment_.state, environment_.prompt,
                                &readSystemDate, {}, {}};
    find_ = new TFindDlg(context, search::fieldChoices(database.recordTable().fields(), environment_.fieldNames(), true),
                         findSettings_, environment_.guard, &environment_.mainWindow);
    installFindHooks(find_->engine());
    placeBesideMainWindow(*find_);
    find_->show();
}

void SearchWindows::sortOrderChanged()
{
    if (find_)
        find_->sortOrderChanged();
}

void SearchWindows::installFindHooks(search::FindEngine &engine)
{
    const TellLetter tellLetter = [&engine](QChar letter) { engine.setCurrentLetter(letter); };
    search::FindHooks &hooks = engine.hooks;
    hooks.beforeFind = [this, tellLetter](bool forward) {
        freeReplaceWindow();
        return environment_.hooks().beforeFind(forward, tellLetter);
    };
    hooks.rangeEnd = [this, tellLetter](bool forward) { return environment_.hooks().rangeEnd(forward, tellLetter); };
    hooks.found = [this](int counter, int column) { environment_.hooks().found(counter, column, findSettings_.lastText); };
    hooks.notFound = [this](bool nonStop) { environment_.hooks().notFound(nonStop); };
    hooks.beforeContinue = [this](bool nonStop) {
        freeReplaceWindow();
        return environment_.hooks().beforeContinue(nonStop);
    };
    hooks.beforeNonStop = [this] {
        freeReplaceWindow();
        return environment_.hooks().beforeNonStop();
    };
    hooks.afterNonStop = [this](bool foundRecords) { environment_.hooks().afterNonStop(foundRecords); };
}

void SearchWindows::freeReplaceWindow() {}

void SearchWindows::placeBesideMainWindow(QWidget &window) const
{
    window.adjustSize();
    const QWidget &main = environment_.mainWindow;
    const QScreen *screen = main.screen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    window.move(search::placeBesideMainWindow(main.frameGeometry(), window.frameGeometry().size(), screenSize));
}

} // namespace numora::mainwin
