#include "accounts/widgets/user_accounts_dialog.h"

#include "accounts/widgets/user_account_dialog.h"

#include "core/help_topics.h"
#include "platform/help_window.h"
#include "platform/message_box_prompt.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace numora::accounts {

TUserAccountsDlg::TUserAccountsDlg(const settings::Folders &folders, Prompt &prompt, QWidget *parent)
    : QDialog(parent), editor_(folders, prompt), prompt_(prompt), names_(new QListWidget(this)),
      edit_(new QPushButton(QStringLiteral("&Edit"), this)),
      new_(new QPushButton(QStringLiteral("&New"), this)),
      delete_(new QPushButton(QStringLiteral("&Delete"), this)),
      close_(new QPushButton(QStringLiteral("&Close"), this))
{
    setWindowTitle(QStringLiteral("User Accounts"));
    names_->setAccessibleName(QStringLiteral("User Accounts"));
    askText = [this](const QString &caption, const QString &question) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, caption, question, QLineEdit::Normal, {}, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    runAccountWindow = [](TUserAccountDlg &window) { return window.exec(); };

    connect(edit_, &QPushButton::clicked, this, &TUserAccountsDlg::editSelected);
    connect(names_, &QListWidget::itemDoubleClicked, this, &TUserAccountsDlg::editSelected);
    connect(new_, &QPushButton::clicked, this, &TUserAccountsDlg::addAccount);
    connect(delete_, &QPushButton::clicked, this, &TUserAccountsDlg::deleteSelected);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [this] { platform::showHelp(this, help::UserAccounts); });

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {edit_, new_, delete_, close_})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(names_, 1);
    layout->addLayout(buttons);
    fillNames({});
    // A list read only up to damage cannot be saved, so nothing may change: a deletion
    // would remove the account's folder while the file kept the account.
    if (const QStringList damaged = editor_.list().namesReadAsRestrictive(); !damaged.isEmpty())
        prompt_.inform(message::accountsReadAsRestrictive(damaged), MessageKind::Warning);
    if (!editor_.list().whole) {
        prompt_.inform(message::kAccountFileDamaged, MessageKind::Error);
        for (QPushButton *button : {edit_, new_, delete_})
            button->setEnabled(false);
    }
}

void TUserAccountsDlg::fillNames(const QString &selected)
{
    names_->clear();
    names_->addItems(editor_.sortedNames());
    const QList<QListWidgetItem *> found = names_->findItems(selected, Qt::MatchExactly);
    names_->setCurrentRow(found.isEmpty() ? 0 : names_->row(found.first()));
    const bool any = names_->count() > 0 && editor_.list().whole;
    edit_->setEnabled(any);
    delete_->setEnabled(any);
}

QString TUserAccountsDlg::selectedName() const
{
    const QListWidgetItem *item = names_->currentItem();
    return item ? item->text() : QString();
}

void TUserAccountsDlg::editSelected()
{
    const QString name = selectedName();
    const UserAccount *account = editor_.find(name);
    if (!account)
        return;
    TUserAccountDlg window(account, [this, name](const AccountFields &fields) {
        return editor_.mayEdit(name, fields);
    }, this);
    if (runAccountWindow(window) != QDialog::Accepted)
        return;
    editor_.edit(name, window.fields());
    fillNames(window.fields().name);
}

void TUserAccountsDlg::addAccount()
{
    TUserAccountDlg window(nullptr, {}, this);
    if (runAccountWindow(window) != QDialog::Accepted)
        return;
    if (editor_.add(window.fields()))
        fillNames(window.fields().name);
}

void TUserAccountsDlg::deleteSelected()
{
    const QString name = selectedName();
    if (name.isNull())
        return;
    {
        // The user's folder goes with him: Enter alone must not say Yes to that.
        const platform::DefaultAnswer no(Button::No);
        if (!prompt_.confirm(QStringLiteral("Delete Selected User and his Data?")))
            return;
    }
    const std::optional<QString> typed =
        askText(QStringLiteral("Confirm User Deletion"), QStringLiteral("Type in YES:"));
    if (!typed || !isDeletionConfirmed(*typed))
        return;
    editor_.remove(name);
    fillNames({});
}

void TUserAccountsDlg::done(int result)
{
    // The list is written however the window closes: each change has been made already
    // (a deleted account's folder is gone), so the file must follow. A damaged list was
    // left alone, as the user was told when the window opened.
    if (editor_.list().whole)
        static_cast<void>(editor_.save()); // a failure has been shown to the user
    QDialog::done(result);
}

} // namespace numora::accounts
