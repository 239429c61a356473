#include "mainwin/pass_guard.h"

namespace numora::mainwin {

PassGuard::Pass::Pass(PassGuard &guard, std::function<void()> stop) : guard_(guard), outerStop_(guard.stop_)
{
    ++guard_.depth_;
    guard_.stop_ = std::move(stop);
}

PassGuard::Pass::~Pass()
{
    guard_.stop_ = std::move(outerStop_);
    if (--guard_.depth_ == 0)
        guard_.passEnded();
}

bool PassGuard::deferClose(std::function<void()> close)
{
    if (!running())
        return false;
    pendingCloses_.push_back(std::move(close));
    if (stop_)
        stop_();
    return true;
}

// Queued: the handler that ran the pass may still use its window when the pass returns.
void PassGuard::passEnded()
{
    for (std::function<void()> &close : pendingCloses_)
        QMetaObject::invokeMethod(this, std::move(close), Qt::QueuedConnection);
    pendingCloses_.clear();
}

} // namespace numora::mainwin
