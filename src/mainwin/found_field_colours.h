#pragma once
// How the record form marks the field a search found: a red background behind text that
// keeps a contrast of at least 4.5:1 against it. A currency field keeps its colours for
// positive and negative amounts where they read on red; the other fields, and a colour
// that would not read, take the colour that does.

#include "settings/colour_scheme.h"

#include <QColor>

namespace numora::mainwin {

struct FoundFieldColours {
    QColor text;
    QColor negativeText; // a currency field's negative amounts; the text colour elsewhere
    QColor background;
};

// `positiveText` and `negativeText`: the colours the field shows its text in unmarked.
FoundFieldColours foundFieldColours(settings::FieldStyle style, const QColor &positiveText,
                                    const QColor &negativeText);

} // namespace numora::mainwin
