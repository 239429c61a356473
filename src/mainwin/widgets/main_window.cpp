#include "mainwin/widgets/main_window.h"

#include "core/help_topics.h"
#include "core/log_categories.h"
#include "core/product_name.h"
#include "database/activity_log.h"
#include "database/database_manager.h"
#include "mainwin/coin_layout.h"
#include "mainwin/form_copying.h"
#include "mainwin/pane_layout.h"
#include "mainwin/record_templates.h"
#include "mainwin/widgets/icon_theme.h"
#include "mainwin/widgets/list_header.h"
#include "mainwin/widgets/list_record_browser.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/reminder_window.h"
#include "search/widgets/search_windows.h"
#include "platform/help_key.h"
#include "platform/progress_window.h"
#include "reports/widgets/destination_chooser.h"
#include "settings/template_list.h"
#include "store/folder_lookup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QPointer>
#include <QTimer>

namespace numora::mainwin {

namespace {

// Disabled captions in the window system's grey text colour: the silver faces of the
// scheme would swallow a lighter grey.
void useGreyTextWhenDisabled(QWidget *widget)
{
    QPalette palette = widget->palette();
    const QColor grey(0x80, 0x80, 0x80);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, grey);
    widget->setPalette(palette);
}

} // namespace

TForm1::TForm1(settings::RunSettings &settings, Prompt &prompt, Progress &progress,
               QWidget *parent)
    : QMainWindow(parent), settings_(settings), prompt_(prompt), progress_(progress),
      database_(std::make_unique<database::DatabaseManager>(prompt_, progress)),
      client_(new QWidget(this)),
      recordTemplates_(std::make_unique<RecordTemplates>(
          *database_, prompt_, QDir(settings.folders.settingsFolder).filePath(settings::kRecordTemplatesFile))),
      recordFormWidth_(kInitialRecordFormWidth),
      minimumRecordFormWidth_(kInitialRecordFormWidth)
{
    setWindowTitle(productFullName());
    setMinimumSize(kMinimumWindowSize);
    setCentralWidget(client_);
    setContextMenuPolicy(Qt::NoContextMenu);
    useGreyTextWhenDisabled(this);
    useFallbackIconTheme();
    buildAreas();
    buildCommands();
    platform::setHelpContext(*this, help::MainWindow);
    platform::setHelpContext(*recordList_, help::RecordList);
    wireRecordList();
    wireRecordEditing();
    searchWindows_ = std::make_unique<search::SearchWindows>(search::SearchEnvironment{
        *this, *database_, searchState_, prompt_, passGuard_, [this]() -> SearchHooks & { return *searchHooks_; },
        [this] { return settings_.fieldNames.names(); }, [this]() -> database::ActivityLog & { return activityLog(); }});
    connect(this, &TForm1::sortOrderChanged, this, [this] { searchWindows_->sortOrderChanged(); });
    client_->installEventFilter(this);
    grip_->installEventFilter(this);
    qApp->installEventFilter(this);
    resize(638, 519);
    placeDefault();
    layoutSuppressed_ = false;
    applyDisplayOptions();
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
}

bool TForm1::start()
{
    const QString settingsFolder = settings_.folders.settingsFolder;
    if (!colours_.load(QDir(settings_.folders.databaseFolder).filePath(QStringLiteral("color.lst"))))
        qCInfo(lcSettings) << "no usable color.lst: the default colours stay";
    recordList_->header()->setSettingsFolder(settingsFolder);
    settings_.fieldNames.fillIfEmpty(layoutLabels());
    recordList_->setFieldLabels(settings_.fieldNames.names());

    database_->programFolder = settings_.folders.programFolder;
    database_->location.folder = settings_.folders.databaseFolder;
    database_->location.tableFileName = settings_.recordTableFileName;
    const bool opened = openDatabaseOrAnother();
    if (recordFormPages_) {
        settings_.dateFormats.fillIfEmpty(int(recordFormPages_->dateControls().size()));
        recordFormPages_->applyLabels();
        recordFormPages_->applyDateFormats();
        recordFormPages_->applyFieldFonts();
    }
    if (opened) {
        takeAccessToDatabase();
        if (recordFormPages_) {
            recordFormPages_->attachDatabase();
            recordFormPages_->readPageOrder();
        }
        recordList_->setDatabase(database_.get(), &colours_);
        loadFilter();
        recordList_->headerModel().loadHeaderFile(QDir(settingsFolder).filePath(kHeaderFile));
        recordList_->header()->showSections();
        showDatabaseName();
    } else {
        QTimer::singleShot(0, this, &QWidget::close);
    }
    applyDisplayOptions();
    applyColours();
    applyStoredPlacement();
    applyFonts();
    layOutPanes();
    show();
    return opened;
}

lifecycle::MainWindowTeardown TForm1::teardown()
{
    lifecycle::MainWindowTeardown steps;
    steps.suppressLayout = [this] { suppressLayout(); };
    steps.currentPlacement = [this] { return placementToSave(); };
    steps.saveSortDescriptor = [this] { return database_->view().saveSort(); };
    steps.saveListHeader = [this] {
        const QString path = QDir(settings_.folders.settingsFolder).filePath(kHeaderFile);
        return recordList_->headerModel().saveHeaderFile(path);
    };
    steps.saveFilter = [this] {
        if (!filterLoaded_)
            return true; // no database was open: the filter.dat of before stays
        return searchState_.filter.save(
            store::resolveInFolder(settings_.folders.settingsFolder, QString::fromLatin1(search::kFilterFile)));
    };
    steps.savePageOrder = [this] { return !recordFormPages_ || recordFormPages_->writePageOrder(); };
    steps.closeTables = [this] {
        session_->closeFormTable();
        database_->closeAll();
    };
    return steps;
}

database::ActivityLog &TForm1::activityLog()
{
    if (!activityLog_) {
        activityLog_ = std::make_unique<database::ActivityLog>(settings_.folders.settingsFolder, prompt_);
        activityLog_->read();
    }
    return *activityLog_;
}

// Every show starts again from the first record, unless the window comes back from the
// tray or a tool, which marks the show with the hide tag. A show the window system makes
// (the window coming back from being minimised) changes nothing, so what the user typed
// into the shown record stays.
void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    if (hideTag_) {
        hideTag_ = false;
        return;
    }
    if (database_->recordTable().isOpen())
        session_->reload();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The window never closes by itself: the request either hides it or closes the owner
    // window, whose end destroys this one.
    event->ignore();
    if (!deferCloseDuringPass([window = QPointer<TForm1>(this)] {
            if (window)
                window->close();
        }))
        requestClose();
}

lifecycle::MainWindowCloseResult TForm1::requestClose(lifecycle::CloseCause cause)
{
    lifecycle::MainWindowCloseHooks hooks = closeHooks;
    if (!hooks.saveCurrentRecord)
        hooks.saveCurrentRecord = [this] { return session_->saveCheck(); };
    if (!hooks.hideMainWindow)
        hooks.hideMainWindow = [this] { hide(); };
    if (!hooks.reminderCheckChoosesMaintenance)
        hooks.reminderCheckChoosesMaintenance = [this] { return checkMaintenanceReminder(); };
    if (!hooks.openMaintenance)
        hooks.openMaintenance = [this] { openMaintenance(true); };
    const bool tray = settings_.databaseOptions.displayTrayIcon && (!trayIconShown || trayIconShown());
    const lifecycle::CloseSettings settings{settings_.databaseOptions.displayReminders, tray, cause};
    return lifecycle::closeMainWindow(settings, hooks);
}

bool TForm1::checkMaintenanceReminder()
{
    if (!maintenanceReminder_)
        return false;
    bool &option = settings_.databaseOptions.displayReminders;
    if (maintenanceReminder_->isDue(QDateTime::currentDateTime(), option))
        askAboutMaintenance(this, *maintenanceReminder_, option);
    return maintenanceReminder_->goesToMaintenance();
}

TForm3::TForm3(settings::RunSettings &settings, Prompt &prompt, Progress &progress,
               QWidget *parent)
    : TForm1(settings, prompt, progress, parent),
      labelTemplates_(std::make_unique<settings::LabelTemplateList>(settings.fieldNames)),
      listsProgress_(std::make_unique<platform::ProgressWindow>())
{
    switchWebFeaturesOff();
    labelTemplates_->setSettingsFolder(settings.folders.settingsFolder);
    labelTemplates_->loadList(
        QDir(settings.folders.settingsFolder).filePath(settings::kLabelTemplatesFile));
    const RecordFormContext context{settings,  this->prompt(), *listsProgress_,
                                    colours(), database(), *labelTemplates_};
    installRecordForm(new RecordFormPages(context, coinLayout()));
}

TForm3::~TForm3() = default;

QStringList TForm3::layoutLabels() const { return coinFieldLabels(); }

} // namespace numora::mainwin
