#pragma once
// "User Account": one account's name, user ID, password, status and access to the public
// folder. On Edit the data directory shows read-only; a new account has none yet. The
// stored password is never shown: the box starts empty and an empty box leaves the
// password as it is. "No password" takes it away (and is ticked for an account that has
// none), so the box is not used while it is ticked.

#include "accounts/account_editing.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace numora::accounts {

class TUserAccountDlg : public QDialog {
    Q_OBJECT
public:
    // `account` fills the window for an edit; nothing opens it for a new account.
    // `mayAccept` has the last word on OK once name and user ID are filled in; the window
    // stays open when it says no (it tells the user why).
    TUserAccountDlg(const UserAccount *account, std::function<bool(const AccountFields &)> mayAccept,
                    QWidget *parent = nullptr);

    AccountFields fields() const;

    QLineEdit *nameBox() const { return name_; }
    QLineEdit *userIdBox() const { return userId_; }
    QLineEdit *passwordBox() const { return password_; }
    QCheckBox *noPasswordBox() const { return noPassword_; }
    // Nothing for a new account.
    QLineEdit *dataDirectoryBox() const { return dataDirectory_; }
    QButtonGroup *statusGroup() const { return status_; }
    QButtonGroup *accessGroup() const { return access_; }

    void accept() override;

private:
    QLineEdit *name_;
    QLineEdit *userId_;
    QLineEdit *password_;
    QCheckBox *noPassword_;
    QLineEdit *dataDirectory_ = nullptr;
    QButtonGroup *status_;
    QButtonGroup *access_;
    std::function<bool(const AccountFields &)> mayAccept_;
};

} // namespace numora::accounts
