#pragma once
// Text that no installed font can draw prints as empty boxes or not at all. The page
// writer checks every run it draws; the layouts tell it whose text it drew (a record, a
// line of the summary) or that the text was the printout's own (titles, headings), and a
// printout that met such text says so once, naming the first record it met it in.

#include "print/glyph_coverage.h"

#include <QString>

#include <functional>

namespace numora::print {

// %1: where the characters are, "record 12 (Tokyo 1000 yen)" or kThisPrintout.
inline constexpr char kMissingGlyphsNotice[] =
    "Some characters in %1 cannot be printed: no installed font has them.\r"
    "Install the fonts-noto-core and fonts-noto-cjk packages, then print again.";
inline constexpr char kThisPrintout[] = "this printout";

class MissingGlyphs {
public:
    void clear();
    // A run as it is drawn.
    void drawn(const FontSpec &font, const QString &text);
    // Whose text was drawn since the last of these calls: the printout's own, or one
    // subject's, which `name` names; it is asked only when that text lacked glyphs.
    void ownTextDrawn();
    void subjectTextDrawn(const std::function<QString()> &name);
    // Once the printout has ended: the message for the user, empty when every character
    // could be drawn.
    QString notice();

private:
    GlyphCoverage coverage_;
    bool unattributed_ = false; // drawn since the last call said whose
    bool ownMissing_ = false;
    QString firstSubject_;
};

} // namespace numora::print
