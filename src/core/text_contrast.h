#pragma once
// Whether text can be read on its face, by the contrast of their relative luminances,
// and the text colour to draw instead when it cannot: what a colour of our own (a
// scheme's, a window's silver face) has to be painted with under any desktop theme.

#include <QColor>

namespace numora {

// The contrast ratio of two colours by their relative luminance, from 1 (the same
// luminance) to 21 (black on white).
double contrastRatio(const QColor &first, const QColor &second);
// Text that has to be read on a filled face (the selected letter tab): `text` when it
// reaches 4.5:1 against `face`, otherwise black or white, whichever contrasts more.
QColor readableTextOn(const QColor &text, const QColor &face);
// Text the scheme or the system colours chose, as it is drawn on `face`: `text` when it
// reaches 4.5:1, otherwise the nearest darker or lighter shade of it that does, so a
// dim or coloured text keeps its look; black or white when no shade of it reaches it.
QColor readableShadeOn(const QColor &text, const QColor &face);

} // namespace numora
