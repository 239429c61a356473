#pragma once
// Where the program puts windows on the screen: the Progress window and the filter windows
// in its middle rather than over their parent, and the help window wholly on it.

#include <QRect>

class QWidget;

namespace numora::platform {

// Puts the window's frame in the middle of its screen's available area. Before the first
// show the frame is the window's own rectangle; a window moved this way is not moved
// again over its parent when it shows.
void centreOnScreen(QWidget &window);

// `frame` moved, and first made smaller where it is larger than `area`, so that it lies
// wholly inside `area`. A frame already inside is returned as it is.
QRect keptInside(QRect frame, const QRect &area);

// Moves (and if it must, shrinks) the window so that its frame lies inside its screen's
// available area: no part of it under a panel or past an edge.
void keepOnScreen(QWidget &window);

} // namespace numora::platform
