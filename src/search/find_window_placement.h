#pragma once
// Where the Find and Replace windows open: beside the main window, on the side with room
// and never off the screen's top or left edge, so they do not cover the record form.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace numora::search {

// The window's top-left corner for a window of `window` size beside `mainWindow`, on a
// screen of `screen` size (all in screen coordinates from 0,0).
QPoint placeBesideMainWindow(const QRect &mainWindow, const QSize &window, const QSize &screen);

} // namespace numora::search
