#pragma once
// Lets the window system run during a long pass: at its first record, so the window
// shows the pass has begun, then often enough that Stop and repaints answer at once and
// rarely enough that a pass over many records is not spent in the event loop. Asking
// once per record costs one clock read.

#include <QElapsedTimer>

#include <functional>

namespace numora {

class EventPacer {
public:
    static constexpr int kIntervalMs = 30;

    explicit EventPacer(std::function<void()> processEvents) : processEvents_(std::move(processEvents)) {}

    void tick()
    {
        if (!processEvents_ || (timer_.isValid() && timer_.elapsed() < kIntervalMs))
            return;
        timer_.start(); // the interval runs from one turn's start to the next
        processEvents_();
    }

private:
    std::function<void()> processEvents_;
    QElapsedTimer timer_;
};

} // namespace numora
