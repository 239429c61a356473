#pragma once
// Filter templates (".flt", "TFilterTemplateList"): named copies of the filter, each in
// its own file in the filter file's format, listed in filters.tml. Storing one writes
// the current filter; loading one replaces it. filter.dat, the filter of the last run,
// is read and written here too.

#include "search/filter_list.h"
#include "settings/template_list.h"

namespace numora {
class Prompt;
}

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

// filter.dat in `settingsFolder`: a missing or damaged file leaves the filter empty.
[[nodiscard]] bool loadFilterFile(FilterList &filter, const QString &settingsFolder);
// Tells the user "Error Saving Filter to a file." when it cannot be written.
[[nodiscard]] bool saveFilterFile(const FilterList &filter, const QString &settingsFolder, Prompt &prompt);

} // namespace numora::search
