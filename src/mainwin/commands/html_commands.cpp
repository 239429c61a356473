#include "mainwin/commands/html_commands.h"

#include "database/database_manager.h"
#include "exchange/record_exchange.h"
#include "html/attribute_rules.h"
#include "html/widgets/html_report_dialog.h"
#include "mainwin/record_session.h"
#include "mainwin/search_hooks.h"
#include "reports/report_formats.h"
#include "settings/startup_settings.h"
#include "store/folder_lookup.h"
#include "store/table.h"

#include <QDir>
#include <QScopeGuard>

namespace numora::mainwin {

namespace {

// The folders "&Delete" leaves alone: the program's own, the data root, every catalogue
// folder under it, and the folders each of those keeps data in (backups, exchanged
// tables, the pictures the HTML definitions name).
QStringList protectedFolders(const settings::Folders &folders)
{
    QStringList catalogues{folders.programFolder, folders.settingsFolder, folders.dataRoot, folders.databaseFolder};
    const QDir dataRoot(folders.dataRoot);
    for (const QString &folder : dataRoot.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        catalogues << dataRoot.filePath(folder);
    catalogues.removeAll(QString());
    QStringList result = catalogues;
    for (const QString &catalogue : catalogues)
        for (const char *kept : {settings::kBackupFolderName, exchange::kExchangeFolderName, html::kPictureFolderName})
            result << store::resolveInFolder(catalogue, QString::fromLatin1(kept));
    return result;
}

} // namespace

void openHtmlReport(const HtmlReportSide &side)
{
    static bool viewInBrowser = false;
    if (!side.session.commit())
        return;
    side.session.closeFormTable();
    side.showWindow(false);
    const auto backToTheRecord = qScopeGuard([&side] {
        side.showWindow(true);
        side.session.reload();
    });
    store::Table &records = side.database.recordTable();
    const settings::Folders &folders = side.settings.folders;
    html::THtmlRepDlg wizard({.table = records,
                              .fieldNames = side.settings.fieldNames.names(),
                              .dateFormatOf = reports::dateFormatByColumn(records.fields(),
                                                                          side.settings.dateFormats.formats()),
                              .settingsFolder = folders.settingsFolder,
                              .protectedFolders = protectedFolders(folders),
                              .homeFolder = QDir::homePath(),
                              .liftRange = [&hooks = side.hooks] { hooks.dropLetterRange(); },
                              .restoreRange = [&hooks = side.hooks] { hooks.restoreLetterRange(); },
                              .viewInBrowser = viewInBrowser},
                             side.prompt, &side.window);
    wizard.run();
}

} // namespace numora::mainwin
