#pragma once
// The program's own pictures, rendered at build time from its icon drawing and carried
// inside the program, so a run from the build tree or a portable copy shows them as an
// installed one does.

#include <QIcon>

namespace numora::platform {

// The icon of every window, the splash and the About window: the drawing the desktop's
// menu shows.
QIcon programIcon();

// The tray's variant: the same coin with a dark rim and without the fine detail, so it
// stays apart from the panel and from other programs' icons at 22 pixels, light or dark.
QIcon trayIcon();

} // namespace numora::platform
