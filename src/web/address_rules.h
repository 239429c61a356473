#pragma once
// The rules that turn a typed address into the one handed to the desktop: the browser
// hand-off's normalising, which addresses a record may send to the browser, and the
// e-mail field's "mailto:" address. Pure functions, so the tables of cases test them
// without a desktop.

#include <QString>
#include <QUrl>

namespace numora::web {

// An address without "://" gets the prefix its service word asks for (compared without
// regard to case): "WWW" gives "http://", "Gopher" "gopher://", "Ftp" "ftp://", and a
// word beginning with "News" gives "news:" unless the address already starts with it.
// Any other word, and any address with "://", leaves the address as it is.
QString normaliseAddress(const QString &address, const QString &serviceWord);

// Whether an address that came from a record may reach the browser. A record can be
// shared or imported, so it may only name pages on the net (http, https, ftp, gopher,
// news), never a local file or a launcher the desktop would run.
bool isRecordAddressAllowed(const QUrl &url);

// The address the mail program is asked to open for an e-mail field's text: the text
// itself when it starts with "mailto:" (in any case), otherwise "mailto:" in front. A
// "mailto:" further inside the text does not count, so the field can only ever open a
// mail address.
QString mailAddress(const QString &text);

// The dialler's address for a phone field's number.
QString phoneAddress(const QString &number);

} // namespace numora::web
