#include "accounts/widgets/login_dialog.h"

#include "accounts/widgets/dialog_buttons.h"

#include "core/help_topics.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace numora::accounts {

namespace {
constexpr int kUserIdMaxLength = 10;
constexpr int kPasswordMaxLength = 20;
} // namespace

TLoginDlg::TLoginDlg(const QString &caption, const LoginFields &fields, QWidget *parent)
    : QDialog(parent), userId_(new QLineEdit(this)), password_(new QLineEdit(this)),
      passwordFocused_(fields.passwordFocused)
{
    setWindowTitle(caption);
    setObjectName(QStringLiteral("TLoginDlg"));
    userId_->setObjectName(QStringLiteral("UserID"));
    userId_->setMaxLength(kUserIdMaxLength);
    userId_->setText(fields.presetUserId);
    password_->setObjectName(QStringLiteral("Password"));
    makePasswordBox(*password_, kPasswordMaxLength);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&User ID:"), userId_);
    form->addRow(QStringLiteral("&Password:"), password_);
    form->setRowVisible(userId_, fields.userIdShown);
    form->setRowVisible(password_, fields.passwordShown);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(addOkCancelHelp(*this, help::Login));
    setMinimumWidth(300);
}

void TLoginDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    (passwordFocused_ ? password_ : userId_)->setFocus();
}

LoginAttempt TLoginDlg::attempt() const
{
    return {userId_->text(), password_->text()};
}

std::optional<LoginAttempt> TLoginDlg::ask(const QString &caption,
                                           const settings::ProgramOptions &options,
                                           QWidget *parent)
{
    TLoginDlg dialog(caption, loginFields(options), parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.attempt();
}

} // namespace numora::accounts
