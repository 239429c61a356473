#pragma once
// The one measuring service of every printout: widths, line height and descent of a font
// in inches, computed from unhinted outlines at a fixed resolution, so the numbers do not
// depend on the screen, the printer or the zoom of the preview.

#include "print/print_surface.h"

#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace numora::print {

class TextMeasure {
public:
    double textWidth(const FontSpec &font, const QString &text) const;
    // The line height follows the font: points / 60 inch (1.2 times the point size).
    static double lineHeight(const FontSpec &font) { return font.pointSize / 60.0; }
    double descent(const FontSpec &font) const;
    // The longest prefix of whole grapheme clusters whose width is at most `width`,
    // found by bisection (every other probe guided by the widths already measured);
    // empty when not even the first cluster fits.
    QString cutToWidth(const FontSpec &font, const QString &text, double width) const;

private:
    struct CachedFont {
        FontSpec wanted;
        QFontMetricsF metrics;
    };
    // A printout uses a handful of fonts over and over; building a font's metrics is far
    // dearer than a look through a short list.
    size_t fontIndexOf(const FontSpec &font) const;
    // Widths in font dots, remembered: a layout cuts a value to its column and then
    // prints it, and prints the same country, heading or label on page after page.
    double dotsOf(size_t font, const QString &text) const;

    mutable std::vector<CachedFont> fonts_;
    mutable QHash<std::pair<size_t, QString>, double> widths_;
};

} // namespace numora::print
