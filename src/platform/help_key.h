#pragma once
// F1 opens help on what has the focus, in every window of the program: the page of the
// nearest widget marked with a help context (a form field, the record list, the window
// itself), else whatever the window's own Help button opens, else the contents. It is one
// filter on the application, so a window added later takes the key as soon as it has a
// Help button or a context; nothing per window has to remember it.

class QApplication;
class QWidget;

namespace numora::platform {

// Marks `widget` with the page F1 opens while the focus is in it or below it.
void setHelpContext(QWidget &widget, int context);

// The context of the nearest marked widget from `widget` up to its window; 0 when none is.
int helpContextAt(const QWidget *widget);

// Installs the key on `application`, once, before any window shows.
void installHelpKey(QApplication &application);

} // namespace numora::platform
