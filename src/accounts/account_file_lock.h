#pragma once
// Serialises the read-modify-write of users.lst between processes: a change of password
// in one and the accounts window in another must not each write back a list that lacks
// the other's change (see SettingsFileLock; the lock file is "users.lst.lock").

#include "settings/folders.h"
#include "settings/settings_file_lock.h"

namespace numora::accounts {

class AccountFileLock : public settings::SettingsFileLock {
public:
    // Waits up to `timeoutMs` for the lock.
    explicit AccountFileLock(const settings::Folders &folders, int timeoutMs = 15000);
};

} // namespace numora::accounts
