#include "core/regular_file.h"

#include "core/log_categories.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace numora {

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes)
{
    if (path.isEmpty())
        return std::nullopt;
    // Not blocking on open, and checking what was opened rather than the path, leaves no
    // moment in which the path could turn into a FIFO behind our back.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        qCInfo(lcSettings) << "cannot open" << path;
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_size > maxBytes) {
        qCWarning(lcSettings) << path << "is no regular file of at most" << maxBytes
                              << "bytes; not read";
        ::close(descriptor);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::nullopt;
    }
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxBytes) {
        qCWarning(lcSettings) << "could not read" << path << file.errorString();
        return std::nullopt;
    }
    return bytes;
}

} // namespace numora
