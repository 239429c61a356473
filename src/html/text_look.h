#pragma once
// How one kind of text on a generated page looks: colour, heading style, font size and
// name, and the emphasis flags. Labels, data, group headers, header and footer titles
// and texts, menus and group lists each have one; where a stored layout has no room for
// a member (a menu is never centred, a group list has no colour of its own) it keeps its
// default and the page generator does not use it.
//
// In a raw block of a stored definition a look takes 266 bytes: colour (int32), style,
// size, a 256-byte font name, then bold, italic, underlined and centred as one byte each.

#include <QString>

namespace numora {
class RawBlock;
}

namespace numora::html {

// 0 "Normal", 1 to 6 "Heading 1" to "Heading 6".
constexpr quint8 kLastHeadingStyle = 6;
// 0 "Normal", 1 "Size 1 (Smallest)" to 7 "Size 7 (Largest)".
constexpr quint8 kLargestFontSize = 7;

// 0x00BBGGRR, or a system colour the page generator resolves when it writes the page.
using ColourValue = qint32;
inline constexpr ColourValue kSilver = 0xC0C0C0;

struct TextLook {
    ColourValue colour = 0;
    quint8 style = 0;
    quint8 fontSize = 0;
    QString fontName;
    bool bold = false;
    bool italic = false;
    bool underlined = false;
    bool centered = false;

    // Bytes a look takes in a raw block.
    static constexpr int kStoredBytes = 266;

    void writeTo(RawBlock &block, int offset) const;
    // A style or size outside its range reads as "Normal": a page cannot show "<H9>".
    static TextLook readFrom(const RawBlock &block, int offset);

    friend bool operator==(const TextLook &, const TextLook &) = default;
};

// Style and size keep their ranges; anything else reads as 0 "Normal".
quint8 storedStyle(quint8 stored);
quint8 storedFontSize(quint8 stored);

// `stored` when within `first` ... `last`, else `fallback`: damage never yields a code
// no page or window expects.
qint32 numberInRange(qint32 stored, qint32 first, qint32 last, qint32 fallback);

} // namespace numora::html
