#pragma once
// What a template load window ("Load Report Template", "Load Label Template") decided
// when closed with "&OK": which templates are kept, as positions of the list it showed,
// and which of those is selected. The caller writes the list back and copies the
// selected template; closed any other way the window decides nothing.

#include <cstddef>
#include <vector>

namespace numora::reports {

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

} // namespace numora::reports
