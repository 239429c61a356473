#include "platform/screen_centre.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace numora::platform {

void centreOnScreen(QWidget &window)
{
    QRect frame = window.frameGeometry();
    frame.moveCenter(window.screen()->availableGeometry().center());
    window.move(frame.topLeft());
}

QRect keptInside(QRect frame, const QRect &area)
{
    frame.setWidth(std::min(frame.width(), area.width()));
    frame.setHeight(std::min(frame.height(), area.height()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.left() + area.width() - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.top() + area.height() - frame.height()));
    return frame;
}

void keepOnScreen(QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect kept = keptInside(frame, window.screen()->availableGeometry());
    if (kept == frame)
        return;
    // The frame adds the window manager's border to the window's own size.
    window.resize(window.size() - (frame.size() - kept.size()));
    window.move(kept.topLeft());
}

} // namespace numora::platform
