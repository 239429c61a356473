#include "reports/widgets/load_template_dialog.h"

#include "core/prompt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::reports {

TLoadTemplateDlg::TLoadTemplateDlg(const QString &title, const QString &listCaption, const QStringList &names,
                                   Prompt &prompt, QWidget *parent)
    : QDialog(parent), prompt_(prompt), names_(new QListWidget(this)),
      delete_(new QPushButton(QStringLiteral("&Delete"), this))
{
    setWindowTitle(title);
    for (int position = 0; position < names.size(); ++position)
        remaining_.push_back(position);
    names_->addItems(names);
    names_->setCurrentRow(names.isEmpty() ? -1 : 0);
    auto *caption = new QLabel(listCaption, this);
    caption->setBuddy(names_);
    auto *buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok_->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(delete_, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(delete_, &QPushButton::clicked, this, &TLoadTemplateDlg::deleteSelected);
    connect(names_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(names_, &QListWidget::currentRowChanged, this, &TLoadTemplateDlg::enableDelete);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(names_, 1);
    layout->addWidget(buttons);
    enableDelete();
}

int TLoadTemplateDlg::chosen() const { return names_->currentItem() ? names_->currentRow() : -1; }

void TLoadTemplateDlg::deleteSelected()
{
    const int row = chosen();
    if (row < 0 || prompt_.ask(QString::fromLatin1(kDeleteTemplateQuestion), MessageKind::Warning,
                               Button::Yes | Button::No) != Button::Yes)
        return;
    remaining_.erase(remaining_.begin() + row);
    delete names_->takeItem(row);
    names_->setCurrentRow(std::min(row, names_->count() - 1));
    enableDelete();
}

void TLoadTemplateDlg::enableDelete() { delete_->setEnabled(chosen() >= 0); }

} // namespace numora::reports
