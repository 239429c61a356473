#include "accounts/account_editing.h"

#include "accounts/account_file_lock.h"

#include "core/folder_creation.h"
#include "core/log_categories.h"
#include "store/folder_lookup.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace numora::accounts {

namespace {

bool holdsEntries(const QString &folder)
{
    return !QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System
                                 | QDir::NoDotAndDotDot);
}

// Deletes the files of `folder` and then the folder. A link is removed as a link: what it
// points to is not the account's.
bool removeFolderOfFiles(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink())
        return QFile::remove(folder);
    if (!info.exists())
        return true;
    bool removed = true;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(
             QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        removed = QFile::remove(entry.filePath()) && removed;
    return QDir().rmdir(folder) && removed;
}

} // namespace

bool accountFieldsComplete(const AccountFields &fields)
{
    return !fields.name.isEmpty() && !fields.userId.isEmpty();
}

UserAccountsEditor::UserAccountsEditor(const settings::Folders &folders, Prompt &prompt)
    : folders_(folders), prompt_(prompt), list_(readUserAccounts(folders))
{
}

QStringList UserAccountsEditor::sortedNames() const
{
    QStringList names;
    for (const UserAccount &account : list_.accounts)
        names << account.name;
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    return names;
}

const UserAccount *UserAccountsEditor::find(const QString &name) const
{
    const qsizetype index = list_.indexOfName(name);
    return index < 0 ? nullptr : &list_.accounts[index];
}

bool UserAccountsEditor::numberFree(int number) const
{
    if (!isStorableAccountNumber(number))
        return false;
    const bool taken = std::any_of(list_.accounts.begin(), list_.accounts.end(),
                                   [number](const UserAccount &a) { return a.number == number; });
    return !taken
           && !holdsEntries(store::resolveInFolder(folders_.dataRoot,
                                                   defaultAccountFolderName(number)));
}

int UserAccountsEditor::nextNumber() const
{
    const int following = int(list_.accounts.size()) + 1;
    if (following <= kLastAccountNumber && numberFree(following))
        return following;
    for (int number = 1; number <= kLastAccountNumber; ++number)
        if (numberFree(number))
            return number;
    return 0;
}

bool UserAccountsEditor::add(const AccountFields &fields)
{
    if (list_.indexOfName(fields.name) >= 0)
        return false;
    const int number = nextNumber();
    if (number == 0) {
        prompt_.inform(message::kNoAccountNumberLeft, MessageKind::Warning);
        return false;
    }
    UserAccount account;
    account.number = number;
    account.name = fields.name;
    account.userId = fields.userId;
    account.password = fields.password;
    account.dataDirectory = defaultAccountFolderName(number);
    account.status = fields.status;
    account.publicAccess = fields.publicAccess;
    list_.accounts.append(account);

    const QString folder = accountFolder(folders_, account);
    if (const QString failure = makeFolderPath(settings::backupFolder(folder)); !failure.isEmpty())
        prompt_.inform(message::kCouldNotCreateDataDirectory, MessageKind::Warning, failure);
    return true;
}

bool UserAccountsEditor::mayEdit(const QString &name, const AccountFields &fields)
{
    if (fields.name == name || list_.indexOfName(fields.name) < 0)
        return true;
    prompt_.inform(message::kNameInUse, MessageKind::Warning);
    return false;
}

void UserAccountsEditor::edit(const QString &name, const AccountFields &fields)
{
    const qsizetype index = list_.indexOfName(name);
    if (index < 0)
        return;
    UserAccount &account = list_.accounts[index];
    account.name = fields.name;
    account.userId = fields.userId;
    if (fields.noPassword)
        account.password.clear();
    else if (!fields.password.isEmpty())
        account.password = fields.password;
    account.status = fields.status;
    account.publicAccess = fields.publicAccess;
    account.readAsRestrictive = false;
}

void UserAccountsEditor::remove(const QString &name)
{
    const qsizetype index = list_.indexOfName(name);
    if (index < 0)
        return;
    const QString folder = accountFolder(folders_, list_.accounts[index]);
    list_.accounts.removeAt(index);
    if (!removeFolderOfFiles(settings::backupFolder(folder)) || !removeFolderOfFiles(folder))
        qCWarning(lcSettings) << "the private folder" << folder
                              << "of a deleted account could not be removed whole";
}

bool UserAccountsEditor::save()
{
    const AccountFileLock lock(folders_);
    AccountsWrite written = AccountsWrite::Failed;
    if (lock.held())
        written = writeUserAccounts(folders_, list_);
    return reportAccountsWrite(written, prompt_, lock.failure());
}

bool reportAccountsWrite(AccountsWrite written, Prompt &prompt, const QString &detail)
{
    switch (written) {
    case AccountsWrite::Written: return true;
    case AccountsWrite::RefusedDamaged:
        prompt.inform(message::kAccountFileDamaged, MessageKind::Error);
        return false;
    case AccountsWrite::Failed:
        prompt.inform(message::kCouldNotSaveAccounts, MessageKind::Error, detail);
        return false;
    }
    return false;
}

} // namespace numora::accounts
