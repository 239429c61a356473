#pragma once
// How a one-line edit shows a value: where it starts once the user has left the box, and
// how wide the box must be to show a given text whole. Every line-edit field (the record
// form's text, lookup, currency, date and address boxes, and any window that shows a
// stored value in a line edit) uses these, so a value longer than its box reads the same
// everywhere.

class QLineEdit;
class QString;

namespace numora::platform {

// From now on `edit` shows the start of its text whenever it does not have the focus:
// after the program sets a value, and when the user leaves the box. QLineEdit on its
// own keeps the caret where typing or setText left it, at the end, and scrolls the text
// so the caret shows: a long value then reads "rom grandfather" instead of its start.
// Coming back by keyboard or when the program gives it the focus, the caret stands at
// the end again, where typing goes on; a click puts it where the user clicked. A menu or
// another window taking the focus for a moment leaves the caret (and the selection the
// menu acts on) where it is.
void showStartWhenLeft(QLineEdit &edit);

// The width `edit` needs to show `text` whole in its present font, with its frame, its
// text margins (a button edit's button) and the style's own padding.
int widthToShow(const QLineEdit &edit, const QString &text);

} // namespace numora::platform
