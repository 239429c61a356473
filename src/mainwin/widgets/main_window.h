#pragma once
// The catalogue's main window (the engine's TForm1) and its product form TForm3. It owns
// the database manager, the colour scheme and the areas (speed bar, record list pane,
// letter tab bar, record form pane, splitter grip), places the areas with layoutPanes(),
// builds every menu and speed button from the command tables and sees every key before
// the focused control does.
//
// Construction builds the window; start() loads what the window shows from the settings
// folder, opens the database and shows the window. The engine's form pages hold no fields;
// TForm3 installs the coin layout's form, and a RecordSession moves records between it
// and the tables. Which commands can act is the core rule commandStates().
//
// The class is defined over files by job: main_window.cpp (start, end and close),
// _layout (the areas and their places), _commands (actions, routing, enabling),
// _records (the record list, form and session tied together), _order (sort and filter),
// _database (caption and access), _input (popups and keys), _templates (copy buffer and
// record templates).

#include "lifecycle/close_request.h"
#include "lifecycle/end_sequence.h"
#include "lifecycle/window_placement.h"
#include "mainwin/main_commands.h"
#include "mainwin/commands/collection_commands.h"
#include "mainwin/commands/exchange_commands.h"
#include "mainwin/commands/print_commands.h"
#include "mainwin/command_states.h"
#include "mainwin/record_session.h"
#include "mainwin/pass_guard.h"
#include "mainwin/search_hooks.h"
#include "platform/progress_hiding_prompt.h"
#include "settings/colour_scheme.h"
#include "settings/startup_settings.h"
#include "database/database_location.h"
#include "database/sort_keys.h"
#include "search/filter_templates.h"
#include "search/search_state.h"
#include "web/browser_hand_off.h"

#include "platform/busy_cursor.h"
#include "platform/shell.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QTabWidget;

namespace numora {
class Prompt;
class Progress;
} // namespace numora
namespace numora::platform {
class ProgressWindow;
}
namespace numora::settings {
class LabelTemplateList;
}

namespace numora::reports {
class PrintDestinations;
}
namespace numora::database {
class ActivityLog;
class DatabaseManager;
} // namespace numora::database

namespace numora::maintenance {
struct MaintenanceOutcome;
}
namespace numora::search {
class SearchWindows;
}

namespace numora::mainwin {

class ListRecordBrowser;
class RecordFormPages;
class RecordListPane;
class RecordSpeedBar;
class FormCopying;
class MaintenanceReminder;
class RecordTemplates;
class TemplateSelector;
enum class RecordButton;
class SpeedBar;

// The product name, the database name, its folder (so a copied home folder cannot edit
// the original's collection unseen) and, in the read-only state, a mark of it.
QString databaseCaption(const QString &databaseName, const QString &folder, bool readOnly);

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // All three must outlive the window; the display options are read from `settings`,
    // messages and long passes go through `prompt` and `progress`.
    TForm1(settings::RunSettings &settings, Prompt &prompt, Progress &progress,
           QWidget *parent = nullptr);
    ~TForm1() override;

    // Loads the colour scheme and the list header from the settings folder, opens the
    // database, applies the stored placement and shows the window. When the database
    // cannot be opened the window asks to be closed as soon as the event loop runs, and
    // false is returned.
    bool start();
    // What the end sequence asks of this window as it is destroyed.
    lifecycle::MainWindowTeardown teardown();

    // What a close request runs besides hiding the window; see closeMainWindow(). Unset,
    // the reminder check shows the Reminder window when due (with a reminder given) and
    // openMaintenance does nothing.
    lifecycle::MainWindowCloseHooks closeHooks;
    // The run's maintenance reminder, which holds the remind.dat dates the Database
    // Maintenance window records its work in; it must outlive the window. Without one no
    // close reminds.
    void setMaintenanceReminder(MaintenanceReminder *reminder) { maintenanceReminder_ = reminder; }
    MaintenanceReminder *maintenanceReminder() const { return maintenanceReminder_; }
    // "Exit": closes the owner window. Without it the window closes itself.
    std::function<void()> exitRequested;
    // Whether a tray icon can bring the window back; without one a close never hides the
    // window to the tray, where nothing could restore it.
    std::function<bool()> trayIconShown;
    // The Options window may have changed the tray option: the owner window shows or
    // hides its tray icon after this.
    std::function<void()> trayOptionChanged;
    // Where Home Page, Online FAQ, the sponsor button and Email Support hand their
    // addresses; tests record them instead.
    web::UrlOpener urlOpener = web::desktopUrlOpener();
    // The program Help > Manual hands the manual to; tests put a script in its place.
    QString manualOpener = QString::fromLatin1(platform::kDesktopOpener);

    // Every close request runs this: the window hides, then either stays in the tray or
    // has the owner window closed. A request with CloseCause::ProgramEnd always closes it.
    lifecycle::MainWindowCloseResult requestClose(
        lifecycle::CloseCause cause = lifecycle::CloseCause::User);
    // A close request while a long pass runs (a search, Replace, the filter pass) stops the
    // pass where it can stop and runs `close` after it; true then, and the caller does not
    // close now.
    [[nodiscard]] bool deferCloseDuringPass(std::function<void()> close)
    {
        return passGuard_.deferClose(std::move(close));
    }
    search::SearchWindows &searchWindows() { return *searchWindows_; }
    // File > Import Collection...; null before the database is open.
    CollectionCommands *collectionCommands() { return collectionCommands_.get(); }
    // log.dat of the settings folder, read when first needed and kept for the run.
    database::ActivityLog &activityLog();
    // Asks for the password before a destructive operation; true when it may go on.
    bool securityCheck();
    // The "User Accounts" window, opened from the Options window's Users page.
    void openUserAccounts();
    // The "Database Maintenance" window; from the reminder it marks what the reminder
    // asks for. Afterwards the window shows the database as maintenance left it.
    void openMaintenance(bool fromReminder);

    QAction *action(Command command) const;
    SpeedBar *speedBar() const { return speedBar_; }
    RecordListPane *recordList() const { return recordList_; }
    QWidget *listPane() const;
    QWidget *letterTabBar() const;
    RecordSpeedBar *recordSpeedBar() const { return recordSpeedBar_; }
    TemplateSelector *templateSelector() const { return templateSelector_; }
    RecordTemplates &recordTemplates() { return *recordTemplates_; }
    database::DatabaseManager &database() { return *database_; }
    // The prompt every part of the window asks through: its messages come above any
    // Progress window.
    Prompt &prompt() { return prompt_; }
    RecordSession &session() { return *session_; }
    // What the find, replace and report windows call around their work.
    SearchHooks &searchHooks() { return *searchHooks_; }
    // The filter of the open database and its templates (filters.tml, read by start()).
    search::SearchState &searchState() { return searchState_; }
    search::FilterTemplateList &filterTemplates() { return filterTemplates_; }
    // The run's report and label definitions, which Print and Print Record shape and
    // print; until they are given, both do nothing.
    void setCurrentDefinitions(CurrentDefinitions definitions);

    // The separators typed filter numbers and dates read with (search::systemFilterFormat);
    // set before start(). The program passes the system's, tests keep the fixed default.
    void setFilterSeparators(const search::FilterTextFormat &separators);
    // The next show only clears the tag instead of showing the first record again.
    void setHideTag() { hideTag_ = true; }
    const settings::ColourScheme &colours() const { return colours_; }
    // The run's scheme for the windows that edit it (the Options window's Colors page);
    // whoever keeps a change calls applyColours().
    settings::ColourScheme &colourScheme() { return colours_; }
    QWidget *recordFormPane() const { return recordFormPane_; }
    QWidget *grip() const { return grip_; }
    QTabWidget *formPages() const { return formPages_; }
    QWidget *clientArea() const { return client_; }

    void setDatabaseCaption(const QString &databaseName, bool readOnly);
    void setRecordStatus(RecordStatus status);

    // Shows or hides the menu bar and the speed bar as `mode` says, keeping the height of
    // the panes.
    void setMenusAndSpeedBars(settings::MenusAndSpeedBars mode);
    void applyDisplayOptions();
    // Repaints every area in the scheme's colours. It reads no table and reloads no list,
    // so the colour windows can call it after each change.
    void applyColours();
    void applyFonts();
    void layOutPanes();

    // The popups as they open now; the caller runs them.
    std::unique_ptr<QMenu> createBackgroundMenu();
    std::unique_ptr<QMenu> createRecordFormMenu();
    // The template selector's right-click menu.
    std::unique_ptr<QMenu> createTemplateMenu();

    // wnd.dat of the settings folder, read at construction and written at the end.
    void applyStoredPlacement();
    lifecycle::WindowPlacement placementToSave() const;
    // Set while the window is torn down: resizes no longer lay the panes out.
    void suppressLayout() { layoutSuppressed_ = true; }

signals:
    // The list is in a new order: a place found in the old one means nothing any more,
    // so the Find window disables "Find &Next" and "Find &Previous" on this.
    void sortOrderChanged();

protected:
    // With the web features off the record form pane may be narrower.
    void switchWebFeaturesOff();
    // The labels of the product layout's fields, field 1 first; they fill an empty
    // field-name list.
    virtual QStringList layoutLabels() const { return {}; }
    // The product's field-name templates; the engine alone has none.
    virtual settings::LabelTemplateList *fieldNameTemplates() { return nullptr; }

    // The product's form pages take the place of the placeholder pages; the window owns
    // them from now on.
    void installRecordForm(RecordFormPages *pages);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildAreas();
    void buildCommands();
    void runCommand(Command command);
    void placeDefault();
    void wireRecordList();
    void wireRecordEditing();
    void makeSession();
    void makePrintCommands();
    // Where printouts go, made on first use: it asks the print system.
    reports::PrintDestinations &printDestinations();
    void makeExchangeCommands();
    void afterMaintenance(const maintenance::MaintenanceOutcome &outcome);
    void reopenDatabase();
    void showDatabaseName();
    void wireRecordForm();
    void refreshLabels();
    void applyFilterState(database::FilterState state);
    void loadDatabase();
    // The Load Database window; the database chosen in it, if the user chose one.
    std::optional<database::DatabaseLocation> chooseDatabase();
    // Opens the database the settings name; when it cannot be opened (the manager has
    // said why), offers the public database or Load Database until one opens. False
    // when the user would rather end.
    [[nodiscard]] bool openDatabaseOrAnother();
    std::optional<database::DatabaseLocation> databaseInstead();
    void switchDatabase(const database::DatabaseLocation &location);
    // After another database opened: its access, page order, filter and caption, all records.
    void showOpenedDatabase();
    void takeAccessToDatabase();
    void openTableViewer();
    // Hides the window while a tool works on the tables, and shows it again without the
    // fresh start a show makes.
    void showAroundTool(bool shown);
    void openFilterDialog();
    void runQuickFilter(const QString &templateName);
    // Runs `pass`, which marks the records by the filter and tells the user what went
    // wrong, then shows "Normal Filter" unless it returns false.
    void markAndShowFilter(const std::function<bool()> &pass);
    void showFilterScope(database::FilterState state);
    search::FilterTextFormat filterTextFormat() const;
    void loadFilter();
    void openAddress(const QString &address);
    void showRecordState(const RecordDisplay &display);
    // What the command rule reads: the record shown, what its form holds now, the copy
    // buffer and the list's paging.
    CommandContext commandContext() const;
    // Every menu command, record speed bar button and the list's copy buffer item, as the
    // rule says for now.
    void enableCommands();
    void runRecordButton(RecordButton button);
    void copyRow(int position);
    void pasteRow(int position);
    void addReplaceMenu(QMenu &menu, const QString &caption);
    void addCopyBufferView(QMenu &menu);
    void addSaveTemplateItem(QMenu &menu);
    void saveRecordToTemplate();
    bool handleRecordKey(int key);
    void applySort(const database::SortDescriptor &descriptor);
    void openSortDialog();
    void openOptions();
    // The date fields of the form in form order, by their names.
    QStringList dateFieldNames() const;
    void changeSortOrder(const database::SortDescriptor &descriptor);
    void setLetterTabsMode(settings::LetterTabs mode);
    bool handleKey(const QWidget &receiver, const QKeyEvent &event);
    void showCommandKeysInMenus();
    bool handleCtrlAltKey(int key);
    bool handleFunctionKey(int key);
    bool handleGripMouse(QEvent *event);
    void showHelp(int context);
    void openManual();
    // The close's reminder check: shows the Reminder window when due; true when this close
    // goes to the Database Maintenance window.
    bool checkMaintenanceReminder();
    void changePassword();
    void popUp(std::unique_ptr<QMenu> menu, QPoint windowOffset);

    settings::RunSettings &settings_;
    platform::ProgressHidingPrompt prompt_;
    Progress &progress_;
    search::SearchState searchState_;
    search::FilterTemplateList filterTemplates_{searchState_.filter};
    search::FilterTextFormat filterSeparators_; // its separators; the rest comes from the options
    bool filterLoaded_ = false; // filter.dat is written back only after it was read
    std::unique_ptr<database::DatabaseManager> database_;
    settings::ColourScheme colours_;
    QWidget *client_;
    SpeedBar *speedBar_ = nullptr;
    RecordListPane *recordList_ = nullptr;
    QWidget *recordFormPane_ = nullptr;
    RecordSpeedBar *recordSpeedBar_ = nullptr;
    std::unique_ptr<RecordForm> noFields_;
    RecordFormPages *recordFormPages_ = nullptr;
    RecordForm *recordForm_ = nullptr;
    std::unique_ptr<ListRecordBrowser> browser_;
    std::unique_ptr<RecordSession> session_;
    std::unique_ptr<RecordTemplates> recordTemplates_;
    std::unique_ptr<FormCopying> formCopying_;
    TemplateSelector *templateSelector_ = nullptr;
    std::unique_ptr<SearchHooks> searchHooks_;
    // Where printouts go, kept for the run; the commands are made again with the session.
    std::unique_ptr<reports::PrintDestinations> printDestinations_;
    std::optional<CurrentDefinitions> printDefinitions_;
    std::unique_ptr<PrintCommands> printCommands_;
    std::unique_ptr<ExchangeCommands> exchangeCommands_;
    std::unique_ptr<CollectionCommands> collectionCommands_;
    PassGuard passGuard_;
    std::unique_ptr<database::ActivityLog> activityLog_;
    std::unique_ptr<search::SearchWindows> searchWindows_;
    MaintenanceReminder *maintenanceReminder_ = nullptr;
    std::vector<std::unique_ptr<platform::BusyCursor>> busyCursors_; // nested passes stack
    bool hideTag_ = false;
    RecordDisplay shownRecord_; // as last shown; the form's values may have changed since
    PagingButtonStates paging_;
    QLabel *recordStatusLine_ = nullptr;
    QTabWidget *formPages_ = nullptr;
    QWidget *grip_ = nullptr;
    QWidget *dragLine_ = nullptr;
    QMap<Command, QAction *> actions_;
    int recordFormWidth_;
    int minimumRecordFormWidth_;
    int dragStartX_ = 0;
    bool dragging_ = false;
    bool layoutSuppressed_ = true;
};

// The product's main window: the engine's window with the web features switched off.
class TForm3 : public TForm1 {
    Q_OBJECT
public:
    TForm3(settings::RunSettings &settings, Prompt &prompt, Progress &progress,
           QWidget *parent = nullptr);
    ~TForm3() override;

    settings::LabelTemplateList &labelTemplates() { return *labelTemplates_; }

protected:
    QStringList layoutLabels() const override;
    settings::LabelTemplateList *fieldNameTemplates() override { return labelTemplates_.get(); }

private:
    std::unique_ptr<settings::LabelTemplateList> labelTemplates_;
    std::unique_ptr<platform::ProgressWindow> listsProgress_;
};

} // namespace numora::mainwin
