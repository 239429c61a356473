#include "settings/colour_editing.h"

#include "core/prompt.h"
#include "settings/settings_messages.h"

#include <QDir>

#include <algorithm>
#include <array>

namespace numora::settings {

namespace {

using E = SchemeElement;

ColourGroupChoices group(const char *caption, std::initializer_list<std::pair<const char *, E>> choices)
{
    ColourGroupChoices result{QString::fromLatin1(caption), {}};
    for (const auto &[choice, element] : choices)
        result.choices.push_back({QString::fromLatin1(choice), element});
    return result;
}

const std::array<ColourGroupChoices, 5> &groupTable()
{
    // In the order of ColourGroup.
    static const std::array<ColourGroupChoices, 5> table = {
        group("Record Buttons", {{"Text Color", E::RecordButtonText},
                                 {"Bgnd Color", E::RecordButtonBackground},
                                 {"Selected Button Text Color", E::SelectedRecordButtonText},
                                 {"Selected Button Bgnd Color", E::SelectedRecordButtonBackground}}),
        group("Single-Line Fields", {{"Text Color", E::TextFieldText}, {"Bgnd Color", E::TextFieldBackground}}),
        group("Multi-Line Fields",
              {{"Text Color", E::MultiLineFieldText}, {"Bgnd Color", E::MultiLineFieldBackground}}),
        group("Currency Fields", {{"Positive Color", E::PositiveCurrencyText},
                                  {"Negative Color", E::NegativeCurrencyText},
                                  {"Bgnd Color", E::CurrencyBackground}}),
        group("Labels", {{"Text Color", E::FormLabelsText}, {"Bgnd Color", E::FormLabelsBackground}}),
    };
    return table;
}

QString templatesPath(const QString &settingsFolder)
{
    return QDir(settingsFolder).filePath(QString::fromLatin1(kColourTemplatesFile));
}

void saveTemplates(const ColourTemplateList &templates, const QString &settingsFolder, Prompt &prompt)
{
    const QString path = templatesPath(settingsFolder);
    if (!templates.save(path))
        prompt.inform(message::kCouldNotSaveTemplateList, MessageKind::Error, path);
}

} // namespace

const ColourGroupChoices &colourGroupChoices(ColourGroup group)
{
    return groupTable().at(size_t(group));
}

bool SchemeSnapshot::changed(const ColourGroupChoices &group) const
{
    return std::any_of(group.choices.begin(), group.choices.end(), [this](const ColourChoice &choice) {
        return scheme_.index(choice.element) != found_[size_t(choice.element)];
    });
}

void saveSchemeAsTemplate(const ColourScheme &scheme, const QString &name, const QString &settingsFolder,
                          Prompt &prompt)
{
    if (name.isEmpty())
        return;
    ColourTemplateList templates;
    templates.load(templatesPath(settingsFolder));
    if (!templates.add(name, scheme.indexes())) {
        prompt.inform(kDuplicateColourTemplate, MessageKind::Error);
        return;
    }
    saveTemplates(templates, settingsFolder, prompt);
}

void chooseColourTemplate(const ColourTemplateList &templates, std::optional<int> chosen, ColourScheme &scheme)
{
    if (chosen && *chosen >= 0 && *chosen < templates.count())
        scheme.setIndexes(templates.item(*chosen).indexes);
}

void takeColourTemplate(const ColourTemplateList &templates, std::optional<int> chosen, ColourScheme &scheme,
                        const QString &settingsFolder, Prompt &prompt)
{
    chooseColourTemplate(templates, chosen, scheme);
    saveTemplates(templates, settingsFolder, prompt);
}

void saveSchemeFile(const ColourScheme &scheme, const QString &databaseFolder, Prompt &prompt)
{
    const QString path = QDir(databaseFolder).filePath(QString::fromLatin1(kColourSchemeFile));
    if (!scheme.save(path))
        prompt.inform(message::kCouldNotSaveOptions, MessageKind::Error, path);
}

} // namespace numora::settings
