#pragma once
// The rules of the "User Accounts" window: new accounts get a number and a private folder,
// edits keep names unique, and deletion removes the account's folder. The window reads
// the list when it opens and writes it when it closes; the rules work on that copy.
//
// The list is found by name, so two accounts of one name would make Delete remove the
// wrong person's data: an edit to a name another account has is refused. A new account
// never reuses a number whose folder still holds files (a deletion that failed half-way),
// since the new user would find someone else's data there.

#include "accounts/user_accounts.h"

#include "core/prompt.h"

#include <QStringList>

namespace numora::accounts {

// What the "User Account" window gathers. An empty password on an edit leaves the stored
// one as it is, since the window never shows a stored password; taking the password away
// is its own choice, `noPassword`.
struct AccountFields {
    QString name;
    QString userId;
    QString password;
    AccountStatus status = AccountStatus::Active;
    PublicAccess publicAccess = PublicAccess::ReadAndWrite;
    bool noPassword = false;
};

// Name and user ID are both needed before OK closes the window.
bool accountFieldsComplete(const AccountFields &fields);

// Deleting a user and his data takes "YES" typed exactly: this cannot be undone.
inline bool isDeletionConfirmed(const QString &typed)
{
    return typed == QLatin1String("YES");
}

namespace message {
inline const QString kCouldNotCreateDataDirectory = QStringLiteral("Could not create data directory!");
inline const QString kNameInUse =
    QStringLiteral("Another user account already has this name!\rPlease choose another name.");
inline const QString kNoAccountNumberLeft =
    QStringLiteral("No more user accounts can be added: every account number up to 9999 is in "
                   "use.");
inline const QString kAccountFileDamaged =
    QStringLiteral("The user account file (users.lst) is damaged, so it was not changed:\rit "
                   "would lose the accounts after the damage.");
// Shown to the supervisor when the accounts window opens over accounts whose status or
// access byte was damaged.
inline QString accountsReadAsRestrictive(const QStringList &names)
{
    return QStringLiteral("The user account file (users.lst) holds a status or public files access "
                          "that is not valid for: %1.\rThese accounts are shown as \"Not Active\" "
                          "or with \"None\" access until you set them again.")
        .arg(names.join(QStringLiteral(", ")));
}
inline const QString kCouldNotSaveAccounts =
    QStringLiteral("Could not save the user accounts (users.lst)!");
} // namespace message

// Tells the user why users.lst was not written, if it was not; true when it was.
bool reportAccountsWrite(AccountsWrite written, Prompt &prompt, const QString &detail = {});

class UserAccountsEditor {
public:
    // Reads users.lst.
    UserAccountsEditor(const settings::Folders &folders, Prompt &prompt);

    const UserAccountList &list() const { return list_; }
    // The account names in sorted order, as the window lists them.
    QStringList sortedNames() const;
    const UserAccount *find(const QString &name) const;

    // The number a new account gets now; 0 when none from 1 to 9999 is free.
    int nextNumber() const;
    // Adds an account of a name no account has, with a new number and its private folder
    // (a failure to create the folder is reported and the account kept). False when the
    // name is in use or no number is left (reported).
    bool add(const AccountFields &fields);
    // Whether `fields` may replace the account called `name`: not with a name another
    // account has (reported).
    bool mayEdit(const QString &name, const AccountFields &fields);
    void edit(const QString &name, const AccountFields &fields);
    // Removes the account and its private folder with the BACKUP subfolder, never
    // anything outside the data root.
    void remove(const QString &name);

    // Writes users.lst; a list read up to damage is not written. Failures are reported.
    bool save();

private:
    bool numberFree(int number) const;

    settings::Folders folders_;
    Prompt &prompt_;
    UserAccountList list_;
};

} // namespace numora::accounts
