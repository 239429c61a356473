// The order and the scope of the list: the sort from the sort bar and the Sort dialog,
// the letter tabs, the filter state and the filter passes.

#include "mainwin/widgets/main_window.h"

#include "core/log_categories.h"
#include "database/database_manager.h"
#include "database/lookup_list.h"
#include "mainwin/store_reads.h"
#include "search/widgets/filter_dialog.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_list_pane.h"
#include "search/widgets/sort_dialog.h"
#include "platform/busy_cursor.h"
#include "platform/progress_window.h"
#include "search/filter_marking.h"
#include "settings/template_list.h"

#include <QDir>
#include <QPointer>

namespace numora::mainwin {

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
        search::TSortDlg::ask(this, recordList_->headerModel().fields(), database_->view().index().descriptor);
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
    if (descriptor == database_->view().index().descriptor) {
        recordList_->setLetter(u'A');
        return;
    }
    platform::BusyCursor busy;
    // The form goes on showing the record it showed, which the new order has moved:
    // the focus returns to the field the user was typing in, and the next keystroke
    // must edit that record.
    const quint32 shown = session_->isNewRecord() ? 0 : session_->formTable().recNo();
    session_->closeFormTable();
    if (database_->view().changeSort(descriptor))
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

// The sort bar's filter state, applied to the browse table; the previous state stays
// when the table cannot take the new one.
void TForm1::applyFilterState(database::FilterState state)
{
    platform::BusyCursor busy;
    session_->closeFormTable();
    if (!database_->view().setFilterState(state))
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
    search::FilterDialogContext context{searchState_.filter, filterTemplates_, prompt_, settings_.fieldNames.names(), {}, {}};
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
    search::TFilterDlg dialog(context, database_->view().filterState(), this);
    const int result = dialog.exec();
    if (result == search::TFilterDlg::Applied)
        markAndShowFilter([this] {
            search::reportFilterPass(search::runFilterPass(searchState_, database_->recordTable(), progress_), prompt_);
            return true;
        });
    else if (dialog.scope() != database_->view().filterState())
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

} // namespace numora::mainwin
