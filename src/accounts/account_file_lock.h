#pragma once
// Serialises the read-modify-write of users.lst between processes: a change of password
// in one and the accounts window in another must not each write back a list that lacks
// the other's change. The lock lives on a file of its own beside users.lst
// ("users.lst.lock"), since users.lst itself is replaced by a rename on every write.
// Readers need no lock: they always see a whole file.

#include "settings/folders.h"

namespace numora::accounts {

class AccountFileLock {
public:
    // Waits up to `timeoutMs` for the lock.
    explicit AccountFileLock(const settings::Folders &folders, int timeoutMs = 15000);
    ~AccountFileLock();
    AccountFileLock(const AccountFileLock &) = delete;
    AccountFileLock &operator=(const AccountFileLock &) = delete;

    bool held() const { return held_; }
    // Why the lock is not held, for the user.
    const QString &failure() const { return failure_; }

private:
    int fd_ = -1;
    bool held_ = false;
    QString failure_;
};

} // namespace numora::accounts
