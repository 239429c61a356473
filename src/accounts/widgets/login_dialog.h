#pragma once
// TLoginDlg: the user ID and password, captioned "Login" at start-up and "Security Check"
// before a destructive operation. Which boxes show follows accounts::loginFields(); the
// login steps themselves are accounts::logIn().

#include "accounts/login.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;

namespace numora::accounts {

class TLoginDlg : public QDialog {
    Q_OBJECT
public:
    TLoginDlg(const QString &caption, const LoginFields &fields, QWidget *parent = nullptr);

    QLineEdit *userIdBox() const { return userId_; }
    QLineEdit *passwordBox() const { return password_; }
    LoginAttempt attempt() const;

    // Shows the window modally: what was typed on OK, nothing on Cancel.
    static std::optional<LoginAttempt> ask(const QString &caption,
                                           const settings::ProgramOptions &options,
                                           QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *userId_;
    QLineEdit *password_;
    bool passwordFocused_;
};

inline const QString kLoginCaption = QStringLiteral("Login");
inline const QString kSecurityCheckCaption = QStringLiteral("Security Check");

} // namespace numora::accounts
