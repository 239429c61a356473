#include "html/html_markup.h"

#include "settings/colour_scheme.h"
#include "web/address_rules.h"

#include <QColor>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace numora::html {

namespace {

constexpr quint32 kSystemColourFlag = 0x80000000;

// Digits of the integer part, grouped in threes from the right.
QString groupedDigits(QStringView digits, QChar separator)
{
    QString grouped;
    grouped.reserve(digits.size() * 4 / 3 + 1);
    const qsizetype lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    grouped += digits.left(lead);
    for (qsizetype from = lead; from < digits.size(); from += 3) {
        grouped += separator;
        grouped += digits.mid(from, 3);
    }
    return grouped;
}

QChar firstOr(const QString &text, QChar fallback) { return text.isEmpty() ? fallback : text.front(); }

// An address with its scheme that a page may link to: a place on the net or a mail
// address with something after the scheme.
bool isSchemeAddress(const QString &target)
{
    const QUrl url(target);
    const bool linkable = web::isRecordAddressAllowed(url) || url.scheme() == QLatin1String("mailto");
    return linkable && !(url.host().isEmpty() && url.path().isEmpty());
}

// Dot-separated labels of letters, digits and hyphens, the last one holding a letter.
bool isHostName(QStringView host)
{
    const QList<QStringView> labels = host.split(u'.');
    const auto wellFormed = [](QStringView label) {
        return !label.isEmpty()
            && std::all_of(label.begin(), label.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'-'; });
    };
    return labels.size() > 1 && std::all_of(labels.begin(), labels.end(), wellFormed)
        && std::any_of(labels.back().begin(), labels.back().end(), [](QChar c) { return c.isLetter(); });
}

bool isMailAddress(const QString &target)
{
    const qsizetype at = target.indexOf(u'@');
    return at > 0 && target.count(u'@') == 1 && isHostName(QStringView(target).mid(at + 1));
}

// A host name beginning "www." or with more than one ".", perhaps followed by a path.
bool isHostAddress(const QString &target)
{
    static const QRegularExpression hostEnd(QStringLiteral("[/?#]"));
    const QStringView host = QStringView(target).left(target.indexOf(hostEnd));
    return (host.startsWith(QLatin1String("www."), Qt::CaseInsensitive) || host.count(u'.') > 1) && isHostName(host);
}

// A file name with an extension of a letter and up to four more letters or digits, so a
// date or a number is none; perhaps in a folder.
bool isFileName(const QString &target)
{
    static const QRegularExpression fileName(
        QStringLiteral("^[^\\\\]*[^/.\\\\][.]\\p{L}[\\p{L}\\p{N}]{0,4}$"));
    return fileName.match(target).hasMatch();
}

} // namespace

QString escapeText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            escaped += QLatin1String("&amp;");
            break;
        case u'<':
            escaped += QLatin1String("&lt;");
            break;
        case u'>':
            escaped += QLatin1String("&gt;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString quoted(const QString &value)
{
    QString text = value;
    text.replace(u'&', QLatin1String("&amp;")).replace(u'"', QLatin1String("&quot;"));
    return u'"' + text + u'"';
}

QColor colourOf(ColourValue colour, const QPalette &palette)
{
    const quint32 bits = quint32(colour);
    const settings::Colour stored =
        (bits & kSystemColourFlag) != 0
            ? settings::Colour::system(settings::SystemColour(bits & 0xFF))
            : settings::Colour::fromBgr(bits);
    return stored.toQColor(palette);
}

ColourValue colourValue(const QColor &colour)
{
    return ColourValue(quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16);
}

QString colourText(ColourValue colour, const QPalette &palette)
{
    const QColor rgb = colourOf(colour, palette);
    return QStringLiteral("#%1%2%3")
        .arg(rgb.red(), 2, 16, QLatin1Char('0'))
        .arg(rgb.green(), 2, 16, QLatin1Char('0'))
        .arg(rgb.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<QString> linkAddress(const QString &text)
{
    // Browsers drop tabs and line breaks anywhere in an address and other control
    // characters round it, so "java\tscript:" would run as script: the address is
    // judged, and the link written, without them.
    QString target = text;
    target.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    target = target.trimmed();
    if (target.isEmpty() || std::any_of(target.cbegin(), target.cend(), [](QChar c) { return c.isSpace(); }))
        return std::nullopt;
    if (target.contains(u':'))
        return isSchemeAddress(target) ? std::optional(target) : std::nullopt;
    if (isMailAddress(target))
        return QStringLiteral("mailto:") + target;
    if (isHostAddress(target))
        return QStringLiteral("http://") + target;
    if (isFileName(target))
        return target;
    return std::nullopt;
}

NumberLook NumberLook::of(const QLocale &locale)
{
    return {firstOr(locale.decimalPoint(), u'.'), firstOr(locale.groupSeparator(), u',')};
}

QString NumberLook::text(store::Decimal value, int decimals) const
{
    // 40 places hold any Decimal (below 10^27) with its sign, point and decimals.
    const QString fixed = QString::fromLatin1(value.toFixed(40, decimals)).trimmed();
    const bool negative = fixed.startsWith(u'-');
    const QStringView digits = QStringView(fixed).mid(negative ? 1 : 0);
    const qsizetype point = digits.indexOf(u'.');
    QString text = groupedDigits(point < 0 ? digits : digits.left(point), thousandsSeparator);
    if (point >= 0)
        text += decimalSeparator + digits.mid(point + 1).toString();
    return negative ? u'-' + text : text;
}

} // namespace numora::html
