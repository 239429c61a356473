#pragma once
// Whether the installed fonts can draw a text: Qt draws each character in the chosen font
// or, where that lacks it, in a font it falls back to; a character that none of them has
// comes out as an empty box or not at all.

#include "print/print_surface.h"

#include <QFont>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace numora::print {

class GlyphCoverage {
public:
    // Whether every character of `text` that is drawn as a glyph has one in `font` or in
    // one of its fallbacks. Controls and invisible marks are drawn as no glyph at all, so
    // they need none.
    bool covers(const FontSpec &font, const QString &text);

private:
    enum class Known : std::uint8_t { Unknown, Drawn, Missing };

    // A printout meets the same few hundred characters in a handful of fonts again and
    // again, and asking the font engine costs far more than a look-up: each font's
    // answers are kept, the Basic Multilingual Plane's in a table.
    struct FontAnswers {
        FontSpec style; // family, bold and italic; coverage does not depend on the size
        QFont font;
        std::vector<Known> basic;
        QHash<char32_t, bool> beyond;
    };

    FontAnswers &answersFor(const FontSpec &font);
    static bool drawn(const QFont &font, char32_t character);
    static bool coversCharacter(FontAnswers &answers, char32_t character);

    std::vector<FontAnswers> fonts_;
    size_t last_ = 0; // into fonts_: runs in one font usually follow each other
};

} // namespace numora::print
