#pragma once
// A long pass over the records (a search, Replace, the filter pass) lets the window system
// run, so a close request can arrive while the pass still uses the windows and tables that
// the close would destroy: the Find window's close box, the main window's, the tray's
// "Terminate", a termination signal. The guard turns such a request into a stop of the
// pass, where the pass can stop, and carries the close out once the pass has ended and
// the handler that ran it has returned.

#include <QObject>

#include <functional>
#include <vector>

namespace numora::mainwin {

class PassGuard : public QObject {
    Q_OBJECT
public:
    // Held for as long as a pass runs. `stop` asks it to end at its next record; a pass
    // without one (the filter pass) is waited for.
    class Pass {
    public:
        Pass(PassGuard &guard, std::function<void()> stop);
        ~Pass();
        Pass(const Pass &) = delete;
        Pass &operator=(const Pass &) = delete;

    private:
        PassGuard &guard_;
        std::function<void()> outerStop_;
    };

    bool running() const { return depth_ > 0; }

    // While a pass runs: stops it, keeps `close` for after it and returns true; the caller
    // ignores its request. Otherwise returns false and the caller closes now. `close` runs
    // from the event loop, so it must check that what it closes still exists.
    [[nodiscard]] bool deferClose(std::function<void()> close);

private:
    void passEnded();

    int depth_ = 0;
    std::function<void()> stop_;
    std::vector<std::function<void()>> pendingCloses_;
};

} // namespace numora::mainwin
