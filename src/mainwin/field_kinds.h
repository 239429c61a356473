#pragma once
// What the kind of a record form field decides for it: the help page F1 opens on it, the
// colours it shows and the colour group its menu edits, and how it follows the pane when
// the pane is resized.

#include "mainwin/coin_layout.h"
#include "mainwin/form_stretch.h"
#include "settings/colour_editing.h"

namespace numora::mainwin {

struct FieldTraits {
    int helpContext = 0;
    settings::FieldStyle style = settings::FieldStyle::OneLine;
    settings::ColourGroup colourGroup = settings::ColourGroup::SingleLineFields;
    StretchKind stretch = StretchKind::OneLine;
    bool operator==(const FieldTraits &) const = default;
};

FieldTraits fieldTraits(ControlKind kind);

} // namespace numora::mainwin
