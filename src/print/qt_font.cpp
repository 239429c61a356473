#include "print/qt_font.h"

#include <QtGlobal>

#include <algorithm>

namespace numora::print {

namespace {
constexpr double kLargestPixels = 100000; // a glyph over ten feet tall
}

QFont qtFontOf(const FontSpec &font)
{
    QFont qt(font.family);
    // Unhinted outlines scale linearly, so advances are the same at every size and on
    // every device; a font that only has bitmaps would not.
    qt.setHintingPreference(QFont::PreferNoHinting);
    qt.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::ForceOutline));
    // Pixel sizes are whole numbers: at 720 dots per inch a tenth of a point is one pixel.
    // A size that is no number or absurd must not reach the font engine.
    const double pixels = font.pointSize * kFontDotsPerInch / 72.0;
    qt.setPixelSize(pixels >= 1 ? qRound(std::min(pixels, kLargestPixels)) : 1);
    qt.setBold(font.bold);
    qt.setItalic(font.italic);
    qt.setUnderline(font.underline);
    qt.setStrikeOut(font.strikeOut);
    return qt;
}

} // namespace numora::print
