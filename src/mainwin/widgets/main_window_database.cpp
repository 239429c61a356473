// What the window shows of the database it has open: the caption and the access the
// account and the folder leave to it.

#include "mainwin/widgets/main_window.h"

#include "core/log_categories.h"
#include "core/product_name.h"
#include "database/database_manager.h"
#include "mainwin/store_reads.h"
#include "mainwin/widgets/list_header.h"
#include "mainwin/widgets/record_list_pane.h"
#include "settings/login_state.h"
#include "settings/template_list.h"

#include <QDir>

namespace numora::mainwin {

QString databaseCaption(const QString &databaseName, const QString &folder, bool readOnly)
{
    QString caption = productFullName() + QStringLiteral(" - Database: ") + databaseName + QStringLiteral(" (")
                      + QDir::toNativeSeparators(QDir::cleanPath(folder)) + u')';
    if (readOnly)
        caption += QStringLiteral(" [Read Only Mode]");
    return caption;
}

void TForm1::setDatabaseCaption(const QString &databaseName, bool readOnly)
{
    setWindowTitle(databaseCaption(databaseName, database_->location.folder, readOnly));
}

void TForm1::showDatabaseName()
{
    QString name = database_->location.tableFileName;
    if (!readStore(prompt_, [&] { name = database_->masterTable().databaseName(); }))
        qCInfo(lcDatabase) << "the caption names the record table's file";
    setDatabaseCaption(name, session_->readOnly);
}

// The account's rights, or a folder the user cannot change, decide what may change in
// the database just opened: its records, the marks his filters set (kept in memory
// otherwise, for this run) and the templates every user of it shares.
void TForm1::takeAccessToDatabase()
{
    const bool readOnly = settings::worksReadOnly(settings_.login, settings_.folders) || database_->readOnly();
    session_->readOnly = readOnly;
    searchState_.memoryMarks = readOnly ? &database_->view().memoryMarks() : nullptr;
    filterTemplates_.setReadOnly(readOnly);
    recordList_->header()->templates().setReadOnly(readOnly);
    if (settings::LabelTemplateList *labels = fieldNameTemplates())
        labels->setReadOnly(readOnly);
}

} // namespace numora::mainwin
