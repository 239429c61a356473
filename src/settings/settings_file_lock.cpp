#include "settings/settings_file_lock.h"

#include "core/log_categories.h"
#include "core/value_stream.h"
#include "store/file_lock.h"
#include "store/store_error.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace numora::settings {

SettingsFileLock::SettingsFileLock(const QString &settingsFile, int timeoutMs)
{
    const QByteArray path = QFile::encodeName(settingsFile + QLatin1String(".lock"));
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        failure_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    try {
        store::FileLock::lock(fd_, 0, 1, store::LockKind::Exclusive, timeoutMs);
        held_ = true;
    } catch (const store::DatabaseError &error) {
        failure_ = error.message();
    }
}

SettingsFileLock::~SettingsFileLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the description releases its lock
}

bool mergeIntoSettingsFile(const QString &path, const SettingsMerge &merge)
{
    const SettingsFileLock lock(path);
    if (!lock.held()) {
        qCWarning(lcSettings) << "Could not lock" << path << ":" << lock.failure();
        return false;
    }
    return writeSettingsFile(path, merge(readSettingsFile(path)));
}

} // namespace numora::settings
