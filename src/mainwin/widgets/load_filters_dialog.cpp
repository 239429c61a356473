#include "mainwin/widgets/load_filters_dialog.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "platform/help_window.h"
#include "search/filter_templates.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::mainwin {

TLoadFiltersDlg::TLoadFiltersDlg(search::FilterTemplateList &templates, Prompt &prompt, QWidget *parent)
    : QDialog(parent), templates_(templates), prompt_(prompt), names_(new QListWidget(this)),
      delete_(new QPushButton(QStringLiteral("&Delete"), this))
{
    setWindowTitle(QStringLiteral("Load Filter Template"));
    auto *caption = new QLabel(QStringLiteral("Filter &Templates:"), this);
    caption->setBuddy(names_);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(delete_, QDialogButtonBox::ActionRole);
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(delete_, &QPushButton::clicked, this, &TLoadFiltersDlg::deleteSelected);
    connect(names_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] {
        platform::showHelp(this, help::FilterTemplates);
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(names_, 1);
    layout->addWidget(buttons);
    listNames();
}

void TLoadFiltersDlg::listNames()
{
    names_->clear();
    for (int i = 0; i < templates_.count(); ++i)
        names_->addItem(templates_.item(i).name);
    names_->setCurrentRow(names_->count() > 0 ? 0 : -1);
    delete_->setEnabled(names_->count() > 0);
}

std::optional<QString> TLoadFiltersDlg::chosenName() const
{
    if (!names_->currentItem())
        return std::nullopt;
    return names_->currentItem()->text();
}

void TLoadFiltersDlg::deleteSelected()
{
    const int row = names_->currentRow();
    if (row < 0 || !prompt_.confirm(QStringLiteral("Delete Selected Template?")))
        return;
    templates_.remove(templates_.find(names_->item(row)->text()));
    templates_.saveList(QDir(templates_.settingsFolder()).filePath(settings::kFilterTemplatesFile), prompt_);
    listNames();
    names_->setCurrentRow(std::min(row, names_->count() - 1));
}

std::optional<QString> chooseFilterTemplate(search::FilterTemplateList &templates, Prompt &prompt, QWidget *parent)
{
    TLoadFiltersDlg dialog(templates, prompt, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenName();
}

} // namespace numora::mainwin
