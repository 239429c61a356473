#pragma once
// The tags that give a text its look: a FONT element with colour, face and size, a
// heading style, bold, italic, underlined and centred. A valid page never has a block
// (CENTER, a heading) inside an inline element (FONT, B, I, U), so the block tags open
// first and close last; a browser shows the same. Each group of tags keeps a line of its
// own, as generated pages always had.

#include "html/page_output.h"
#include "html/text_look.h"

#include <QPalette>
#include <QString>

namespace numora::html {

// "<B>", "<I>", "<U>" for the look's set flags, and their closing in reverse order.
QString emphasisOpening(const TextLook &look);
QString emphasisClosing(const TextLook &look);

class FontTags {
public:
    // Labels, data and group headers: colour always, face and size when set, centring
    // when `withCentring`.
    static FontTags forText(const TextLook &look, const QPalette &palette, bool withCentring = true);
    // Group lists: no colour of their own, a FONT element only for a face or size, and
    // never underlined.
    static FontTags forGroupList(const TextLook &look);

    // True when the tags hold a block element; then they may not stand inside a P.
    bool hasBlock() const { return centred_ || style_ > 0; }
    // The FONT element's opening tag; empty when there is none.
    const QString &fontOpening() const { return font_; }

    // The block tags, then the inline ones.
    void open(PageOutput &out) const;
    void close(PageOutput &out) const;
    // Only the inline tags (the blocks stay with the caller).
    void openInline(PageOutput &out) const;
    void closeInline(PageOutput &out) const;
    // Only the block tags.
    void openBlocks(PageOutput &out) const;
    void closeBlocks(PageOutput &out) const;

private:
    FontTags(QString font, const TextLook &look, bool centred);

    QString font_;
    quint8 style_ = 0;
    QString emphasisOpening_;
    QString emphasisClosing_;
    bool centred_ = false;
};

} // namespace numora::html
