#include "print/glyph_coverage.h"

#include "print/qt_font.h"

#include <QGlyphRun>
#include <QTextLayout>

namespace numora::print {

namespace {

constexpr size_t kBasicPlane = 0x10000;

FontSpec coverageKey(const FontSpec &font)
{
    FontSpec key;
    key.family = font.family;
    key.bold = font.bold;
    key.italic = font.italic;
    return key;
}

} // namespace

bool GlyphCoverage::covers(const FontSpec &font, const QString &text)
{
    FontAnswers &answers = answersFor(font);
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t character = text[i].unicode();
        if (QChar::isHighSurrogate(character) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        if (!coversCharacter(answers, character))
            return false;
    }
    return true;
}

GlyphCoverage::FontAnswers &GlyphCoverage::answersFor(const FontSpec &font)
{
    const FontSpec key = coverageKey(font);
    if (last_ < fonts_.size() && fonts_[last_].style == key)
        return fonts_[last_];
    for (last_ = 0; last_ < fonts_.size(); ++last_) {
        if (fonts_[last_].style == key)
            return fonts_[last_];
    }
    fonts_.push_back({key, qtFontOf(key), std::vector<Known>(kBasicPlane, Known::Unknown), {}});
    return fonts_.back();
}

bool GlyphCoverage::coversCharacter(FontAnswers &answers, char32_t character)
{
    if (character < kBasicPlane) {
        Known &known = answers.basic[character];
        if (known == Known::Unknown)
            known = drawn(answers.font, character) ? Known::Drawn : Known::Missing;
        return known == Known::Drawn;
    }
    const auto found = answers.beyond.constFind(character);
    if (found != answers.beyond.cend())
        return *found;
    return *answers.beyond.insert(character, drawn(answers.font, character));
}

// Laid out as the painter lays it out, so the answer takes the same fallbacks: a glyph
// index of 0 is the font's "missing" box. An invisible mark yields no glyph at all.
bool GlyphCoverage::drawn(const QFont &font, char32_t character)
{
    // A lone surrogate stays one: it is drawn as what it is, not as a replacement.
    const QString text = character < kBasicPlane ? QString(QChar(char16_t(character)))
                                                 : QString::fromUcs4(&character, 1);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0)
                return false;
        }
    }
    return true;
}

} // namespace numora::print
