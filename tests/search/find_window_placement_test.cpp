// Where the Find and Replace windows open beside the main window.

#include "search/find_window_placement.h"

#include <gtest/gtest.h>

using namespace numora::search;

namespace {

TEST(FindWindowPlacement, BesideTheMainWindowOnTheSideWithRoom)
{
    // Every case shares this screen and window size; a 1920-wide screen has its centre at x 960,
    // and the placed window needs 300 free pixels beside the main window.
    const QSize screen(1920, 1080);
    const QSize window(300, 400);
    struct Case {
        const char *what;
        QRect mainWindow;
        QPoint expected;
    };
    // The window goes right of the main window when that window's centre is at or left of 960 and
    // 300 pixels still fit before 1920 (100+800 gives 900; 1620+300 just fits), otherwise left of
    // it (561-300 gives 261); x is then held at 0 or more, and y between 0 and 1080-400 = 680.
    const Case cases[] = {
        {"left half, room on the right", {100, 50, 800, 600}, {900, 50}},
        {"centre exactly on the screen's centre", {560, 50, 800, 600}, {1360, 50}},
        {"centre right of the screen's centre", {561, 50, 800, 600}, {261, 50}},
        {"left half but no room on the right", {0, 50, 1700, 600}, {0, 50}},
        {"just room on the right", {0, 0, 1620, 600}, {1620, 0}},
        {"right half, pushed off the left edge", {200, 50, 1700, 600}, {0, 50}},
        {"above the screen", {100, -30, 800, 600}, {900, 0}},
        {"window would pass the bottom", {100, 900, 800, 600}, {900, 680}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(placeBesideMainWindow(c.mainWindow, window, screen), c.expected) << c.what;
}

} // namespace
