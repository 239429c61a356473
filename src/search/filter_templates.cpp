/*
 * Binds the settings template list to the filter through an adapter whose save and load go
 * straight to FilterList, so a template file has the filter file's format. Loading a template that
 * fails falls back to filter.dat, and the quick filter loads a template and then runs and reports
 * a filter pass.
 */
#include "search/filter_templates.h"

#include "core/prompt.h"
#include "store/folder_lookup.h"

namespace numora::search {

namespace {

class FilterTemplateKind : public settings::TemplateKind {
public:
    explicit FilterTemplateKind(FilterList &filter) : filter_(filter) {}

    QString extension() const override { return QStringLiteral(".flt"); }
    bool save(const QString &path) override { return filter_.save(path); }
    bool load(const QString &path) override { return filter_.load(path); }

private:
    FilterList &filter_;
};

} // namespace

FilterTemplateList::FilterTemplateList(FilterList &filter)
    : settings::SettingsTemplateList(std::make_unique<FilterTemplateKind>(filter), settings::kFilterTemplatesFile)
{
}

bool loadFilterTemplate(FilterTemplateList &templates, const QString &name, FilterList &filter,
                        Prompt &prompt)
{
    // When the template cannot be read, the filter is refilled from filter.dat so it does not stay
    // empty.
    if (templates.load(name))
        return true;
    (void)loadFilterFile(filter, templates.settingsFolder()); // a damaged filter.dat leaves it empty
    prompt.inform(QStringLiteral("Error Loading Template."), MessageKind::Error);
    return false;
}

std::optional<FilterPassResult> applyQuickFilter(FilterTemplateList &templates, const QString &name,
                                                SearchState &state, store::Table &table, Progress &progress,
                                                Prompt &prompt)
{
    if (!loadFilterTemplate(templates, name, state.filter, prompt))
        return std::nullopt;
    // An empty template still returns a result; the pass then marks nothing and has ran set to
    // false.
    FilterPassResult result = runFilterPass(state, table, progress);
    reportFilterPass(result, prompt);
    return result;
}

bool loadFilterFile(FilterList &filter, const QString &settingsFolder)
{
    return filter.load(store::resolveInFolder(settingsFolder, QString::fromLatin1(kFilterFile)));
}

bool saveFilterFile(const FilterList &filter, const QString &settingsFolder, Prompt &prompt)
{
    const QString path = store::resolveInFolder(settingsFolder, QString::fromLatin1(kFilterFile));
    if (filter.save(path))
        return true;
    // The full path goes with the message as its detail, so the user sees which file failed.
    prompt.inform(QStringLiteral("Error Saving Filter to a file."), MessageKind::Error, path);
    return false;
}

} // namespace numora::search
