#include "mainwin/widgets/load_color_template_dialog.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "platform/help_window.h"
#include "settings/colour_editing.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace numora::mainwin {

TLoadColorTemplateDlg::TLoadColorTemplateDlg(settings::ColourScheme &scheme, const QString &settingsFolder,
                                             Prompt &prompt, QWidget *parent)
    : QDialog(parent), scheme_(scheme), settingsFolder_(settingsFolder), prompt_(prompt),
      names_(new QListWidget(this)), delete_(new QPushButton(QStringLiteral("&Delete"), this))
{
    setWindowTitle(QStringLiteral("Load Color Template"));
    templates_.load(QDir(settingsFolder).filePath(QString::fromLatin1(settings::kColourTemplatesFile)));
    auto *caption = new QLabel(QStringLiteral("Color Templates:"), this);
    caption->setBuddy(names_);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(delete_, QDialogButtonBox::ActionRole);
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(delete_, &QPushButton::clicked, this, &TLoadColorTemplateDlg::deleteSelected);
    connect(names_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] { platform::showHelp(this, help::ColorTemplates); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(names_, 1);
    layout->addWidget(buttons);
    listNames();
    names_->setCurrentRow(names_->count() > 0 ? 0 : -1);
}

void TLoadColorTemplateDlg::listNames()
{
    names_->clear();
    for (int i = 0; i < templates_.count(); ++i)
        names_->addItem(templates_.item(i).name);
    delete_->setEnabled(names_->count() > 0);
}

void TLoadColorTemplateDlg::deleteSelected()
{
    const int row = names_->currentRow();
    if (row < 0 || !prompt_.confirm(QStringLiteral("Delete Selected Color Template?")))
        return;
    templates_.remove(row);
    listNames();
    names_->setCurrentRow(std::min(row, names_->count() - 1));
}

void TLoadColorTemplateDlg::accept()
{
    const int row = names_->currentRow();
    settings::takeColourTemplate(templates_, row >= 0 ? std::optional<int>(row) : std::nullopt, scheme_,
                                 settingsFolder_, prompt_);
    QDialog::accept();
}

} // namespace numora::mainwin
