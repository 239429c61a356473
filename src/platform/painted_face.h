#pragma once
// Faces a window paints in a colour of its own (the scheme's colours, the silver of a
// calculator) take the text colour with them: the desktop's text colour was chosen for
// the desktop's faces, and a dark theme's light text would vanish on silver.

#include <QColor>

class QWidget;

namespace numora::platform {

// Window and button faces in `face`, their texts in `text` or, when that cannot be read
// on it, the nearest shade of it that can. The widget's children inherit both.
void paintFace(QWidget *widget, const QColor &face, const QColor &text = Qt::black);
// The face of text fields and lists, and their text, alike.
void paintBase(QWidget *widget, const QColor &base, const QColor &text = Qt::black);

} // namespace numora::platform
