#pragma once
// Descriptor-level file access for the data and memo files. Several processes share
// these files and lock byte ranges on the descriptor, so they are read and written at
// explicit offsets (pread/pwrite) with no buffering in between. Every failure throws
// DatabaseError naming the file and the system's reason.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace numora::store::posix {

enum class OpenMode { ReadOnly, ReadWrite, CreateOrTruncate };

// Owns one descriptor and closes it, so a constructor that throws after opening
// leaks nothing.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd &&other) noexcept : fd_(other.release()) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept;
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;

    int get() const { return fd_; }
    int release();

private:
    int fd_ = -1;
};

UniqueFd openFile(const QString &path, OpenMode mode);
// As openFile, but a file that does not exist gives an empty descriptor (-1).
UniqueFd openIfExists(const QString &path, OpenMode mode);
void closeFile(int fd);

qint64 fileSize(int fd, const QString &path);
// Reads up to `size` bytes at `offset`; the result is shorter only at the end of the file.
QByteArray readAt(int fd, const QString &path, qint64 offset, qint64 size);
// How many readAt() calls this process has made; benchmarks show with it that a step
// touches no table file.
quint64 readCount();
void writeAt(int fd, const QString &path, qint64 offset, QByteArrayView bytes);
void truncateFile(int fd, const QString &path, qint64 size);
void syncData(int fd, const QString &path);
// Forces a closed file's contents onto the disk.
void syncFile(const QString &path);
// Forces a folder's entries (creations, renames, removals) onto the disk.
void syncFolder(const QString &folder);
// Replaces `to` by `from` in one step, as rename(2) does.
void renameFile(const QString &from, const QString &to);
// Removes a file; one that is not there counts as removed.
void removeFile(const QString &path);
// Removes what a failed step left behind. The failure that got the caller here is the
// one to report, so this one is only logged; the next run overwrites the leftover.
void removeLeftover(const QString &path) noexcept;
// Writes a copy of `from` as `to` and forces it onto the disk, so a rename that puts the
// copy in place never exposes a file whose bytes are still only in memory.
void copyFile(const QString &from, const QString &to);

// Every call that changes a file or a folder's entries passes through beforeChange()
// first, so crash and I/O-error tests can stop the store at any one of them: kill the
// process there (as a crash or power loss would), cut a write at a 4 KiB page or a
// 512-byte sector boundary and then kill (as power loss can), or fail the call with an
// errno value, or, for a write, write only its first bytes and then fail it, as a disk
// that fills up during the write does (CutAndFail: the part before the first 4 KiB
// boundary it crosses, else half). The hook is
// told the kind of change and the path; null (the default) lets every call go on.
enum class FileChange { Write, Truncate, Sync, Rename, Remove };
enum class FaultAction { Proceed, Fail, Kill, CutAndKill, CutAtSectorAndKill, CutAndFail };
struct ChangeFault {
    FaultAction action = FaultAction::Proceed;
    int error = 0; // the errno value a Fail gives
};
using ChangeHook = ChangeFault (*)(FileChange change, const QString &path);
void setChangeHook(ChangeHook hook);
// Throws DatabaseError as the failed call would, or ends the process, when a fault is
// injected for this change; returns what the caller still has to do (Proceed, or
// a cut for a write, which only writeAt() can carry out).
FaultAction beforeChange(FileChange change, const QString &path);

// Tests make writes and flushes fail as a full disk or a refused permission would,
// which no folder of theirs can do on demand. The function returns the errno value to
// fail with, or 0 to let the call go on; null (the default) injects nothing. A write
// fault fails writes and flushes; a sync fault fails only the flushes (fdatasync), as
// a disk that takes the bytes and then cannot keep them.
using WriteFault = int (*)(const QString &path);
void setWriteFault(WriteFault fault);
void setSyncFault(WriteFault fault);
// Tests make a folder or file unwritable as its mode would for anyone but root: the
// function returns nonzero for a path that is to look unwritable, and opening such a
// file for writing, or making a file in such a folder, fails with EACCES.
void setAccessFault(WriteFault fault);
// Whether this process may change the file or the folder's entries.
bool mayWrite(const QString &path);

} // namespace numora::store::posix
