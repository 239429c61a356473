/*
 * Holds the data behind the address rules: a table of service words and their prefixes, and the
 * scheme strings the mail and news checks compare against.
 */
#include "web/address_rules.h"

#include <array>

namespace numora::web {

namespace {

const QString kMailScheme = QStringLiteral("mailto:");
const QString kNewsScheme = QStringLiteral("news:");

struct ServicePrefix {
    const char *word;
    const char *prefix;
};

// Each word is matched whole, without regard to case, so "www" matches but "WWW2" does not. "News"
// is handled apart because only its start is compared.
constexpr std::array<ServicePrefix, 3> kServicePrefixes{{
    {"WWW", "http://"},
    {"Gopher", "gopher://"},
    {"Ftp", "ftp://"},
}};

} // namespace

QString normaliseAddress(const QString &address, const QString &serviceWord)
{
    // A "://" anywhere in the text counts, not only after a scheme, so such an address passes
    // through unchanged.
    if (address.contains(QStringLiteral("://")))
        return address;
    for (const ServicePrefix &service : kServicePrefixes)
        if (serviceWord.compare(QLatin1String(service.word), Qt::CaseInsensitive) == 0)
            return QLatin1String(service.prefix) + address;
    // A word such as "Newsgroups" also matches here, since only its first four letters are
    // compared.
    if (serviceWord.startsWith(QStringLiteral("News"), Qt::CaseInsensitive) &&
        !address.startsWith(kNewsScheme))
        return kNewsScheme + address;
    return address;
}

bool isRecordAddressAllowed(const QUrl &url)
{
    // The list must hold the scheme exactly, so "file", "mailto" and every other scheme are
    // refused.
    static const QStringList allowed{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("ftp"), QStringLiteral("gopher"),
                                     QStringLiteral("news")};
    // QUrl keeps schemes in lower case; an address it cannot read has none.
    return url.isValid() && allowed.contains(url.scheme());
}

QString mailAddress(const QString &text)
{
    return text.startsWith(kMailScheme, Qt::CaseInsensitive) ? text : kMailScheme + text;
}

// The number is neither checked nor trimmed: "0 12" gives "tel:0 12".
QString phoneAddress(const QString &number) { return QStringLiteral("tel:") + number; }

} // namespace numora::web
