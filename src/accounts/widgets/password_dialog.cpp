#include "accounts/widgets/password_dialog.h"

#include "accounts/widgets/dialog_buttons.h"

#include "core/help_topics.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace numora::accounts {

TPasswordDlg::TPasswordDlg(const QString &question, QWidget *parent)
    : QDialog(parent), question_(new QLabel(question, this)), password_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Password Dialog"));
    makePasswordBox(*password_, 20);
    question_->setBuddy(password_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(question_);
    layout->addWidget(password_);
    layout->addWidget(addOkCancelHelp(*this, help::PasswordDialog));
    setMinimumWidth(300);
}

std::optional<QString> TPasswordDlg::ask(const QString &question, QWidget *parent)
{
    TPasswordDlg dialog(question, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.passwordBox()->text();
}

} // namespace numora::accounts
