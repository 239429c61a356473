#include "mainwin/form_copying.h"

#include "core/prompt.h"
#include "database/database_manager.h"
#include "mainwin/record_session.h"
#include "mainwin/record_templates.h"
#include "mainwin/store_reads.h"

namespace numora::mainwin {

FormCopying::FormCopying(database::DatabaseManager &database, Prompt &prompt, RecordForm &form,
                         RecordTemplates &templates)
    : database_(database), prompt_(prompt), form_(form), templates_(templates)
{}

bool FormCopying::copy()
{
    if (form_.isEmpty()) {
        prompt_.inform(QStringLiteral("Empty Record - Not Copied!"), MessageKind::Warning);
        return false;
    }
    return database_.copyForm([this](store::Table &row) { return form_.copyTo(row); });
}

bool FormCopying::paste()
{
    if (!database_.copyBufferFilled())
        return false;
    store::Table &buffer = database_.copyBuffer();
    bool loaded = false;
    return readStore(prompt_,
                     [&] {
                         buffer.first();
                         loaded = form_.loadFrom(buffer);
                     })
           && loaded;
}

bool FormCopying::replaceWithTemplate(const QString &name, QDate today)
{
    if (name == kBlankTemplate) {
        form_.clear();
        return true;
    }
    if (!templates_.gotoTemplate(name)) {
        prompt_.inform(
            QStringLiteral("Template could not be loaded!\rYou should delete this template"),
            MessageKind::Error);
        return false;
    }
    return form_.loadTemplate(database_.copyBuffer(), today);
}

void FormCopying::prefillNewRecord(const QString &name, QDate today)
{
    if (name != kBlankTemplate && templates_.gotoTemplate(name))
        form_.loadTemplate(database_.copyBuffer(), today);
}

} // namespace numora::mainwin
