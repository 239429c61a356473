// The main window's copy buffer and record template commands: what the record speed
// bar's Copy and Paste, the popups' items and the template selector's menu run.

#include "mainwin/widgets/main_window.h"

#include "core/help_topics.h"
#include "database/database_manager.h"
#include "mainwin/form_copying.h"
#include "mainwin/record_summary.h"
#include "mainwin/record_templates.h"
#include "mainwin/store_reads.h"
#include "mainwin/widgets/list_record_browser.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/record_speed_bar.h"
#include "mainwin/widgets/save_template_dialog.h"
#include "mainwin/widgets/template_selector.h"

#include <QLabel>
#include <QMenu>

namespace numora::mainwin {

void TForm1::copyRow(int position)
{
    const StoreReadAction action;
    if (database_->copyRecord(position))
        enableCommands();
}

// A row that shows the form's record takes the paste into the form, where it waits for
// the save like any change the user makes.
void TForm1::pasteRow(int position)
{
    const StoreReadAction action;
    bool formsRecord = false;
    QChar oldLetter;
    if (!readStore(prompt_, [&] {
            database_->gotoPosition(position);
            const store::Table &browse = database_->recordTable();
            formsRecord = !session_->isNewRecord() && !browse.eof()
                          && browse.recNo() == session_->formTable().recNo();
            oldLetter = browse.eof() ? QChar() : database_->view().recordLetter();
        }))
        return;
    if (formsRecord) {
        if (!session_->readOnly && !session_->isInUse())
            (void)formCopying_->paste();
        return;
    }
    // The stored record stays current, so its letter is read from it.
    const bool pasted = database_->pasteRecord(position);
    if (pasted)
        browser_->moveLetterCount(oldLetter, database_->view().recordLetter());
    recordList_->refresh();
    if (pasted)
        session_->followRowPaste();
}

void TForm1::addReplaceMenu(QMenu &menu, const QString &caption)
{
    QMenu *replace = menu.addMenu(caption);
    replace->setEnabled(commandStates(commandContext()).replaceWithTemplate);
    addTemplateChoices(*replace, *recordTemplates_, [this](const QString &name) {
        (void)formCopying_->replaceWithTemplate(name, QDate::currentDate());
    });
}

void TForm1::addCopyBufferView(QMenu &menu)
{
    QMenu *view = menu.addMenu(QStringLiteral("&View Copy Buffer"));
    for (const QString &line : copyBufferSummaryLines(*database_, prompt_))
        view->addAction(line);
    view->setEnabled(commandStates(commandContext()).viewCopyBuffer);
}

void TForm1::addSaveTemplateItem(QMenu &menu)
{
    menu.addAction(QStringLiteral("&Save Record To Template"), this, &TForm1::saveRecordToTemplate)
        ->setEnabled(commandStates(commandContext()).saveToTemplate);
}

// The form is written into the template's row as it stands, also while another user holds
// the shown record; the record itself is not saved.
void TForm1::saveRecordToTemplate()
{
    QList<DateFieldChoice> dateFields;
    for (int position = 0; recordFormPages_ && position < recordFormPages_->fieldCount();
         ++position) {
        const FormField &field = recordFormPages_->field(position);
        const QLabel *label = recordFormPages_->fieldLabel(position);
        if (field.kind == ControlKind::Date)
            dateFields << DateFieldChoice{.column = field.column(),
                                          .label = label ? label->text() : QString()};
    }
    SaveRecordTemplateDialog dialog(*recordTemplates_, prompt_, dateFields, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const StoreReadAction action;
    (void)recordTemplates_->save(
        dialog.templateName(), [this](store::Table &row) { return recordForm_->copyTo(row); },
        dialog.todayColumns()); // a failure was told
}

std::unique_ptr<QMenu> TForm1::createTemplateMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    addReplaceMenu(*menu, QStringLiteral("&Replace Record With Template"));
    addSaveTemplateItem(*menu);
    menu->addAction(QStringLiteral("&Help"), this, [this] { showHelp(help::RecordTemplates); });
    return menu;
}

} // namespace numora::mainwin
