#include "options/widgets/load_color_template_dialog.h"

#include "core/help_topics.h"
#include "settings/colour_editing.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include <optional>

namespace numora::options {

TLoadColorTemplateDlg::TLoadColorTemplateDlg(settings::ColourScheme &scheme, const QString &settingsFolder,
                                             Prompt &prompt, bool readOnly, QWidget *parent)
    : platform::TemplatePickerDialog({.title = QStringLiteral("Load Color Template"),
                            .caption = QStringLiteral("Color Templates:"),
                            .deleteQuestion = QStringLiteral("Delete Selected Color Template?"),
                            .helpContext = help::ColorTemplates},
                           prompt, parent),
      scheme_(scheme), settingsFolder_(settingsFolder), readOnly_(readOnly)
{
    templates_.load(QDir(settingsFolder).filePath(QString::fromLatin1(settings::kColourTemplatesFile)));
    showNames(templateNames());
    deleteButton()->setVisible(!readOnly);
}

QStringList TLoadColorTemplateDlg::templateNames() const
{
    QStringList names;
    for (int i = 0; i < templates_.count(); ++i)
        names << templates_.item(i).name;
    return names;
}

// Only the window's copy loses the template: the file follows on OK.
QStringList TLoadColorTemplateDlg::removeTemplate(int row)
{
    templates_.remove(row);
    return templateNames();
}

void TLoadColorTemplateDlg::accept()
{
    const int row = names()->currentRow();
    const std::optional<int> chosen = row >= 0 ? std::optional<int>(row) : std::nullopt;
    if (readOnly_)
        settings::chooseColourTemplate(templates_, chosen, scheme_);
    else
        settings::takeColourTemplate(templates_, chosen, scheme_, settingsFolder_, prompt_);
    QDialog::accept();
}

} // namespace numora::options
