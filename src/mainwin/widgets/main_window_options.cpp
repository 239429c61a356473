// The main window's Options command: the "Options" window over the run's settings, and
// what the window shows again once the options changed.

#include "mainwin/widgets/main_window.h"

#include "database/database_manager.h"
#include "editors/widgets/date_edit.h"
#include "options/widgets/options_window.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_list_pane.h"

namespace numora::mainwin {

QStringList TForm1::dateFieldNames() const
{
    QStringList names;
    if (!recordFormPages_)
        return names;
    const QStringList &fieldNames = settings_.fieldNames.names();
    for (const editors::TDateEdit *edit : recordFormPages_->dateControls())
        for (int position = 0; position < recordFormPages_->fieldCount(); ++position)
            if (recordFormPages_->fieldControl(position) == edit)
                names << fieldNames.value(recordFormPages_->field(position).number - 1);
    return names;
}

void TForm1::openOptions()
{
    if (!session_->commit())
        return;
    const database::SortDescriptor sort = database_->view().index().descriptor;
    options::OptionsWindow window({settings_, colours_, fieldNameTemplates(), dateFieldNames(), prompt_}, this);
    window.openUserAccounts = [this] { openUserAccounts(); };
    if (window.exec() == QDialog::Accepted) {
        // The list rows are made again for a new font and the panes laid out again for
        // the display options; the letter tabs and the sort fill the list last, so it
        // never stays empty.
        applyFonts();
        if (recordFormPages_) {
            recordFormPages_->applyLabels();
            recordFormPages_->applyDateFormats();
            recordFormPages_->applyFieldFonts();
        }
        refreshLabels();
        applyDisplayOptions();
        if (window.coloursChanged())
            applyColours();
        recordList_->recountLetters();
        changeSortOrder(sort);
    }
    if (trayOptionChanged)
        trayOptionChanged();
}

} // namespace numora::mainwin
