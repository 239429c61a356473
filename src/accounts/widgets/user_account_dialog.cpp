#include "accounts/widgets/user_account_dialog.h"

#include "accounts/widgets/dialog_buttons.h"

#include "core/help_topics.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace numora::accounts {

namespace {

// A group box of radio buttons whose ids are their values.
QGroupBox *radioGroup(QWidget *parent, const QString &title, const QStringList &choices,
                      QButtonGroup *group, int checked)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    for (int id = 0; id < choices.size(); ++id) {
        auto *button = new QRadioButton(choices[id], box);
        group->addButton(button, id);
        layout->addWidget(button);
    }
    group->button(checked)->setChecked(true);
    return box;
}

QLineEdit *lineEdit(QWidget *parent, int maxLength, const QString &text = {})
{
    auto *edit = new QLineEdit(text, parent);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

TUserAccountDlg::TUserAccountDlg(const UserAccount *account,
                                 std::function<bool(const AccountFields &)> mayAccept,
                                 QWidget *parent)
    : QDialog(parent), name_(lineEdit(this, 40, account ? account->name : QString())),
      userId_(lineEdit(this, 10, account ? account->userId : QString())),
      password_(new QLineEdit(this)),
      noPassword_(new QCheckBox(QStringLiteral("No pass&word"), this)), status_(new QButtonGroup(this)),
      access_(new QButtonGroup(this)), mayAccept_(std::move(mayAccept))
{
    setWindowTitle(QStringLiteral("User Account"));
    makePasswordBox(*password_, 10);
    if (account)
        password_->setPlaceholderText(QStringLiteral("(unchanged)"));
    connect(noPassword_, &QCheckBox::toggled, password_, [this](bool none) {
        if (none)
            password_->clear();
        password_->setEnabled(!none);
    });
    noPassword_->setChecked(account && account->password.isEmpty());

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), name_);
    form->addRow(QStringLiteral("&User ID:"), userId_);
    form->addRow(QStringLiteral("&Password:"), password_);
    form->addRow(QString(), noPassword_);
    if (account) {
        dataDirectory_ = lineEdit(this, 255, account->dataDirectory);
        dataDirectory_->setReadOnly(true);
        form->addRow(QStringLiteral("Data Directory:"), dataDirectory_);
    }

    auto *choices = new QHBoxLayout;
    choices->addWidget(radioGroup(this, QStringLiteral("Status"),
                                  {QStringLiteral("Active"), QStringLiteral("Not Active")}, status_,
                                  account ? int(account->status) : 0));
    choices->addWidget(radioGroup(this, QStringLiteral("Public Files Access"),
                                  {QStringLiteral("Read and Write"), QStringLiteral("Read Only"),
                                   QStringLiteral("None")},
                                  access_, account ? int(account->publicAccess) : 0));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(choices);
    layout->addWidget(addOkCancelHelp(*this, help::UserAccount));
}

AccountFields TUserAccountDlg::fields() const
{
    return {name_->text(), userId_->text(), password_->text(),
            AccountStatus(status_->checkedId()), PublicAccess(access_->checkedId()),
            noPassword_->isChecked()};
}

void TUserAccountDlg::accept()
{
    const AccountFields typed = fields();
    if (!accountFieldsComplete(typed) || (mayAccept_ && !mayAccept_(typed)))
        return;
    QDialog::accept();
}

} // namespace numora::accounts
