#include "search/widgets/search_windows.h"

#include "core/log_categories.h"
#include "database/database_manager.h"
#include "editors/date_edit_text.h"
#include "mainwin/search_hooks.h"
#include "mainwin/store_reads.h"
#include "search/widgets/find_dialog.h"
#include "search/widgets/replace_dialog.h"
#include "search/find_window_placement.h"

#include <QLocale>
#include <QScreen>
#include <QWidget>

namespace numora::search {

namespace {

// A typed date reads as the date fields read it under the system's short format.
QDate readSystemDate(const QString &text)
{
    return editors::readTypedDate(text, QLocale().dateFormat(QLocale::ShortFormat));
}

} // namespace

SearchWindows::SearchWindows(SearchEnvironment environment) : environment_(std::move(environment)) {}

// The windows hold this object's settings and the main window's tables: they go first.
SearchWindows::~SearchWindows()
{
    delete find_;
    delete replace_;
}

TFindDlg *SearchWindows::findWindow() const { return find_; }

TReplaceDlg *SearchWindows::replaceWindow() const { return replace_; }

void SearchWindows::openFind()
{
    if (find_) {
        find_->raise();
        find_->activateWindow();
        return;
    }
    database::DatabaseManager &database = environment_.database;
    FindContext context{database.recordTable(), database.changes(), environment_.state, environment_.prompt,
                                &readSystemDate, {}, {}};
    find_ = new TFindDlg(context, fieldChoices(database.recordTable().fields(), environment_.fieldNames(), true),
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

void SearchWindows::closeWindows()
{
    freeFindWindow();
    freeReplaceWindow();
}

void SearchWindows::installFindHooks(FindEngine &engine)
{
    const mainwin::TellLetter tellLetter = [&engine](QChar letter) { engine.setCurrentLetter(letter); };
    FindHooks &hooks = engine.hooks;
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

void SearchWindows::openReplace()
{
    if (!replace_)
        makeReplaceWindow();
    placeBesideMainWindow(*replace_);
    replace_->show();
    replace_->raise();
    replace_->activateWindow();
}

void SearchWindows::makeReplaceWindow()
{
    database::DatabaseManager &database = environment_.database;
    QString databaseName = database.location.tableFileName;
    if (!mainwin::readStore(environment_.prompt, [&] { databaseName = database.masterTable().databaseName(); }))
        qCInfo(lcDatabase) << "the Replace log names the record table's file";
    ReplaceContext context{database.recordTable(),
                                   database.changes(),
                                   environment_.state,
                                   environment_.prompt,
                                   environment_.log(),
                                   databaseName,
                                   {},
                                   // The run walks the whole filter scope, not one letter's page.
                                   [&database] { database.view().viewRange(std::nullopt); },
                                   {}};
    replace_ = new TReplaceDlg(context, fieldChoices(database.recordTable().fields(), environment_.fieldNames(), false),
                               environment_.guard, &environment_.mainWindow);
    ReplaceHooks &hooks = replace_->engine().hooks;
    hooks.beforeReplace = [this](const std::function<void(database::FilterState)> &tellFilterState) {
        freeFindWindow();
        return environment_.hooks().beforeReplace(tellFilterState);
    };
    hooks.afterReplace = [this] { environment_.hooks().afterReplace(); };
}

// The Find window remembers its choices as it closes.
void SearchWindows::freeFindWindow()
{
    if (find_)
        find_->close();
}

// Called from the Find window's walk and between databases, never from the Replace
// window's own run.
void SearchWindows::freeReplaceWindow() { delete replace_; }

void SearchWindows::placeBesideMainWindow(QWidget &window) const
{
    window.adjustSize();
    const QWidget &main = environment_.mainWindow;
    const QScreen *screen = main.screen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    window.move(search::placeBesideMainWindow(main.frameGeometry(), window.frameGeometry().size(), screenSize));
}

} // namespace numora::search
