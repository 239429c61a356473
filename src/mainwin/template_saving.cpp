#include "mainwin/template_saving.h"

#include "core/prompt.h"
#include "settings/settings_messages.h"
#include "settings/template_list.h"

namespace numora::mainwin {

namespace {

const QString kCouldNotSaveTemplate = QStringLiteral("Could not Save the Template!");

// Tells the user why a change failed; true when it did not.
bool told(const settings::TemplateChange &change, const QString &notDone, Prompt &prompt)
{
    using settings::TemplateChange;
    switch (change.outcome) {
    case TemplateChange::Done: return true;
    case TemplateChange::DuplicateName:
        prompt.inform(QStringLiteral("Duplicate name - Template Not Saved!"), MessageKind::Error);
        break;
    case TemplateChange::NoFreeFileName:
        prompt.inform(kCouldNotSaveTemplate, MessageKind::Error,
                      QStringLiteral("Every template file name is in use. Delete a template first."));
        break;
    case TemplateChange::SettingsNotSaved:
        prompt.inform(kCouldNotSaveTemplate, MessageKind::Error, QStringLiteral("Cannot write %1").arg(change.path));
        break;
    case TemplateChange::ListNotSaved:
        prompt.inform(settings::message::kCouldNotSaveTemplateList, MessageKind::Error, change.path);
        break;
    case TemplateChange::ReadOnly:
        prompt.inform(notDone, MessageKind::Error, kReadOnlyTemplatesReason);
        break;
    }
    return false;
}

} // namespace

bool saveAsTemplate(settings::SettingsTemplateList &templates, const QString &name, Prompt &prompt)
{
    return told(templates.add(name), kReadOnlyTemplateNotSaved, prompt);
}

bool deleteTemplate(settings::SettingsTemplateList &templates, const QString &name, Prompt &prompt)
{
    return told(templates.remove(name), kReadOnlyTemplateNotDeleted, prompt);
}

} // namespace numora::mainwin
