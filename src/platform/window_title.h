#pragma once
// A window wide enough for its caption: a narrow dialog's title bar otherwise shows
// "Databa...nance". The title bar is measured as the style draws one, bold title beside
// the bar's icon and its minimise, maximise and close buttons; a window manager's own bar
// is near enough to it.

class QWidget;

namespace numora::platform {

// The least width of `window` whose title bar shows its whole title.
int titleBarWidth(const QWidget &window);

// Keeps `window` at least that wide, and never narrower than its layout needs. Call once
// the title and the layout are set.
void keepTitleWhole(QWidget &window);

} // namespace numora::platform
