#pragma once
// Filter templates (".flt", "TFilterTemplateList"): named copies of the filter, each in
// its own file in the filter file's format, listed in filters.tml. Storing one writes
// the current filter; loading one replaces it. filter.dat, the filter of the last run,
// is read and written here too.

#include "search/filter_list.h"
#include "search/filter_marking.h"
#include "settings/template_list.h"

#include <optional>

namespace numora {
class Progress;
class Prompt;
} // namespace numora

namespace numora::search {

class FilterTemplateList : public settings::SettingsTemplateList {
public:
    // `filter` must outlive the list.
    explicit FilterTemplateList(FilterList &filter);
};

// Replaces the filter with template `name`. When it cannot be read, the filter of
// filter.dat in the settings folder comes back and the user is told "Error Loading
// Template.". True when the template was loaded.
[[nodiscard]] bool loadFilterTemplate(FilterTemplateList &templates, const QString &name, FilterList &filter,
                        Prompt &prompt);

// The quick filter of the sort bar's menu: template `name` becomes the filter and a
// filter pass marks the records by it (none when it holds no conditions, so the marks
// of before stay). Nothing when the template could not be loaded; the user was told.
// `templates` must be the template list of `state.filter`. The caller then shows the
// "Normal Filter" scope whether or not a pass ran.
[[nodiscard]] std::optional<FilterPassResult> applyQuickFilter(FilterTemplateList &templates, const QString &name,
                                                               SearchState &state, store::Table &table,
                                                               Progress &progress, Prompt &prompt);

// filter.dat in `settingsFolder`: a missing or damaged file leaves the filter empty.
[[nodiscard]] bool loadFilterFile(FilterList &filter, const QString &settingsFolder);
// Tells the user "Error Saving Filter to a file." when it cannot be written.
[[nodiscard]] bool saveFilterFile(const FilterList &filter, const QString &settingsFolder, Prompt &prompt);

} // namespace numora::search
