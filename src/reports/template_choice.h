#pragma once
// What the Save and Load commands of the report and label dialogs do with a template list
// (DefinitionList), apart from asking: whether a typed name may be used, and what "&OK" of
// the load window keeps. The load window deletes from its own copy of the list, so the
// deletions reach the file only through `keepChosenTemplate`, and closing the window
// otherwise discards them.

#include <QString>

namespace numora::reports {

inline constexpr char kNameInUseMessage[] = "This Name Is Already In Use. Please Try Again.";
// Shown with the list file's path when it could not be written.
inline constexpr char kTemplatesNotWrittenMessage[] = "Could not write the template list.";

// An empty name, or one already in the list (exact comparison), is asked again.
template <typename List>
bool templateNameFree(const List &templates, const QString &name)
{
    return !name.isEmpty() && templates.find(name) < 0;
}

// "&OK" of the load window: `templates` (with the deletions made in the window) replaces
// the list file, and the template at `chosen` is copied into `current`. With nothing
// chosen (an empty list, or every template deleted) only the list is written. False when
// the file could not be written; `current` has still taken the chosen template.
template <typename List, typename Definition>
[[nodiscard]] bool keepChosenTemplate(const List &templates, int chosen, Definition &current,
                                      const QString &settingsFolder)
{
    const bool saved = templates.save(settingsFolder);
    if (chosen >= 0 && chosen < templates.count())
        current = templates.at(chosen);
    return saved;
}

} // namespace numora::reports
