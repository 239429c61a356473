#pragma once
// The Table Viewer's navigator glyphs, drawn rather than taken from the icon theme: a
// theme may draw its arrows and its save, stop and refresh icons grey, so an enabled
// button looks like a disabled one. Each glyph is drawn in the button text colour, and
// in the disabled text colour for its disabled state.

#include <QIcon>
#include <QPalette>

namespace numora::database {

enum class NavigatorButton;

QIcon navigatorIcon(NavigatorButton button, const QPalette &palette, int size);

} // namespace numora::database
