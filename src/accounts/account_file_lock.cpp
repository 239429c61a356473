#include "accounts/account_file_lock.h"

#include "accounts/user_accounts.h"

#include "store/file_lock.h"
#include "store/store_error.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace numora::accounts {

AccountFileLock::AccountFileLock(const settings::Folders &folders, int timeoutMs)
{
    const QByteArray path =
        QFile::encodeName(folders.dataRoot + QLatin1Char('/') + QLatin1String(kUserAccountFile)
                          + QLatin1String(".lock"));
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

AccountFileLock::~AccountFileLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the description releases its lock
}

} // namespace numora::accounts
