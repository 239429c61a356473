#pragma once
// A writer meeting a full disk at each change it makes to one file, one run per change:
// every write, flush and rename of a file goes through the store's fault seam
// (store/posix_io), where the chosen one fails with ENOSPC. A writer must then report failure and leave the file
// the user had; `afterFailure` checks that after each run.

#include "store/posix_io.h"

#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace numora::test {

namespace full_disk {
inline int seen = 0;
inline int failAt = 0; // 0: count only
inline QString target;
inline QString failedPath;

inline store::posix::ChangeFault failChosenChange(store::posix::FileChange change, const QString &path)
{
    // Removing what a failed writer leaves is tidying, not part of what it writes.
    if (change == store::posix::FileChange::Remove || !path.startsWith(target) || ++seen != failAt)
        return {};
    failedPath = path;
    return {store::posix::FaultAction::Fail, ENOSPC};
}

// The hook goes on every path, a failed assertion's included.
struct Hooked {
    Hooked() { store::posix::setChangeHook(&failChosenChange); }
    ~Hooked() { store::posix::setChangeHook(nullptr); }
    Hooked(const Hooked &) = delete;
    Hooked &operator=(const Hooked &) = delete;
};
} // namespace full_disk

// `write` runs the writer of `path` and returns whether it reported success. Changes of
// other files (an activity log, say) go on. Returns how many changes of `path` one
// undisturbed run makes.
inline int failEachChange(const QString &path, const std::function<bool()> &write,
                          const std::function<void()> &afterFailure)
{
    const full_disk::Hooked hooked;
    full_disk::target = path;
    full_disk::seen = 0;
    full_disk::failAt = 0;
    EXPECT_TRUE(write()) << "an undisturbed run fails";
    const int changes = full_disk::seen;
    EXPECT_GT(changes, 0) << "the writer's changes pass by the fault seam";
    for (int at = 1; at <= changes; ++at) {
        SCOPED_TRACE(testing::Message() << "full disk at change " << at << " of " << changes);
        full_disk::seen = 0;
        full_disk::failAt = at;
        full_disk::failedPath.clear();
        EXPECT_FALSE(write()) << "success reported after a failed change of "
                              << full_disk::failedPath.toStdString();
        EXPECT_FALSE(full_disk::failedPath.isEmpty()) << "the run made fewer changes";
        afterFailure();
    }
    return changes;
}

} // namespace numora::test
