#include "mainwin/widgets/main_window.h"

#include "accounts/login.h"
#include "core/log_categories.h"
#include "reports/widgets/destination_chooser.h"
#include "core/product_constants.h"
#include "mainwin/widgets/about_window.h"
#include "mainwin/widgets/reminder_window.h"
#include "mainwin/widgets/tips_window.h"
#include "mainwin/coin_layout.h"
#include "platform/help_key.h"
#include "platform/strong_confirmation.h"
#include "mainwin/widgets/filter_dialog.h"
#include "mainwin/field_fonts.h"
#include "mainwin/widgets/hot_button.h"
#include "mainwin/widgets/icon_theme.h"
#include "mainwin/widgets/letter_tab_bar.h"
#include "mainwin/widgets/list_record_browser.h"
#include "mainwin/widgets/list_header.h"
#include "mainwin/menus_and_speed_bars.h"
#include "mainwin/pane_layout.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/set_colors_dialog.h"
#include "mainwin/widgets/record_row_button.h"
#include "mainwin/widgets/record_speed_bar.h"
#include "mainwin/widgets/search_windows.h"
#include "mainwin/widgets/sort_dialog.h"
#include "mainwin/widgets/html_commands.h"
#include "mainwin/widgets/summary_commands.h"
#include "mainwin/widgets/speed_bar.h"
#include "mainwin/widgets/template_selector.h"
#include "mainwin/form_copying.h"
#include "mainwin/record_templates.h"
#include "mainwin/splitter.h"
#include "mainwin/store_reads.h"
#include "platform/busy_cursor.h"
#include "core/help_topics.h"
#include "platform/help_window.h"
#include "core/product_name.h"
#include "platform/progress_window.h"
#include "core/prompt.h"
#include "settings/folders.h"
#include "settings/login_state.h"
#include "settings/template_list.h"
#include "store/folder_lookup.h"
#include "database/activity_log.h"
#include "database/database_manager.h"
#include "database/lookup_list.h"
#include "database/record_schema.h"
#include "search/filter_marking.h"
#include "web/mail_hand_off.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QIcon>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace numora::mainwin {

namespace {

constexpr int kFormPageCount = 4;

QWidget *placeholder(const QString &name, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    widget->setAutoFillBackground(true);
    return widget;
}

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

void paint(QWidget *widget, const QColor &background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Button, background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void paint(QWidget *widget, const QColor &text, const QColor &background)
{
    paint(widget, background);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
}


// The engine's form before a product layout is installed: it has no fields, so every
// record it shows counts as empty and leaving it writes nothing.
class NoFieldsForm : public RecordForm {
public:
    bool loadFrom(const store::Table &) override { return true; }
    bool writeTo(store::Table &) override { return true; }
    bool copyTo(store::Table &) override { return true; }
    bool loadTemplate(const store::Table &, QDate) override { return true; }
    void clear() override {}
    bool isEmpty() const override { return true; }
    bool requiredFieldsFilled() const override { return true; }
    bool checkValues() override { return true; }
    void setEditable(bool) override {}
    void focusFirstField() override {}
};

} // namespace

QString databaseCaption(const QString &databaseName, const QString &folder, bool readOnly)
{
    QString caption = productFullName() + QStringLiteral(" - Database: ") + databaseName + QStringLiteral(" (")
                      + QDir::toNativeSeparators(QDir::cleanPath(folder)) + u')';
    if (readOnly)
        caption += QStringLiteral(" [Read Only Mode]");
    return caption;
}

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
    searchWindows_ = std::make_unique<SearchWindows>(SearchEnvironment{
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

void TForm1::buildAreas()
{
    speedBar_ = new SpeedBar(speedBarPageTitles(), client_);
    recordList_ = new RecordListPane(prompt_, client_);
    recordList_->letterTabBar()->setParent(client_);
    recordFormPane_ = new QWidget(client_);
    recordFormPane_->setObjectName(QStringLiteral("recordFormPane"));

    recordStatusLine_ = new QLabel(recordFormPane_);
    formPages_ = new QTabWidget(recordFormPane_);
    for (int page = 1; page <= kFormPageCount; ++page)
        formPages_->addTab(placeholder(QStringLiteral("formPage%1Placeholder").arg(page), formPages_),
                           QStringLiteral("Part %1").arg(page));
    recordSpeedBar_ = new RecordSpeedBar(recordFormPane_);
    auto *formLayout = new QVBoxLayout(recordFormPane_);
    formLayout->setContentsMargins(0, 0, 0, 0);
    templateSelector_ = new TemplateSelector(recordFormPane_);
    templateSelector_->setTemplates(recordTemplates_.get());
    connect(templateSelector_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        createTemplateMenu()->exec(templateSelector_->mapToGlobal(at));
    });
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(recordStatusLine_, 1);
    statusRow->addWidget(templateSelector_);
    formLayout->addLayout(statusRow);
    formLayout->addWidget(formPages_, 1);
    formLayout->addWidget(recordSpeedBar_);
    setRecordStatus(RecordStatus::ReadWrite);
    recordFormPane_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(recordFormPane_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        createRecordFormMenu()->exec(recordFormPane_->mapToGlobal(at));
    });

    // A raised nub: a bare widget of the window's colour left nothing to find and drag.
    auto *grip = new QFrame(client_);
    grip->setFrameStyle(QFrame::Panel | QFrame::Raised);
    grip->setAutoFillBackground(true);
    grip->setBackgroundRole(QPalette::Button);
    grip_ = grip;
    grip_->setObjectName(QStringLiteral("splitterGrip"));
    grip_->setToolTip(QStringLiteral("Resize Left and Right Pages"));
    grip_->setCursor(Qt::SplitHCursor);
    dragLine_ = new QWidget(client_);
    dragLine_->setAutoFillBackground(true);
    dragLine_->setBackgroundRole(QPalette::WindowText);
    dragLine_->hide();
}

QWidget *TForm1::listPane() const { return recordList_; }
QWidget *TForm1::letterTabBar() const { return recordList_->letterTabBar(); }

void TForm1::wireRecordList()
{
    for (QPushButton *button : {recordList_->firstButton(), recordList_->pageUpButton(),
                                recordList_->pageDownButton(), recordList_->lastButton()})
        makeHotButton(button, HotButtonKind::PagingButton);
    // The Move menu's paging items, and so their keys, follow the paging buttons.
    connect(recordList_, &RecordListPane::pagingEnabled, this, [this](const PagingButtonStates &states) {
        paging_ = states;
        enableCommands();
    });
    connect(recordList_, &RecordListPane::sortRequested, this, &TForm1::applySort);
    connect(recordList_, &RecordListPane::sortDialogRequested, this, &TForm1::openSortDialog);
    connect(recordList_, &RecordListPane::sponsorClicked, action(Command::HomePage),
            &QAction::trigger);
    connect(recordList_, &RecordListPane::helpRequested, this, &TForm1::showHelp);
    connect(recordList_, &RecordListPane::colourRequested, this, [this] {
        if (editColourGroup(colours_, settings::ColourGroup::RecordButtons, settings_.folders.databaseFolder, prompt_,
                            this))
            applyColours();
    });
    connect(recordList_, &RecordListPane::rowFontChanged, this, [this](const QFont &font) {
        settings_.databaseOptions.recordButtonFont = toFontSetting(font);
    });
    // Long passes of the database layer show the hourglass and hold the painting until
    // they are done, so a half-changed list never shows.
    database_->hooks.busy = [this](bool on) {
        if (on)
            busyCursors_.push_back(std::make_unique<platform::BusyCursor>());
        else if (!busyCursors_.empty())
            busyCursors_.pop_back();
    };
    database_->hooks.displayUpdates = [this](bool on) { setUpdatesEnabled(on); };
    // The Progress window shows only when the run's progress is one; tests pass none.
    database_->hooks.progressShown = [this](bool on) {
        auto *window = dynamic_cast<platform::ProgressWindow *>(&progress_);
        if (window && on)
            window->begin(database::kSortingCaption);
        else if (window)
            window->end();
    };
    // Recounting after a new sort index also selects "A" and updates the sort bar.
    database_->hooks.letterTabsOn = [this] {
        return settings_.databaseOptions.letterTabs == settings::LetterTabs::Use;
    };
}

void TForm1::wireRecordEditing()
{
    noFields_ = std::make_unique<NoFieldsForm>();
    recordForm_ = noFields_.get();
    browser_ = std::make_unique<ListRecordBrowser>(
        *recordList_, *database_, prompt_, [this](const RecordDisplay &display) { showRecordState(display); });
    makeSession();
    connect(recordList_, &RecordListPane::rowChosen, this,
            [this](int position) { session_->showRecord(position); });
    connect(recordList_, &RecordListPane::deleteRowRequested, this, [this](int position) {
        session_->immediateDelete =
            settings_.databaseOptions.recordDeleteMode == settings::RecordDeleteMode::Immediate;
        session_->deleteRow(0, position);
    });
    connect(recordSpeedBar_, &RecordSpeedBar::clicked, this, &TForm1::runRecordButton);
    connect(recordList_, &RecordListPane::copyRowRequested, this, &TForm1::copyRow);
    connect(recordList_, &RecordListPane::pasteRowRequested, this, &TForm1::pasteRow);
    connect(recordList_, &RecordListPane::printRowRequested, this, [this](int position) {
        if (printCommands_)
            printCommands_->printRow(position);
    });
    connect(recordList_, &RecordListPane::filterStateRequested, this, [this](database::FilterState state) {
        if (!session_->commit())
            return;
        applyFilterState(state);
        session_->reload();
    });
    connect(recordList_, &RecordListPane::filterDialogRequested, this, &TForm1::openFilterDialog);
    connect(recordList_, &RecordListPane::quickFilterRequested, this, &TForm1::runQuickFilter);
    // Every save through the database layer, the list's and the form's alike, marks the
    // record by the filter once a pass has run.
    search::followFilterOnSave(database_->changes(), searchState_);
}

void TForm1::installRecordForm(RecordFormPages *pages)
{
    auto *layout = static_cast<QVBoxLayout *>(recordFormPane_->layout());
    pages->setParent(recordFormPane_);
    delete layout->replaceWidget(formPages_, pages); // the old page's layout item is ours
    delete formPages_;
    formPages_ = pages;
    recordFormPages_ = pages;
    recordForm_ = pages;
    makeSession();
    wireRecordForm();
}

void TForm1::wireRecordForm()
{
    RecordFormPages *form = recordFormPages_;
    connect(form, &RecordFormPages::valuesChanged, this, [this] {
        session_->formChanged();
        enableCommands();
    });
    connect(form, &RecordFormPages::labelsChanged, this, &TForm1::refreshLabels);
    connect(form, &RecordFormPages::fontsChanged, this, &TForm1::layOutPanes);
    form->editColours = [this](settings::ColourGroup group) {
        return editColourGroup(colours_, group, settings_.folders.databaseFolder, prompt_, this);
    };
    connect(form, &RecordFormPages::coloursChanged, this, &TForm1::applyColours);
    connect(form, &RecordFormPages::listRefreshRequested, recordList_, &RecordListPane::refresh);
    connect(form, &RecordFormPages::helpRequested, this, &TForm1::showHelp);
    database_->hooks.formatDate = [form](int column, QDate date) {
        return form->dateText(column, date);
    };
}

// The field labels name the list's columns and the sort bar's fields too.
void TForm1::refreshLabels()
{
    recordList_->setFieldLabels(settings_.fieldNames.names());
}

void TForm1::makeSession()
{
    printCommands_.reset();
    exchangeCommands_.reset();
    searchHooks_.reset();
    session_ = std::make_unique<RecordSession>(*database_, prompt_, *recordForm_, *browser_);
    session_->confirmDelete = [this] {
        return platform::StrongConfirmation::ask(platform::recordDeletionConfirmation(), this);
    };
    formCopying_ = std::make_unique<FormCopying>(*database_, prompt_, *recordForm_, *recordTemplates_);
    session_->prefillNewRecord = [this] { formCopying_->prefillNewRecord(templateSelector_->chosen(), QDate::currentDate()); };
    SearchWindowSide side;
    side.enableInput = [this](bool enabled) {
        client_->setEnabled(enabled);
        menuBar()->setEnabled(enabled);
    };
    side.applyFilterState = [this](database::FilterState state) { applyFilterState(state); };
    side.filterState = [this] { return database_->filterState(); };
    // Column n + 1 holds field n, whose control is the form's position n - 1.
    side.highlightFoundField = [this](int column, const QString &searchText) {
        if (recordFormPages_)
            recordFormPages_->highlightFoundField(column - database::record_column::FirstField, searchText);
    };
    side.setLetterTabsEnabled = [this](bool enabled) {
        settings_.databaseOptions.letterTabs =
            enabled ? settings::LetterTabs::Use : settings::LetterTabs::DontUse;
    };
    searchHooks_ = std::make_unique<SearchHooks>(*session_, *browser_, side);
    makePrintCommands();
    makeExchangeCommands();
}

void TForm1::makeExchangeCommands()
{
    exchangeCommands_ = std::make_unique<ExchangeCommands>(ExchangeWindowSide{
        settings_, *database_, *session_, *browser_, *searchHooks_, prompt_, progress_, *this,
        [this](bool enabled) {
            client_->setEnabled(enabled);
            menuBar()->setEnabled(enabled);
        },
        [this] {
            std::vector<exchange::LookupField> fields;
            for (int position = 0; recordFormPages_ && position < int(settings_.fieldNames.names().size()); ++position)
                if (const QString source = recordFormPages_->lookupSource(position); !source.isEmpty())
                    fields.push_back({position + database::record_column::FirstField, source});
            return fields;
        },
        [this] { recordList_->recountLetters(); }});
}

void TForm1::setCurrentDefinitions(CurrentDefinitions definitions)
{
    printDefinitions_.emplace(definitions);
    makePrintCommands();
}

void TForm1::makePrintCommands()
{
    if (!printDefinitions_)
        return;
    printCommands_ = std::make_unique<PrintCommands>(
        PrintSide{settings_, *database_, *session_, *searchHooks_, prompt_, *this}, *printDefinitions_,
        printDestinations());
}

reports::PrintDestinations &TForm1::printDestinations()
{
    if (!printDestinations_)
        printDestinations_ = std::make_unique<reports::PrintDestinations>();
    return *printDestinations_;
}

database::ActivityLog &TForm1::activityLog()
{
    if (!activityLog_) {
        activityLog_ = std::make_unique<database::ActivityLog>(settings_.folders.settingsFolder, prompt_);
        activityLog_->read();
    }
    return *activityLog_;
}

// The program's own addresses. A failure needs nothing more here: the hand-off has
// told the user.
void TForm1::openAddress(const QString &address)
{
    web::BrowserHandOff handOff(prompt_, urlOpener);
    handOff.setAddress(address);
    static_cast<void>(handOff.open());
}

// The account's rights, or a folder the user cannot change, decide what may change in
// the database just opened: its records, the marks his filters set (kept in memory
// otherwise, for this run) and the templates every user of it shares.
void TForm1::takeAccessToDatabase()
{
    const bool readOnly = settings::worksReadOnly(settings_.login, settings_.folders) || database_->readOnly();
    session_->readOnly = readOnly;
    searchState_.memoryMarks = readOnly ? &database_->memoryMarks() : nullptr;
    filterTemplates_.setReadOnly(readOnly);
    recordList_->header()->templates().setReadOnly(readOnly);
    if (settings::LabelTemplateList *labels = fieldNameTemplates())
        labels->setReadOnly(readOnly);
}

// The sort bar's filter state, applied to the browse table; the previous state stays
// when the table cannot take the new one.
void TForm1::applyFilterState(database::FilterState state)
{
    platform::BusyCursor busy;
    session_->closeFormTable();
    if (!database_->setFilterState(state))
        qCInfo(lcDatabase) << "the filter state stays as it was";
    recordList_->recountLetters();
}

void TForm1::setFilterSeparators(const search::FilterTextFormat &separators)
{
    filterSeparators_.decimalSeparator = separators.decimalSeparator;
    filterSeparators_.thousandsSeparator = separators.thousandsSeparator;
    filterSeparators_.dateSeparator = separators.dateSeparator;
}

search::FilterTextFormat TForm1::filterTextFormat() const
{
    search::FilterTextFormat format = filterSeparators_;
    format.dateOrder = settings_.databaseOptions.filterDateFormat;
    return format;
}

// The filter of the last run, for the columns of the table just opened; its templates
// live beside it.
void TForm1::loadFilter()
{
    const QString settingsFolder = settings_.folders.settingsFolder;
    search::FilterList &filter = searchState_.filter;
    filter.setRecordFields(database_->recordTable().fields());
    filter.setFormat(filterTextFormat());
    if (!search::loadFilterFile(filter, settingsFolder))
        qCInfo(lcSettings) << "no usable filter.dat: the filter starts empty";
    filterLoaded_ = true;
    filterTemplates_.setSettingsFolder(settingsFolder);
    filterTemplates_.loadList(QDir(settingsFolder).filePath(settings::kFilterTemplatesFile));
    recordList_->setFilterTemplates(&filterTemplates_);
}

void TForm1::openFilterDialog()
{
    if (!session_->commit())
        return;
    FilterDialogContext context{searchState_.filter, filterTemplates_, prompt_, settings_.fieldNames.names(), {}, {}};
    context.lookupValues = [this](int column) -> std::optional<QStringList> {
        if (!recordFormPages_)
            return std::nullopt;
        for (int position = 0; position < recordFormPages_->fieldCount(); ++position)
            if (recordFormPages_->field(position).column() == column) {
                const database::LookupList *list = recordFormPages_->lookupData(position);
                return list ? std::optional<QStringList>(list->items()) : std::nullopt;
            }
        return std::nullopt;
    };
    context.dateOrderChanged = [this](settings::DateFormat order) {
        settings_.databaseOptions.filterDateFormat = order;
    };
    TFilterDlg dialog(context, database_->filterState(), this);
    const int result = dialog.exec();
    if (result == TFilterDlg::Applied)
        markAndShowFilter([this] {
            search::reportFilterPass(search::runFilterPass(searchState_, database_->recordTable(), progress_), prompt_);
            return true;
        });
    else if (dialog.scope() != database_->filterState())
        showFilterScope(dialog.scope());
}

// The quick filter of the sort bar: the template becomes the filter and marks the records.
void TForm1::runQuickFilter(const QString &templateName)
{
    if (!session_->commit())
        return;
    markAndShowFilter([this, &templateName] {
        // A template that cannot be read leaves the scope as it was; the user was told.
        return search::applyQuickFilter(filterTemplates_, templateName, searchState_, database_->recordTable(),
                                        progress_, prompt_)
            .has_value();
    });
}

// A pass that stops at a store error leaves the marks it wrote; the list then shows them.
void TForm1::markAndShowFilter(const std::function<bool()> &pass)
{
    bool marked = false;
    {
        platform::BusyCursor busy;
        // The Progress window shows only when the run's progress is one; tests pass none.
        std::optional<platform::ProgressPass> shown;
        if (auto *window = dynamic_cast<platform::ProgressWindow *>(&progress_))
            shown.emplace(*window, search::kApplyingFilterCaption);
        session_->closeFormTable();
        const PassGuard::Pass running(passGuard_, {}); // the filter pass cannot stop: a close waits
        if (!readStore(prompt_, [&] { marked = pass(); }))
            marked = true;
    }
    if (marked)
        showFilterScope(database::FilterState::Normal);
    else
        session_->reload();
}

void TForm1::showFilterScope(database::FilterState state)
{
    session_->closeFormTable();
    applyFilterState(state);
    session_->reload();
}

void TForm1::runRecordButton(RecordButton button)
{
    const StoreReadAction action;
    switch (button) {
    case RecordButton::Synchronize: session_->synchronize(); break;
    case RecordButton::Delete:
        session_->immediateDelete =
            settings_.databaseOptions.recordDeleteMode == settings::RecordDeleteMode::Immediate;
        session_->deleteShown();
        break;
    case RecordButton::Undo: session_->undo(); break;
    case RecordButton::Previous: session_->previous(); break;
    case RecordButton::Next: session_->next(); break;
    case RecordButton::Copy:
        if (formCopying_->copy())
            enableCommands();
        break;
    case RecordButton::Paste: (void)formCopying_->paste(); break; // a failure was told
    case RecordButton::Print:
        if (printCommands_)
            printCommands_->printShown(recordForm_->isEmpty());
        break;
    default: break; // the web features are switched off
    }
}

// The status line, the counters and what may be done with the record shown.
void TForm1::showRecordState(const RecordDisplay &display)
{
    shownRecord_ = display;
    setRecordStatus(recordStatus(display));
    recordSpeedBar_->setCounters(recordCounters(display.position, display.count, display.newRecord));
    enableCommands();
    recordList_->setReadOnly(display.readOnly);
}

CommandContext TForm1::commandContext() const
{
    CommandContext context;
    context.shown = shownRecord_;
    context.formBlank = recordForm_->isEmpty();
    context.readOnly = session_->readOnly;
    context.recordInUse = session_->isInUse();
    context.tableOpen = database_->recordTable().isOpen();
    context.copyBufferOpen = database_->copyBufferOpen();
    context.copyBufferFilled = database_->copyBufferFilled();
    context.mayMaintain = accounts::mayRunGuarded(settings_.login, settings_.folders, true);
    context.paging = paging_;
    return context;
}

void TForm1::enableCommands()
{
    const CommandStates states = commandStates(commandContext());
    for (auto entry = actions_.cbegin(); entry != actions_.cend(); ++entry)
        entry.value()->setEnabled(states.enabled(entry.key()));
    const std::pair<RecordButton, bool> buttons[] = {
        {RecordButton::Synchronize, states.record.synchronize}, {RecordButton::Print, states.record.print},
        {RecordButton::Delete, states.record.remove},           {RecordButton::Undo, states.record.undo},
        {RecordButton::Previous, states.record.previous},       {RecordButton::Next, states.record.next},
        {RecordButton::Copy, states.copy},                      {RecordButton::Paste, states.paste},
    };
    for (const auto &[button, enabled] : buttons)
        recordSpeedBar_->button(button)->setEnabled(enabled);
    recordList_->setCopyBufferFilled(states.viewCopyBuffer);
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

void TForm1::showDatabaseName()
{
    QString name = database_->location.tableFileName;
    if (!readStore(prompt_, [&] { name = database_->databaseName(); }))
        qCInfo(lcDatabase) << "the caption names the record table's file";
    setDatabaseCaption(name, session_->readOnly);
}

lifecycle::MainWindowTeardown TForm1::teardown()
{
    lifecycle::MainWindowTeardown steps;
    steps.suppressLayout = [this] { suppressLayout(); };
    steps.currentPlacement = [this] { return placementToSave(); };
    steps.saveSortDescriptor = [this] { return database_->saveSort(); };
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

void TForm1::buildCommands()
{
    QMap<Menu, QMenu *> menus;
    for (const MenuItem &item : menuItems()) {
        auto *action = new QAction(item.caption, this);
        action->setStatusTip(item.hint);
        action->setToolTip(item.hint);
        connect(action, &QAction::triggered, this, [this, command = item.command] {
            runCommand(command);
        });
        actions_.insert(item.command, action);
        if (item.menu == Menu::Options) {
            menuBar()->addAction(action); // with an icon the bar would show it instead of the caption
            continue;
        }
        action->setIcon(QIcon::fromTheme(item.icon));
        if (!menus.contains(item.menu))
            menus.insert(item.menu, menuBar()->addMenu(menuTitle(item.menu)));
        if (item.separatorBefore)
            menus[item.menu]->addSeparator();
        menus[item.menu]->addAction(action);
    }
    showCommandKeysInMenus();
    for (const SpeedButton &entry : speedButtons()) {
        QAction *action = actions_.value(entry.command);
        QToolButton *button = speedBar_->addButton(entry.page, entry.caption, entry.hint,
                                                   QIcon::fromTheme(commandIcon(entry.command)));
        makeHotButton(button, HotButtonKind::SpeedButton);
        button->setEnabled(action->isEnabled());
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button, [button, action] {
            button->setEnabled(action->isEnabled());
        });
    }
}

// The window's key filter runs the command keys (see handleKey); the actions carry them
// only so the menus show them. Bound to the menu widget alone, such a shortcut can fire
// only while its menu has the keyboard, where the window's filter does not look, so no
// key runs its command twice.
void TForm1::showCommandKeysInMenus()
{
    for (const CommandKey &entry : commandKeys()) {
        QAction *command = actions_.value(entry.command);
        command->setShortcut(entry.key);
        command->setShortcutContext(Qt::WidgetShortcut);
    }
}

QAction *TForm1::action(Command command) const
{
    return actions_.value(command);
}

void TForm1::runCommand(Command command)
{
    const StoreReadAction action;
    switch (command) {
    case Command::Exit:
        if (exitRequested)
            exitRequested();
        else
            close();
        break;
    case Command::HelpContents: showHelp(help::MainWindow); break;
    case Command::Tips:
        showTips(this, settings_.folders.programFolder, prompt_, settings_.databaseOptions.displayTips);
        break;
    case Command::About: {
        AboutWindow about(AboutWindow::Use::About, this);
        about.exec();
        break;
    }
    case Command::NewRecord: session_->newRecord(); break;
    case Command::Print:
        if (printCommands_)
            printCommands_->printAll();
        break;
    case Command::Export:
        if (exchangeCommands_)
            exchangeCommands_->exportRecords();
        break;
    case Command::Import:
        if (exchangeCommands_)
            exchangeCommands_->importRecords();
        break;
    case Command::Sort: openSortDialog(); break;
    case Command::LoadDatabase: loadDatabase(); break;
    case Command::TableView: openTableViewer(); break;
    case Command::Options: openOptions(); break;
    case Command::Maintenance: openMaintenance(false); break;
    case Command::Summary:
        openSummary({settings_, *database_, *session_, printDestinations(), prompt_, *this});
        break;
    case Command::HtmlReport:
        openHtmlReport({settings_, *database_, *session_, *searchHooks_, prompt_, *this,
                        [this](bool shown) { showAroundTool(shown); }});
        break;
    case Command::Filter: openFilterDialog(); break;
    case Command::Password: changePassword(); break;
    case Command::Find: searchWindows_->openFind(); break;
    case Command::Replace: searchWindows_->openReplace(); break;
    case Command::Previous: session_->previous(); break;
    case Command::Next: session_->next(); break;
    case Command::First: recordList_->firstPage(); break;
    case Command::PageUp: recordList_->previousPage(); break;
    case Command::PageDown: recordList_->nextPage(); break;
    case Command::Last: recordList_->lastPage(); break;
    case Command::HomePage: openAddress(homePageAddress()); break;
    case Command::OnlineFaq: openAddress(faqAddress()); break;
    case Command::Manual: openManual(); break;
    case Command::EmailSupport:
        // A failure has been shown to the user.
        static_cast<void>(web::openMailAddress(supportMailAddress(), prompt_, urlOpener));
        break;
    default:
        break; // not available yet: its action is disabled
    }
}

// The manual is a set of pages for the browser; the desktop may start no browser at all,
// which the user hears about once, with the desktop's reason.
void TForm1::openManual()
{
    const auto failed = [this](const QString &reason) {
        prompt_.inform(QStringLiteral("Could not load Manual.rtf file!\rTry to load Manual.rtf file into your word processor."),
                       MessageKind::Error, reason);
    };
    const QString executableFolder = QCoreApplication::applicationDirPath();
    const QString manual =
        settings::locateResource(manualFileName(), settings_.folders.programFolder, executableFolder);
    if (manual.isEmpty())
        failed(QStringLiteral("%1 is neither in %2 nor in %3.")
                   .arg(manualFileName(), QDir::toNativeSeparators(settings::installedResourceFolder(executableFolder)),
                        QDir::toNativeSeparators(settings_.folders.programFolder)));
    else
        platform::openWatched(manual, this, failed, manualOpener);
}

void TForm1::showHelp(int context)
{
    platform::showHelp(this, context);
}

void TForm1::setDatabaseCaption(const QString &databaseName, bool readOnly)
{
    setWindowTitle(databaseCaption(databaseName, database_->location.folder, readOnly));
}

void TForm1::setRecordStatus(RecordStatus status)
{
    recordStatusLine_->setText(recordStatusText(status));
}

void TForm1::switchWebFeaturesOff()
{
    minimumRecordFormWidth_ = kMinimumRecordFormWidth;
    recordSpeedBar_->hideWebButtons();
}

void TForm1::setMenusAndSpeedBars(settings::MenusAndSpeedBars mode)
{
    const BarsChange change{settings_.databaseOptions.menusAndSpeedBars, mode, kSpeedBarHeight,
                            menuBar()->sizeHint().height()};
    settings_.databaseOptions.menusAndSpeedBars = mode;
    menuBar()->setVisible(showsMenuBar(mode));
    if (showsSpeedBar(mode) && !showsSpeedBar(change.from))
        speedBar_->showPage(0);
    resize(width(), height() + windowHeightChange(change));
    layOutPanes();
}

void TForm1::applyDisplayOptions()
{
    const settings::DatabaseOptions &options = settings_.databaseOptions;
    menuBar()->setVisible(showsMenuBar(options.menusAndSpeedBars));
    if (options.stayOnTop != bool(windowFlags() & Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint, options.stayOnTop);
    layOutPanes();
}

void TForm1::applyColours()
{
    using E = settings::SchemeElement;
    const auto colour = [this](E element) { return colours_.colour(element).toQColor(palette()); };
    recordList_->applyColours();
    if (recordFormPages_)
        recordFormPages_->applyColours();
    paint(recordList_, colour(E::ListPages));
    paint(speedBar_, colour(E::ListSpeedBar));
    paint(client_, colour(E::ListWindowBackground));
    for (QLabel *label : findChildren<QLabel *>())
        paint(label, colour(E::FormLabelsText), colour(E::FormLabelsBackground));
    paint(formPages_, colour(E::FormPages));
    paint(recordSpeedBar_, colour(E::FormSpeedBar));
    paint(recordSpeedBar_->positionCounter(), colour(E::FormSpeedBar));
    paint(recordSpeedBar_->percentCounter(), colour(E::FormSpeedBar));
    paint(recordFormPane_, colour(E::FormWindowBackground));
    speedBar_->repaint();
}

void TForm1::applyFonts()
{
    recordList_->setRowFont(toQFont(settings_.databaseOptions.recordButtonFont));
}

void TForm1::applySort(const database::SortDescriptor &descriptor)
{
    if (!session_->commit())
        return;
    changeSortOrder(descriptor);
}

// The Sort command and a click on the sort bar's fields. The focus goes back to the
// field the user was typing in, which the list's refresh would otherwise have taken.
void TForm1::openSortDialog()
{
    if (!session_->commit())
        return;
    const QPointer<QWidget> focused = focusWidget();
    const std::optional<database::SortDescriptor> chosen =
        TSortDlg::ask(this, recordList_->headerModel().fields(), database_->index().descriptor);
    if (chosen)
        changeSortOrder(*chosen);
    if (focused && recordFormPane_->isAncestorOf(focused))
        focused->setFocus();
}

// The one way a new order reaches the list, from the sort bar's menus and the sort
// dialog alike. The same order rebuilds nothing and keeps the filter state; a new one
// shows all records, or, when the table cannot take it, what the list showed before.
void TForm1::changeSortOrder(const database::SortDescriptor &descriptor)
{
    if (descriptor == database_->index().descriptor) {
        recordList_->setLetter(u'A');
        return;
    }
    platform::BusyCursor busy;
    // The form goes on showing the record it showed, which the new order has moved:
    // the focus returns to the field the user was typing in, and the next keystroke
    // must edit that record.
    const quint32 shown = session_->isNewRecord() ? 0 : session_->formTable().recNo();
    session_->closeFormTable();
    if (database_->changeSort(descriptor))
        emit sortOrderChanged();
    recordList_->recountLetters();
    session_->reloadOn(shown);
}

void TForm1::setLetterTabsMode(settings::LetterTabs mode)
{
    if (!session_->commit())
        return;
    settings_.databaseOptions.letterTabs = mode;
    recordList_->recountLetters();
}

void TForm1::layOutPanes()
{
    if (layoutSuppressed_)
        return;
    // Before the first show the client area has not been given the window's size yet;
    // laid out at its default size, the panes would give up width they never get back.
    if (!isVisible())
        layout()->activate();
    const settings::DatabaseOptions &options = settings_.databaseOptions;
    PaneLayoutInput input;
    input.clientSize = client_->size();
    input.speedBarVisible = showsSpeedBar(options.menusAndSpeedBars);
    input.speedBarLocation = options.speedBarLocation;
    input.letterTabsLocation = options.letterTabsLocation;
    input.recordFormWidth = recordFormWidth_;
    input.minimumRecordFormWidth = minimumRecordFormWidth_;
    const PaneLayout layout = layoutPanes(input);

    speedBar_->setVisible(input.speedBarVisible);
    if (input.speedBarVisible)
        speedBar_->placeAt(layout.speedBar);
    recordList_->setGeometry(layout.listPane);
    letterTabBar()->setGeometry(layout.letterTabBar);
    recordFormPane_->setGeometry(layout.recordFormPane);
    grip_->setGeometry(layout.grip);
    recordFormWidth_ = layout.recordFormPane.width();
    // Widen to the laid-out client width plus what is missing, so a second layout before
    // the resize lands asks for the same width; never narrower than the window is, since
    // before the first show the client area may still be smaller than the window.
    if (layout.windowGrowth > 0)
        resize(std::max(width(), input.clientSize.width() + layout.windowGrowth), height());
}

void TForm1::placeDefault()
{
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    move(screen.right() - frameGeometry().width() + 1, screen.top());
}

void TForm1::applyStoredPlacement()
{
    const lifecycle::PlannedPlacement plan =
        lifecycle::planPlacement(lifecycle::readWindowPlacement(settings_.folders.settingsFolder),
                           recordFormWidth_);
    recordFormWidth_ = plan.formPaneWidth;
    if (plan.action == lifecycle::PlannedPlacement::Action::Apply)
        setGeometry(plan.geometry);
    else if (plan.action == lifecycle::PlannedPlacement::Action::Maximise)
        setWindowState(windowState() | Qt::WindowMaximized);
    layOutPanes();
}

lifecycle::WindowPlacement TForm1::placementToSave() const
{
    return lifecycle::placementToSave(isMaximized(), geometry(), recordFormPane_->width());
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == client_ && event->type() == QEvent::Resize) {
        layOutPanes();
        return false;
    }
    if (watched == grip_)
        return handleGripMouse(event);
    if (event->type() == QEvent::ToolTip)
        return settings_.databaseOptions.hintMessages == settings::HintMessages::Hide;
    if (event->type() == QEvent::ContextMenu && watched == client_) {
        createBackgroundMenu()->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this)
            return handleKey(*widget, *static_cast<QKeyEvent *>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::handleGripMouse(QEvent *event)
{
    // The grip's filter passes every event of the grip; only mouse events drag it.
    const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
    if (!mouse)
        return false;
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier)
            return false;
        dragging_ = true;
        dragStartX_ = qRound(mouse->globalPosition().x());
        dragLine_->setGeometry(grip_->x(), 0, grip_->width(), client_->height());
        dragLine_->show();
        dragLine_->raise();
        return true;
    case QEvent::MouseMove:
        if (dragging_)
            dragLine_->move(grip_->x() + qRound(mouse->globalPosition().x()) - dragStartX_, 0);
        return dragging_;
    case QEvent::MouseButtonRelease: {
        if (!dragging_)
            return false;
        dragging_ = false;
        dragLine_->hide();
        const SplitterDrag drag{recordFormWidth_, qRound(mouse->globalPosition().x()) - dragStartX_,
                                client_->width(), kLetterTabBarWidth, minimumRecordFormWidth_};
        recordFormWidth_ = recordFormWidthAfterDrag(drag);
        layOutPanes();
        return true;
    }
    default:
        return false;
    }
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
