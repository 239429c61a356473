#pragma once
// "Save As Template" and "Delete Template" for the filter, the list header and the field
// labels: each is one change of the shared list file, written at once (see
// SettingsTemplateList), and a failure reaches the user with its reason.

#include <QString>

namespace numora {
class Prompt;
}
namespace numora::settings {
class SettingsTemplateList;
}

namespace numora::mainwin {

// What a user who may only read the database hears when he tries to change its templates.
inline const QString kReadOnlyTemplateNotSaved = QStringLiteral("Read Only Access - Template Not Saved!");
inline const QString kReadOnlyTemplateNotDeleted = QStringLiteral("Read Only Access - Template Not Deleted!");
inline const QString kReadOnlyTemplatesReason =
    QStringLiteral("You have read-only access to this database, and its templates are shared by all of its users.");

// Saves the current settings as template `name`. A failure is told to the user with its
// reason and leaves the templates, the list file and the settings files as they were.
// True when the template was saved.
[[nodiscard]] bool saveAsTemplate(settings::SettingsTemplateList &templates, const QString &name, Prompt &prompt);

// Deletes template `name`; a list that cannot be written is told to the user and keeps it.
[[nodiscard]] bool deleteTemplate(settings::SettingsTemplateList &templates, const QString &name, Prompt &prompt);

} // namespace numora::mainwin
