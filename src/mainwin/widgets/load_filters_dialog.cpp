#include "mainwin/widgets/load_filters_dialog.h"

#include "core/help_topics.h"
#include "search/filter_templates.h"

#include <QDir>
#include <QListWidget>

namespace numora::mainwin {

TLoadFiltersDlg::TLoadFiltersDlg(search::FilterTemplateList &templates, Prompt &prompt, QWidget *parent)
    : TemplatePickerDialog({.title = QStringLiteral("Load Filter Template"),
                            .caption = QStringLiteral("Filter &Templates:"),
                            .deleteQuestion = QStringLiteral("Delete Selected Template?"),
                            .helpContext = help::FilterTemplates},
                           prompt, parent),
      templates_(templates)
{
    showNames(templateNames());
}

QStringList TLoadFiltersDlg::templateNames() const
{
    QStringList names;
    for (int i = 0; i < templates_.count(); ++i)
        names << templates_.item(i).name;
    return names;
}

std::optional<QString> TLoadFiltersDlg::chosenName() const
{
    if (!names()->currentItem())
        return std::nullopt;
    return names()->currentItem()->text();
}

// Deleting writes filters.tml at once, so the list never names a settings file that is gone.
QStringList TLoadFiltersDlg::removeTemplate(int row)
{
    templates_.remove(templates_.find(names()->item(row)->text()));
    templates_.saveList(QDir(templates_.settingsFolder()).filePath(settings::kFilterTemplatesFile), prompt_);
    return templateNames();
}

std::optional<QString> chooseFilterTemplate(search::FilterTemplateList &templates, Prompt &prompt, QWidget *parent)
{
    TLoadFiltersDlg dialog(templates, prompt, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenName();
}

} // namespace numora::mainwin
