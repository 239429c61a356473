#include "search/widgets/load_filters_dialog.h"

#include "core/help_topics.h"
#include "mainwin/template_saving.h"
#include "search/filter_templates.h"

#include <QListWidget>

namespace numora::search {

TLoadFiltersDlg::TLoadFiltersDlg(FilterTemplateList &templates, Prompt &prompt, QWidget *parent)
    : platform::TemplatePickerDialog({.title = QStringLiteral("Load Filter Template"),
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

QStringList TLoadFiltersDlg::removeTemplate(int row)
{
    (void)mainwin::deleteTemplate(templates_, names()->item(row)->text(), prompt_); // the user was told
    return templateNames();
}

std::optional<QString> chooseFilterTemplate(FilterTemplateList &templates, Prompt &prompt, QWidget *parent)
{
    TLoadFiltersDlg dialog(templates, prompt, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenName();
}

} // namespace numora::search
