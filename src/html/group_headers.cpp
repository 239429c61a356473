/*
 * Compares each level's text with the last one seen. On a change it remembers the text, counts it
 * and writes it as a header in the stored look.
 */
#include "html/group_headers.h"

#include "html/html_markup.h"

namespace numora::html {

void GroupHeaders::check(PageOutput &out, const GroupTexts &texts)
{
    for (size_t level = 0; level < texts.levels.size(); ++level) {
        const std::optional<QString> &text = texts.levels[level];
        if (!text || *text == last_[level])
            continue;
        last_[level] = *text;
        // A new first-level group starts its second-level groups afresh.
        if (level == 0)
            last_[1] = kNoGroupYet;
        // Counters move on whether or not the header is shown.
        if (level == 1 || countsFirstLevel_)
            ++counters_[level];
        if (!display_)
            continue;
        look_.open(out);
        out.line(escapeText(*text) + (level == 0 ? QStringLiteral("<BR>") : QString()));
        look_.close(out);
    }
}

} // namespace numora::html
