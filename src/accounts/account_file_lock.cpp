#include "accounts/account_file_lock.h"

#include "accounts/user_accounts.h"

namespace numora::accounts {

AccountFileLock::AccountFileLock(const settings::Folders &folders, int timeoutMs)
    : SettingsFileLock(folders.dataRoot + QLatin1Char('/') + QLatin1String(kUserAccountFile), timeoutMs)
{
}

} // namespace numora::accounts
