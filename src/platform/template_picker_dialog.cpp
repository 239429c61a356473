#include "platform/template_picker_dialog.h"

#include "core/prompt.h"
#include "platform/help_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace numora::platform {

TemplatePickerDialog::TemplatePickerDialog(const TemplatePickerText &text, Prompt &prompt, QWidget *parent)
    : QDialog(parent), prompt_(prompt), deleteQuestion_(text.deleteQuestion), names_(new QListWidget(this)),
      delete_(new QPushButton(QStringLiteral("&Delete"), this))
{
    setWindowTitle(text.title);
    auto *caption = new QLabel(text.caption, this);
    caption->setBuddy(names_);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(delete_, QDialogButtonBox::ActionRole);
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(delete_, &QPushButton::clicked, this, &TemplatePickerDialog::deleteSelected);
    connect(names_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this,
            [this, context = text.helpContext] { platform::showHelp(this, context); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(names_, 1);
    layout->addWidget(buttons);
}

void TemplatePickerDialog::showNames(const QStringList &names)
{
    names_->clear();
    names_->addItems(names);
    names_->setCurrentRow(names_->count() > 0 ? 0 : -1);
    delete_->setEnabled(names_->count() > 0);
}

void TemplatePickerDialog::deleteSelected()
{
    const int row = names_->currentRow();
    if (row < 0 || !prompt_.confirm(deleteQuestion_))
        return;
    showNames(removeTemplate(row));
    names_->setCurrentRow(std::min(row, names_->count() - 1));
}

} // namespace numora::platform
