/*
 * Top follows the main window, lifted so the window fits above the screen's bottom; the window
 * goes right of the main window when that window leans left and there is room, else left of it.
 */
#include "search/find_window_placement.h"

#include <algorithm>

namespace numora::search {

QPoint placeBesideMainWindow(const QRect &mainWindow, const QSize &window, const QSize &screen)
{
    int top = std::max(mainWindow.y(), 0);
    if (top + window.height() > screen.height())
        top = screen.height() - window.height();

    const int rightOfMain = mainWindow.x() + mainWindow.width();
    const bool mainLeansLeft = screen.width() / 2 >= mainWindow.width() / 2 + mainWindow.x();
    const bool roomOnTheRight = screen.width() >= rightOfMain + window.width();
    int left = 0;
    // Example: screen 1920 wide, main window at x 100 and 800 wide, window 400 wide: 900 + 400
    // fits, so left is 900.
    if (mainLeansLeft && roomOnTheRight)
        left = std::min(rightOfMain, screen.width() - window.width());
    else
        left = std::max(mainWindow.x() - window.width(), 0);
    return {left, top};
}

} // namespace numora::search
