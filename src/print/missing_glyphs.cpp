#include "print/missing_glyphs.h"

namespace numora::print {

void MissingGlyphs::clear()
{
    unattributed_ = false;
    ownMissing_ = false;
    firstSubject_.clear();
}

void MissingGlyphs::drawn(const FontSpec &font, const QString &text)
{
    // One missing character is enough to tell about this text.
    if (!unattributed_ && !coverage_.covers(font, text))
        unattributed_ = true;
}

void MissingGlyphs::ownTextDrawn()
{
    ownMissing_ = ownMissing_ || unattributed_;
    unattributed_ = false;
}

void MissingGlyphs::subjectTextDrawn(const std::function<QString()> &name)
{
    if (unattributed_ && firstSubject_.isEmpty())
        firstSubject_ = name();
    unattributed_ = false;
}

QString MissingGlyphs::notice()
{
    ownTextDrawn();
    // A record named tells the user where to look; the printout's own texts (titles,
    // field names) are named only when no record lacked glyphs.
    if (!firstSubject_.isEmpty())
        return QString::fromLatin1(kMissingGlyphsNotice).arg(firstSubject_);
    if (ownMissing_)
        return QString::fromLatin1(kMissingGlyphsNotice).arg(QString::fromLatin1(kThisPrintout));
    return {};
}

} // namespace numora::print
