#pragma once
// The check mark "Set Filter" draws before each condition that has been edited: a
// polyline that starts at the left middle of the item, dips to the bottom and rises to
// the top right, scaled by the item's height so it fits every font.

#include <QPoint>
#include <QRect>

#include <array>

namespace numora::mainwin {

// The three points of the mark inside `item`, a row of the list.
std::array<QPoint, 3> filterCheckMark(const QRect &item);

} // namespace numora::mainwin
