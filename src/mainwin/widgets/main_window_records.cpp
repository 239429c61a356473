// How the record list, the record form and the record speed bar are tied to the record
// session, and the commands made again with every new session.

#include "mainwin/widgets/main_window.h"

#include "database/database_manager.h"
#include "database/record_schema.h"
#include "mainwin/field_fonts.h"
#include "mainwin/form_copying.h"
#include "mainwin/store_reads.h"
#include "database/activity_log.h"
#include "database/master_table.h"
#include "mainwin/widgets/hot_button.h"
#include "mainwin/widgets/list_record_browser.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/record_speed_bar.h"
#include "search/widgets/search_windows.h"
#include "options/widgets/set_colors_dialog.h"
#include "mainwin/widgets/template_selector.h"
#include "platform/busy_cursor.h"
#include "platform/progress_window.h"
#include "platform/strong_confirmation.h"
#include "reports/widgets/destination_chooser.h"
#include "search/filter_marking.h"

#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::mainwin {

namespace {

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
        if (options::editColourGroup(colours_, settings::ColourGroup::RecordButtons, settings_.folders.databaseFolder, prompt_,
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
        return options::editColourGroup(colours_, group, settings_.folders.databaseFolder, prompt_, this);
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
    collectionCommands_.reset();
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
    side.filterState = [this] { return database_->view().filterState(); };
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
    collectionCommands_ = std::make_unique<CollectionCommands>(
        exchangeCommands_->side(), *exchangeCommands_, [this](const QString &line) {
            QString name;
            if (readStore(prompt_, [&] { name = database_->masterTable().databaseName(); }))
                activityLog().add(name, line);
        });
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

} // namespace numora::mainwin
