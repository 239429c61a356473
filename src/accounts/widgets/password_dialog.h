#pragma once
// "Password Dialog": one question ("Enter Your Old Password:", "Enter New Password:",
// "Reenter New Password:") and a masked box of at most 20 characters. The Password
// command asks its questions through it; the rules are accounts::PasswordChange.

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;

namespace numora::accounts {

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(const QString &question, QWidget *parent = nullptr);

    QLabel *question() const { return question_; }
    QLineEdit *passwordBox() const { return password_; }

    // Shows the window modally: the password typed on OK, nothing on Cancel.
    static std::optional<QString> ask(const QString &question, QWidget *parent);

private:
    QLabel *question_;
    QLineEdit *password_;
};

} // namespace numora::accounts
