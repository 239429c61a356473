#include "mainwin/field_kinds.h"

#include "core/help_topics.h"

namespace numora::mainwin {

FieldTraits fieldTraits(ControlKind kind)
{
    using settings::ColourGroup;
    using settings::FieldStyle;
    FieldTraits traits;
    traits.helpContext = kind == ControlKind::Picture ? help::PictureField : help::FieldEditing;
    switch (kind) {
    case ControlKind::Memo:
        traits.style = FieldStyle::MultiLine;
        traits.colourGroup = ColourGroup::MultiLineFields;
        traits.stretch = StretchKind::MultiLine;
        break;
    case ControlKind::Currency:
        traits.style = FieldStyle::Currency;
        traits.colourGroup = ColourGroup::CurrencyFields;
        break;
    case ControlKind::Picture: traits.stretch = StretchKind::Picture; break;
    default: break;
    }
    return traits;
}

} // namespace numora::mainwin
