#include "mainwin/commands/summary_commands.h"

#include "database/database_manager.h"
#include "mainwin/record_session.h"
#include "settings/startup_settings.h"
#include "statistics/widgets/summary_dialog.h"
#include "store/table.h"

namespace numora::mainwin {

void openSummary(const SummarySide &side)
{
    if (!side.session.commit())
        return;
    const store::Table &records = side.database.recordTable();
    statistics::TSummaryDlg summary({records.binding(), records.fields(), side.settings.fieldNames.names(),
                                     side.database.view().filterState(), side.settings.summary, side.destinations,
                                     side.prompt},
                                    &side.window);
    summary.exec();
}

} // namespace numora::mainwin
