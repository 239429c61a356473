#include "store/posix_io.h"

#include "store/store_error.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace numora::store::posix {

namespace {

Q_LOGGING_CATEGORY(posixIo, "numora.store.io")

WriteFault writeFault = nullptr;
WriteFault syncFault = nullptr;
WriteFault accessFault = nullptr;
ChangeHook changeHook = nullptr;
int cutError = 0; // the errno value a CutAndFail write ends with

// Storage writes a page at a time: a write cut by power loss keeps whole pages.
constexpr qint64 PageSize = 4096;
constexpr qint64 SectorSize = 512;

[[noreturn]] void throwSystemError(const char *action, const QString &path)
{
    const int error = errno;
    throw DatabaseError(
        QStringLiteral("Cannot %1 %2: %3")
            .arg(QLatin1String(action), path, QString::fromLocal8Bit(std::strerror(error))),
        kindOfSystemError(error));
}

int openFlags(OpenMode mode)
{
    switch (mode) {
    case OpenMode::ReadOnly:
        return O_RDONLY;
    case OpenMode::ReadWrite:
        return O_RDWR;
    case OpenMode::CreateOrTruncate:
        return O_WRONLY | O_CREAT | O_TRUNC;
    }
    return O_RDONLY;
}

} // namespace

UniqueFd::~UniqueFd() { closeFile(fd_); }

UniqueFd &UniqueFd::operator=(UniqueFd &&other) noexcept
{
    if (this != &other) {
        closeFile(fd_);
        fd_ = other.release();
    }
    return *this;
}

int UniqueFd::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

UniqueFd openIfExists(const QString &path, OpenMode mode)
{
    const QByteArray nativePath = QFile::encodeName(path);
    // As a mode would: writing a file takes the file's permission, making one the
    // folder's as well.
    const bool refused = accessFault
                         && ((mode != OpenMode::ReadOnly && QFileInfo::exists(path) && accessFault(path) != 0)
                             || (mode == OpenMode::CreateOrTruncate && accessFault(QFileInfo(path).path()) != 0));
    if (refused) {
        errno = EACCES;
        throwSystemError("open", path);
    }
    int fd;
    do {
        fd = ::open(nativePath.constData(), openFlags(mode) | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno != ENOENT)
        throwSystemError("open", path);
    return UniqueFd(fd);
}

UniqueFd openFile(const QString &path, OpenMode mode)
{
    UniqueFd file = openIfExists(path, mode);
    if (file.get() < 0) {
        errno = ENOENT;
        throwSystemError("open", path);
    }
    return file;
}

void closeFile(int fd)
{
    // Not retried on EINTR: on Linux the descriptor is released either way.
    if (fd >= 0)
        ::close(fd);
}

qint64 fileSize(int fd, const QString &path)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        throwSystemError("inspect", path);
    return status.st_size;
}

namespace {
std::atomic<quint64> readCalls{0};
} // namespace

quint64 readCount() { return readCalls.load(std::memory_order_relaxed); }

QByteArray readAt(int fd, const QString &path, qint64 offset, qint64 size)
{
    readCalls.fetch_add(1, std::memory_order_relaxed);
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(size - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwSystemError("read", path);
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

void setWriteFault(WriteFault fault) { writeFault = fault; }

void setSyncFault(WriteFault fault) { syncFault = fault; }

void setAccessFault(WriteFault fault) { accessFault = fault; }

bool mayWrite(const QString &path)
{
    if (accessFault && accessFault(path) != 0)
        return false;
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

namespace {

void failIfInjected(WriteFault fault, const char *action, const QString &path)
{
    if (!fault)
        return;
    if (const int error = fault(path)) {
        errno = error;
        throwSystemError(action, path);
    }
}

} // namespace


void setChangeHook(ChangeHook hook) { changeHook = hook; }

namespace {

[[noreturn]] void killNow()
{
    // SIGKILL as a crash would: no destructor, no atexit, no buffered output.
    ::kill(::getpid(), SIGKILL);
    ::_exit(137); // not reached
}

const char *actionOf(FileChange change)
{
    switch (change) {
    case FileChange::Write:
        return "write";
    case FileChange::Truncate:
        return "shorten";
    case FileChange::Sync:
        return "flush";
    case FileChange::Rename:
        return "rename";
    case FileChange::Remove:
        return "delete";
    }
    return "change";
}

} // namespace

FaultAction beforeChange(FileChange change, const QString &path)
{
    if (change == FileChange::Write || change == FileChange::Sync)
        failIfInjected(writeFault, actionOf(change), path);
    if (change == FileChange::Sync)
        failIfInjected(syncFault, actionOf(change), path);
    if (!changeHook)
        return FaultAction::Proceed;
    const ChangeFault fault = changeHook(change, path);
    switch (fault.action) {
    case FaultAction::Proceed:
        return FaultAction::Proceed;
    case FaultAction::Fail:
        errno = fault.error;
        throwSystemError(actionOf(change), path);
    case FaultAction::Kill:
        killNow();
    case FaultAction::CutAndKill:
    case FaultAction::CutAtSectorAndKill:
        if (change != FileChange::Write)
            killNow();
        return fault.action;
    case FaultAction::CutAndFail:
        errno = fault.error;
        if (change != FileChange::Write)
            throwSystemError(actionOf(change), path);
        cutError = fault.error;
        return fault.action;
    }
    return FaultAction::Proceed;
}


namespace {

void writeAll(int fd, const QString &path, qint64 offset, QByteArrayView bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwSystemError("write", path);
        if (n == 0) {
            errno = EIO; // a regular file never accepts nothing; do not spin on it
            throwSystemError("write", path);
        }
        done += n;
    }
}

} // namespace

void writeAt(int fd, const QString &path, qint64 offset, QByteArrayView bytes)
{
    if (const FaultAction action = beforeChange(FileChange::Write, path); action != FaultAction::Proceed) {
        // Only the pages (or sectors) before the first boundary the write crosses reach
        // the disk; a write within one does not happen at all, unless it is to fail
        // rather than end the process, when half of it does.
        const qint64 unit = action == FaultAction::CutAtSectorAndKill ? SectorSize : PageSize;
        const qint64 firstBoundary = (offset / unit + 1) * unit;
        if (offset + bytes.size() > firstBoundary)
            writeAll(fd, path, offset, bytes.first(firstBoundary - offset));
        else if (action == FaultAction::CutAndFail)
            writeAll(fd, path, offset, bytes.first(bytes.size() / 2));
        if (action == FaultAction::CutAndFail) {
            errno = cutError;
            throwSystemError("write", path);
        }
        killNow();
    }
    writeAll(fd, path, offset, bytes);
}

void truncateFile(int fd, const QString &path, qint64 size)
{
    beforeChange(FileChange::Truncate, path);
    int result;
    do {
        result = ::ftruncate(fd, size);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        throwSystemError("shorten", path);
}

void syncData(int fd, const QString &path)
{
    beforeChange(FileChange::Sync, path);
    if (::fdatasync(fd) != 0)
        throwSystemError("flush", path);
}

void syncFile(const QString &path)
{
    const UniqueFd file = openFile(path, OpenMode::ReadOnly);
    syncData(file.get(), path);
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throwSystemError("open", folder);
    const UniqueFd closer(fd);
    beforeChange(FileChange::Sync, folder);
    if (::fsync(fd) != 0)
        throwSystemError("flush", folder);
}

void renameFile(const QString &from, const QString &to)
{
    beforeChange(FileChange::Rename, from);
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throwSystemError("rename", from);
}

void removeFile(const QString &path)
{
    beforeChange(FileChange::Remove, path);
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throwSystemError("delete", path);
}

void removeLeftover(const QString &path) noexcept
{
    try {
        removeFile(path);
    } catch (const DatabaseError &error) {
        qCWarning(posixIo) << "Leaving" << path << "behind:" << error.what();
    }
}

void copyFile(const QString &from, const QString &to)
{
    constexpr qint64 ChunkSize = 1 << 20;
    const UniqueFd source = openFile(from, OpenMode::ReadOnly);
    const UniqueFd target = openFile(to, OpenMode::CreateOrTruncate);
    for (qint64 offset = 0;; offset += ChunkSize) {
        const QByteArray chunk = readAt(source.get(), from, offset, ChunkSize);
        if (chunk.isEmpty())
            break;
        writeAt(target.get(), to, offset, chunk);
    }
    syncData(target.get(), to);
}

} // namespace numora::store::posix
