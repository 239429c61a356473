/*
 * Lists template names so the user can choose one and delete others. kept_ maps each row still
 * listed to its position in the names given. Deleting removes the row and its kept_ entry
 * together, so rows and kept_ stay aligned. choice pairs kept_ with the current row of the
 * shortened list. ask runs the window modally and returns the choice only when the window is
 * accepted.
 */
#include "reports/widgets/load_template_dialog.h"

#include "core/prompt.h"
#include "reports/report_dialog_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::reports {

TLoadTemplateDlg::TLoadTemplateDlg(const QString &caption, const QString &listLabel,
                                   const QStringList &names, Prompt &prompt, QWidget *parent)
    : QDialog(parent), prompt_(prompt), names_(new QListWidget(this)),
      delete_(new QPushButton(tr("&Delete"), this)), ok_(new QPushButton(tr("&OK"), this))
{
    setWindowTitle(caption);
    // At the start every position is kept: for three names kept_ holds 0, 1, 2.
    for (int position = 0; position < names.size(); ++position)
        kept_.push_back(position);
    names_->addItems(names);
    // An empty list has no current row (-1), so the choice selects nothing and Delete does
    // nothing.
    names_->setCurrentRow(names.isEmpty() ? -1 : 0);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    // Only OK takes Enter; Delete is not auto-default, so it cannot be pressed by Enter when it
    // has focus.
    delete_->setAutoDefault(false);
    ok_->setDefault(true);

    auto *label = new QLabel(listLabel, this);
    label->setBuddy(names_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(delete_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(names_);
    layout->addLayout(buttons);

    connect(delete_, &QPushButton::clicked, this, &TLoadTemplateDlg::deleteSelected);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(names_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

TemplateChoice TLoadTemplateDlg::choice() const
{
    // `selected` is a row of the list as it now stands, -1 when no row is current; kept_ at that
    // row gives its original position.
    return TemplateChoice{.kept = kept_, .selected = names_->currentRow()};
}

void TLoadTemplateDlg::deleteSelected()
{
    const int row = names_->currentRow();
    // With no row selected, or when the user declines the question, nothing is removed.
    if (row < 0
        || !prompt_.confirm(QString::fromLatin1(kDeleteTemplateQuestion), MessageKind::Warning))
        return;
    // takeItem hands the item over, so it is deleted here. After deleting row 1 of three, kept_
    // holds 0, 2 and the last name moves up to row 1.
    delete names_->takeItem(row);
    kept_.erase(kept_.begin() + row);
}

std::optional<TemplateChoice> TLoadTemplateDlg::ask(QWidget *parent, const QString &caption,
                                                    const QString &listLabel,
                                                    const QStringList &names, Prompt &prompt)
{
    TLoadTemplateDlg window(caption, listLabel, names, prompt, parent);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.choice();
}

} // namespace numora::reports
