#pragma once
// The small texts every generated page is made of: escaped record and dialog texts,
// quoted attribute values, colours, link addresses and numbers. Pure functions, so the
// page writers stay free of character-level rules and tests reach them directly.

#include "html/text_look.h"
#include "store/decimal.h"

#include <QChar>
#include <QPalette>
#include <QString>

#include <optional>

namespace numora::html {

// Record texts and names typed in the dialogs: "&", "<" and ">" as entities, so a value
// is shown as typed and never becomes mark-up.
QString escapeText(const QString &text);
// An attribute value in double quotes, with "&" and '"' as entities.
QString quoted(const QString &value);

// The colour a stored value shows; a system colour is looked up in `palette`.
QColor colourOf(ColourValue colour, const QPalette &palette);
// How a chosen colour is stored: its red, green and blue as 0x00BBGGRR.
ColourValue colourValue(const QColor &colour);
// "#RRGGBB" in upper case; a system colour is looked up in `palette` first.
QString colourText(ColourValue colour, const QPalette &palette);

// The address a link target's text points to, or nothing when the text is no address
// and is shown without a link. Control characters (a tab, a line break, an escape) are
// left out first, as a browser leaves them out, and blanks round the text are dropped.
// An address holds no blank and is one of: a web or mail address with its scheme (http,
// https, ftp, gopher, news, mailto; never one that would run script, inline data or open
// a local file); an e-mail address, given "mailto:"; a host name beginning "www." or with
// more than one ".", given "http://"; or the name of a file with its extension, used as
// it is, so a page can link to a file put beside it. Anything else ("", "Certified NGC
// #12345", "C:\coins\a.pdf") is no address.
std::optional<QString> linkAddress(const QString &text);

// How numbers look on the pages: the system's separators, fixed decimals.
struct NumberLook {
    QChar decimalSeparator = u'.';
    QChar thousandsSeparator = u',';

    static NumberLook of(const QLocale &locale);
    // With thousands separators and `decimals` places, rounded half away from zero.
    QString text(store::Decimal value, int decimals) const;
};

} // namespace numora::html
