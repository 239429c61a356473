#pragma once
// A writer meeting a full disk at each change it makes to one file, one run per change:
// every write, flush and rename of a file goes through the store's fault seam
// (store/posix_io), where the chosen one fails with ENOSPC; a write fails once whole and
// once after its first bytes were written, as a disk filling up during it does. A writer must then report failure and leave the file
// the user had; `afterFailure` checks that after each run.

#include "store/posix_io.h"

#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace numora::test {

// Which changes a full disk fails: every one, or only those that need new blocks (a
// writer whose renames are promised by a journal is done once it is in place, and a
// rename there failing is not a full disk's doing).
enum class FullDiskChanges { All, WritesAndFlushes };

namespace full_disk {
inline FullDiskChanges which = FullDiskChanges::All;
inline int seen = 0;
inline int failAt = 0; // 0: count only
inline QString target;
inline QString failedPath;
inline bool failedAWrite = false;
// A disk that fills during a write takes its first bytes and then fails it.
inline store::posix::FaultAction writeFailure = store::posix::FaultAction::Fail;

inline store::posix::ChangeFault failChosenChange(store::posix::FileChange change, const QString &path)
{
    // Removing what a failed writer leaves is tidying, not part of what it writes.
    using store::posix::FileChange;
    if (change == FileChange::Remove || !path.startsWith(target))
        return {};
    if (which == FullDiskChanges::WritesAndFlushes && change != FileChange::Write && change != FileChange::Sync)
        return {};
    if (++seen != failAt)
        return {};
    failedPath = path;
    failedAWrite = change == FileChange::Write;
    return {failedAWrite ? writeFailure : store::posix::FaultAction::Fail, ENOSPC};
}

// The hook goes on every path, a failed assertion's included.
struct Hooked {
    Hooked() { store::posix::setChangeHook(&failChosenChange); }
    ~Hooked() { store::posix::setChangeHook(nullptr); }
    Hooked(const Hooked &) = delete;
    Hooked &operator=(const Hooked &) = delete;
};
} // namespace full_disk

// `write` runs the writer of `path` (or of every file whose path begins so) and returns
// whether it reported success. Changes of other files (an activity log, say) go on. Returns how many changes of `path` one
// undisturbed run makes.
inline int failEachChange(const QString &path, const std::function<bool()> &write,
                          const std::function<void()> &afterFailure, FullDiskChanges which = FullDiskChanges::All)
{
    const full_disk::Hooked hooked;
    full_disk::which = which;
    full_disk::target = path;
    full_disk::seen = 0;
    full_disk::failAt = 0;
    EXPECT_TRUE(write()) << "an undisturbed run fails";
    const int changes = full_disk::seen;
    EXPECT_GT(changes, 0) << "the writer's changes pass by the fault seam";
    using store::posix::FaultAction;
    for (int at = 1; at <= changes; ++at) {
        for (const FaultAction writeFailure : {FaultAction::Fail, FaultAction::CutAndFail}) {
            SCOPED_TRACE(testing::Message() << "full disk at change " << at << " of " << changes
                                            << (writeFailure == FaultAction::CutAndFail ? ", part written" : ""));
            full_disk::seen = 0;
            full_disk::failAt = at;
            full_disk::failedPath.clear();
            full_disk::failedAWrite = false;
            full_disk::writeFailure = writeFailure;
            EXPECT_FALSE(write()) << "success reported after a failed change of "
                                  << full_disk::failedPath.toStdString();
            EXPECT_FALSE(full_disk::failedPath.isEmpty()) << "the run made fewer changes";
            afterFailure();
            if (!full_disk::failedAWrite)
                break; // a flush or rename fails the same way either time
        }
    }
    full_disk::writeFailure = FaultAction::Fail;
    return changes;
}

} // namespace numora::test
