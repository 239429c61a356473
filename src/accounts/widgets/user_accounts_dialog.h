#pragma once
// "User Accounts": the accounts by name, with Edit (also a double-click), New, Delete and
// Close. users.lst is read when the window opens and written when it closes; the rules
// are accounts::UserAccountsEditor.

#include "accounts/account_editing.h"

#include <QDialog>

#include <functional>
#include <optional>

class QListWidget;
class QPushButton;

namespace numora::accounts {

class TUserAccountDlg;

class TUserAccountsDlg : public QDialog {
    Q_OBJECT
public:
    TUserAccountsDlg(const settings::Folders &folders, Prompt &prompt, QWidget *parent = nullptr);

    // Asks a line of text (caption, question); nothing on Cancel. Deletion's "Type in
    // YES:" goes through it; tests answer it.
    std::function<std::optional<QString>(const QString &, const QString &)> askText;
    // Runs the "User Account" window; tests fill it in instead of a person.
    std::function<int(TUserAccountDlg &)> runAccountWindow;

    QListWidget *names() const { return names_; }
    QPushButton *editButton() const { return edit_; }
    QPushButton *newButton() const { return new_; }
    QPushButton *deleteButton() const { return delete_; }
    QPushButton *closeButton() const { return close_; }

    void editSelected();
    void addAccount();
    void deleteSelected();

    void done(int result) override;

private:
    void fillNames(const QString &selected);
    QString selectedName() const;

    UserAccountsEditor editor_;
    Prompt &prompt_;
    QListWidget *names_;
    QPushButton *edit_;
    QPushButton *new_;
    QPushButton *delete_;
    QPushButton *close_;
};

} // namespace numora::accounts
