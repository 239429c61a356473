#pragma once
// The group header check of both grouping levels: a level's header is due when its
// group field's text differs from the last one seen. Each check that sees a new value
// moves the level's group counter on, which is how the page names of two- and
// three-level reports come about (group_site.h).

#include "html/font_tags.h"

#include <QString>

#include <array>
#include <optional>

namespace numora::html {

// The group texts of the current record; unset for a level without a group field.
struct GroupTexts {
    std::array<std::optional<QString>, 2> levels;
};

// Starts as no text a field value can equal.
inline const QString kNoGroupYet = QStringLiteral("\x01\x02\x03");

class GroupHeaders {
public:
    // `counters` are the first- and second-level group counters; `countsFirstLevel` is
    // false where first-level counting belongs to the group list alone (three levels).
    GroupHeaders(std::array<int, 2> &counters, bool countsFirstLevel, const FontTags &look, bool display)
        : counters_(counters), countsFirstLevel_(countsFirstLevel), look_(look), display_(display)
    {}

    void check(PageOutput &out, const GroupTexts &texts);

private:
    std::array<int, 2> &counters_;
    bool countsFirstLevel_;
    FontTags look_;
    bool display_;
    std::array<QString, 2> last_{kNoGroupYet, kNoGroupYet};
};

} // namespace numora::html
