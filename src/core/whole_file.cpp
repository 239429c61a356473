/*
 * Streams bytes into a randomly named .part file beside the target and on commit flushes it,
 * closes it and renames it over the target. Small writes are gathered in memory and written at
 * their offsets through the store's posix layer. start() must come before any write or commit().
 * cancel() runs from start(), commit() and the destructor: it closes the device and removes any
 * .part file left. The first failure is kept, and every later write and commit() then fails;
 * writeWholeFile is one start, write and commit.
 */
#include "core/whole_file.h"

#include "store/posix_io.h"
#include "store/store_error.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

namespace numora {

namespace posix = store::posix;

namespace {

// Held bytes are written out once they reach 256 KiB, so many short writes become few system
// writes.
constexpr qsizetype kHeldBytes = 256 * 1024;

} // namespace

WholeFileWriter::WholeFileWriter(const QString &path, AtLink atLink) : path_(path)
{
    // With ReplaceTheLink, or when the path is no link, path_ stays as given and the rename
    // replaces whatever has that name.
    if (const QFileInfo info(path); atLink == AtLink::WriteTheFileItNames && info.isSymLink())
        path_ = info.symLinkTarget();
}

WholeFileWriter::~WholeFileWriter() { cancel(); }

bool WholeFileWriter::start()
{
    cancel();
    failure_.clear();
    size_ = 0;
    held_.clear();
    heldAt_ = 0;
    // A name of its own for each writer, so two programs saving one file at once each
    // write their own new file and the last rename wins with a whole one.
    partPath_ = QStringLiteral("%1.%2.part").arg(path_).arg(QRandomGenerator::global()->generate64(), 16, 16, QChar(u'0'));
    try {
        fd_ = posix::openFile(partPath_, posix::OpenMode::CreateOrTruncate).release();
    } catch (const store::DatabaseError &error) {
        fail(error.message());
        return false;
    }
    if (QFileInfo::exists(path_))
        QFile::setPermissions(partPath_, QFile::permissions(path_));
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 WholeFileWriter::readData(char *, qint64) { return -1; }

qint64 WholeFileWriter::writeData(const char *data, qint64 size)
{
    if (fd_ < 0 || !failure_.isEmpty())
        return -1;
    const qint64 at = pos();
    // A seek away from the end of the held bytes writes them out first, so held_ always covers one
    // unbroken range starting at heldAt_.
    if (at != heldAt_ + held_.size() && !writeHeld())
        return -1;
    if (held_.isEmpty())
        heldAt_ = at;
    held_.append(data, size);
    if (held_.size() >= kHeldBytes && !writeHeld())
        return -1;
    // size_ is the furthest byte written, so seeking back to rewrite a header does not shrink it.
    size_ = std::max(size_, at + size);
    return size;
}

bool WholeFileWriter::writeHeld()
{
    if (held_.isEmpty())
        return true;
    try {
        posix::writeAt(fd_, partPath_, heldAt_, held_);
    } catch (const store::DatabaseError &error) {
        fail(error.message());
        return false;
    }
    heldAt_ += held_.size();
    held_.clear();
    return true;
}

bool WholeFileWriter::commit()
{
    if (fd_ < 0 && failure_.isEmpty())
        fail(QStringLiteral("The file %1 was not started.").arg(path_));
    if (failure_.isEmpty() && writeHeld()) {
        try {
            // The data is synced before the rename, so the target name never points at a file
            // whose bytes are not yet on the disk.
            posix::syncData(fd_, partPath_);
            posix::closeFile(fd_);
            fd_ = -1;
            posix::renameFile(partPath_, path_);
            partPath_.clear();
        } catch (const store::DatabaseError &error) {
            fail(error.message());
        }
    }
    const bool committed = failure_.isEmpty();
    // After a successful rename partPath_ is already empty, so cancel() only closes the device and
    // removes nothing.
    cancel();
    return committed;
}

void WholeFileWriter::cancel()
{
    if (isOpen())
        QIODevice::close();
    held_.clear();
    posix::closeFile(fd_);
    fd_ = -1;
    if (!partPath_.isEmpty())
        posix::removeLeftover(partPath_);
    partPath_.clear();
}

void WholeFileWriter::fail(const QString &reason)
{
    if (!failure_.isEmpty())
        return;
    // The user knows the file by its own name, not by the one it is written under.
    failure_ = partPath_.isEmpty() ? reason : QString(reason).replace(partPath_, path_);
    setErrorString(failure_);
}

FileWritten writeWholeFile(const QString &path, QByteArrayView bytes)
{
    WholeFileWriter file(path);
    if (file.start()) {
        file.write(bytes.data(), bytes.size()); // a failed write is what commit() reports
        if (file.commit())
            return {};
    }
    return {file.failure()};
}

} // namespace numora
