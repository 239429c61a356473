#pragma once
// Serialises the read-change-write of a settings file that several running copies share
// (options.dat, the template lists, users.lst): each re-reads the file under the lock and
// writes it whole, so none writes back a file that lacks another's change. The lock lives
// on a file of its own beside the settings file ("<name>.lock"), since the settings file
// itself is replaced by a rename on every write. Readers need no lock: they always see a
// whole file.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace numora::settings {

class SettingsFileLock {
public:
    // Waits up to `timeoutMs` for the lock on `settingsFile`.
    explicit SettingsFileLock(const QString &settingsFile, int timeoutMs = 15000);
    ~SettingsFileLock();
    SettingsFileLock(const SettingsFileLock &) = delete;
    SettingsFileLock &operator=(const SettingsFileLock &) = delete;

    bool held() const { return held_; }
    // Why the lock is not held, for the user.
    const QString &failure() const { return failure_; }

private:
    int fd_ = -1;
    bool held_ = false;
    QString failure_;
};

// Under the file's lock: reads it (nothing when there is none or it cannot be read), lets
// `merge` make the new contents from what it holds now, and writes them whole. False,
// with the reason logged, when the lock or the write failed.
using SettingsMerge = std::function<QByteArray(const std::optional<QByteArray> &onDisk)>;
[[nodiscard]] bool mergeIntoSettingsFile(const QString &path, const SettingsMerge &merge);

// Copies into `onDisk` each of the named members whose value this run changed (`read`
// holds them as the run read them, `now` as they are), leaving every other member as
// another copy may have written it.
template <typename Record, typename... Types>
void takeChangedFields(Record &onDisk, const Record &read, const Record &now, Types Record::*...members)
{
    ((now.*members != read.*members ? void(onDisk.*members = now.*members) : void()), ...);
}

} // namespace numora::settings
