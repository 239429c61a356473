#pragma once
// Windows the program centres on the screen rather than over their parent: the Progress
// window and the filter windows.

class QWidget;

namespace numora::platform {

// Puts the window's frame in the middle of its screen's available area. Before the first
// show the frame is the window's own rectangle; a window moved this way is not moved
// again over its parent when it shows.
void centreOnScreen(QWidget &window);

} // namespace numora::platform
