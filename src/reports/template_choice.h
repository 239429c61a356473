#pragma once
// What a template load window ("Load Report Template", "Load Label Template") decided
// when closed with "&OK": which templates are kept, as positions of the list it showed,
// and which of those is selected. The caller writes the list back and copies the
// selected template; closed any other way the window decides nothing.

#include "core/prompt.h"
#include "core/definition_list.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace numora::reports {

inline constexpr char kNameInUseMessage[] = "This Name Is Already In Use. Please Try Again.";

struct TemplateChoice {
    std::vector<int> kept;
    int selected = -1; // index into `kept`; -1 for none

    // The position (in the list shown) of the selected template, or -1.
    int selectedPosition() const
    {
        return selected >= 0 && std::size_t(selected) < kept.size() ? kept[std::size_t(selected)]
                                                                    : -1;
    }
};

// "&Save"'s name: asks through `askName` (nothing when cancelled) until the name is
// neither empty nor one of `templates`, telling the user each time it is.
template <typename Definition, const char *FileName>
std::optional<QString> newTemplateName(const DefinitionList<Definition, FileName> &templates,
                                       const std::function<std::optional<QString>()> &askName,
                                       Prompt &prompt)
{
    for (;;) {
        const std::optional<QString> name = askName();
        if (!name)
            return std::nullopt;
        if (!name->isEmpty() && templates.find(*name) < 0)
            return name;
        prompt.inform(QString::fromLatin1(kNameInUseMessage), MessageKind::Information);
    }
}

// Drops the templates not kept and returns the selected one, if any.
template <typename Definition, const char *FileName>
std::optional<Definition> applyTemplateChoice(DefinitionList<Definition, FileName> &templates,
                                              const TemplateChoice &choice)
{
    std::optional<Definition> selected;
    const int chosen = choice.selectedPosition();
    if (chosen >= 0 && chosen < templates.count())
        selected = templates.at(chosen);
    for (int position = templates.count() - 1; position >= 0; --position)
        if (std::find(choice.kept.begin(), choice.kept.end(), position) == choice.kept.end())
            templates.remove(position);
    return selected;
}

} // namespace numora::reports
