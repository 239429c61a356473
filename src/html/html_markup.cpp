#include "html/html_markup.h"

#include "settings/colour_scheme.h"

#include <QColor>
#include <QLocale>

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
    // characters round it, so "java\tscript:" would run as script: the scheme is judged,
    // and the link written, without them.
    QString target = text;
    target.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    const QString scheme = target.trimmed().section(u':', 0, 0).trimmed().toLower();
    if (target.contains(u':')) {
        for (const char *unsafe : {"javascript", "vbscript", "data"})
            if (scheme == QLatin1String(unsafe))
                return std::nullopt;
        return target;
    }
    if (target.contains(u'@'))
        return QStringLiteral("mailto:") + target;
    if (target.count(u'.') > 1)
        return QStringLiteral("http://") + target;
    return target;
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
