/*
 * Stores a TextLook at a fixed offset in a raw block and reads it back with the member offsets
 * below; reading keeps style and font size within their ranges.
 */
#include "html/text_look.h"

#include "core/raw_block.h"

namespace numora::html {

namespace {
// Offsets from the look's start: colour takes 0 to 3, the 256-byte name 6 to 261 and the last flag
// 265, giving the 266 stored bytes.
constexpr int kStyle = 4;
constexpr int kSize = 5;
constexpr int kFontName = 6;
constexpr int kBold = 262;
constexpr int kItalic = 263;
constexpr int kUnderlined = 264;
constexpr int kCentered = 265;
} // namespace

// Example: a stored style of 9 reads as 0, since 6 is the last heading.
quint8 storedStyle(quint8 stored) { return stored <= kLastHeadingStyle ? stored : 0; }

quint8 storedFontSize(quint8 stored) { return stored <= kLargestFontSize ? stored : 0; }

qint32 numberInRange(qint32 stored, qint32 first, qint32 last, qint32 fallback)
{
    // Both ends of the range are accepted.
    return stored >= first && stored <= last ? stored : fallback;
}

void TextLook::writeTo(RawBlock &block, int offset) const
{
    block.setInt32(offset, colour);
    block.setUInt8(offset + kStyle, style);
    block.setUInt8(offset + kSize, fontSize);
    block.setText(offset + kFontName, fontName);
    block.setFlag(offset + kBold, bold);
    block.setFlag(offset + kItalic, italic);
    block.setFlag(offset + kUnderlined, underlined);
    block.setFlag(offset + kCentered, centered);
}

TextLook TextLook::readFrom(const RawBlock &block, int offset)
{
    return TextLook{
        .colour = block.int32(offset),
        .style = storedStyle(block.uint8(offset + kStyle)),
        .fontSize = storedFontSize(block.uint8(offset + kSize)),
        .fontName = block.text(offset + kFontName),
        .bold = block.flag(offset + kBold),
        .italic = block.flag(offset + kItalic),
        .underlined = block.flag(offset + kUnderlined),
        .centered = block.flag(offset + kCentered),
    };
}

} // namespace numora::html
