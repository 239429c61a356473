#pragma once
// The user accounts of a shared installation: users.lst, a list container of `TUserRec`
// items (UserAccount), each
//   number (2 bytes, raw), name, user ID, password, data directory (short texts
//   scrambled with kUserAccountFileKey), status (1 byte), public access (1 byte).
// The file is read from the data root and, when it is not there, from the program
// folder; it is always written to the data root.
//
// Writes replace the file whole (a reader sees the old list or the new one, never a
// part), store every password as a hash, and are refused for a list whose reading
// stopped at damage: writing it back would lose every account after the damage.

#include "settings/folders.h"

#include <QList>
#include <QStringList>
#include <QString>

namespace numora::accounts {

inline constexpr char kUserAccountFile[] = "users.lst";
// Private folders are numbered from 1 to this.
inline constexpr int kLastAccountNumber = 9999;

// An item of the list begins with the number's low byte, and a reader takes a 0 byte
// there for the end of the list: an account numbered 256, 512 ... would end the list
// early for every reader, losing it and all accounts after it. Such numbers are never
// given out.
constexpr bool isStorableAccountNumber(int number)
{
    return number >= 1 && number <= kLastAccountNumber && number % 256 != 0;
}

enum class AccountStatus : quint8 { Active = 0, NotActive = 1 };
enum class PublicAccess : quint8 { ReadAndWrite = 0, ReadOnly = 1, None = 2 };

// TUserRec.
struct UserAccount {
    int number = 0;
    QString name;
    QString userId;
    // A hash text, or the password itself when an earlier version wrote the file; compare
    // with settings::passwordMatches().
    QString password;
    // As stored; where the folder really is comes from accountFolderName().
    QString dataDirectory;
    AccountStatus status = AccountStatus::Active;
    PublicAccess publicAccess = PublicAccess::ReadAndWrite;
    // Set by the reader when the status or access byte held a value no version writes.
    // Such a byte is damage, and damage must never grant: it was read as "Not Active" or
    // "None", and the supervisor is told so when the accounts window opens.
    bool readAsRestrictive = false;

    bool operator==(const UserAccount &) const = default;
};

// TUserList: the accounts in file order.
struct UserAccountList {
    QList<UserAccount> accounts;
    // False when reading stopped at damage: the list holds the accounts before it and must
    // not be written back.
    bool whole = true;

    // The first account of that name or user ID (exact comparison); -1 for none.
    qsizetype indexOfName(const QString &name) const;
    qsizetype indexOfUserId(const QString &userId) const;
    // The names of the accounts read as more restrictive than their damaged bytes said.
    QStringList namesReadAsRestrictive() const;
};

QByteArray encodeUserAccounts(const QList<UserAccount> &accounts);
UserAccountList decodeUserAccounts(const QByteArray &bytes);

// users.lst of the data root, else of the program folder; a missing file in both gives an
// empty, whole list.
UserAccountList readUserAccounts(const settings::Folders &folders);

enum class AccountsWrite { Written, RefusedDamaged, Failed };
// Writes `list` to the data root's users.lst, passwords hashed.
[[nodiscard]] AccountsWrite writeUserAccounts(const settings::Folders &folders,
                                              const UserAccountList &list);

// The name of the account's private folder under the data root: the stored data
// directory when it is one plain folder name, else "data" and the number in four digits.
// An empty name, ".", "..", a path or the public folder's name would put the account's
// database (and, on deletion, its removal) somewhere else in the data root or outside it.
QString accountFolderName(const UserAccount &account);
QString defaultAccountFolderName(int number);
QString accountFolder(const settings::Folders &folders, const UserAccount &account);

} // namespace numora::accounts
