#pragma once
// The one way a FontSpec becomes a QFont, shared by measuring and painting: both must
// see the same outlines at the same size, or a run painted would not be as wide as the
// run measured. Sizes are pixels of a fixed reference resolution, never points, so the
// font does not follow the resolution of whatever device it is painted on.

#include "print/print_surface.h"

#include <QFont>

namespace numora::print {

// Device units to the inch in which fonts are sized, measured and painted.
inline constexpr double kFontDotsPerInch = 720;

QFont qtFontOf(const FontSpec &font);

} // namespace numora::print
