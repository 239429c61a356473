#include "exchange/text_values.h"

#include <optional>


namespace numora::exchange {

namespace {

constexpr int kWidestNumber = 64;

std::optional<store::Decimal> parsePlain(const QString &text) {
    // Decimal::parse also takes blanks around the digits; an item's inner blanks are not a number.
    if (text.isEmpty() || text.contains(QLatin1Char(' ')))
        return std::nullopt;
    return store::Decimal::parse(text.toLatin1());
}

bool isSpaceLike(QChar c) {
    return c == QChar(0x0020) || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Groups of three digits after the first; anything else is not this locale's grouping
// ("1234.56" from a program that writes a point is not 123456 in a German locale).
std::optional<QString> withoutGrouping(const QString &integerPart, QChar group) {
    const QStringList groups = integerPart.split(group);
    if (groups.size() == 1)
        return integerPart;
    QString first = groups.front();
    if (first.startsWith(QLatin1Char('-')) || first.startsWith(QLatin1Char('+')))
        first.remove(0, 1);
    if (first.isEmpty() || first.size() > 3)
        return std::nullopt;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3)
            return std::nullopt;
    return groups.join(QString());
}

// The locale's form: group separators only before its decimal separator.
std::optional<store::Decimal> parseLocal(QString text, const QLocale &locale) {
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (point.size() != 1 || group.size() > 1)
        return std::nullopt;
    QChar groupChar = group.isEmpty() ? QChar() : group.front();
    // Locales that group with a (no-break) space are typed with a plain one as well.
    if (!groupChar.isNull() && isSpaceLike(groupChar)) {
        for (QChar &c : text)
            if (isSpaceLike(c))
                c = groupChar;
    }
    const qsizetype pointAt = text.indexOf(point.front());
    const QString integerPart = pointAt < 0 ? text : text.left(pointAt);
    const QString fraction = pointAt < 0 ? QString() : text.mid(pointAt + 1);
    if (!groupChar.isNull() && fraction.contains(groupChar))
        return std::nullopt;
    const std::optional<QString> digits =
        groupChar.isNull() ? std::optional<QString>(integerPart) : withoutGrouping(integerPart, groupChar);
    if (!digits)
        return std::nullopt;
    return parsePlain(pointAt < 0 ? *digits : *digits + QLatin1Char('.') + fraction);
}

// Rounded into the column the value would be another number, or asterisks.
bool fitsColumn(store::Decimal value, int width, int decimals) {
    const QByteArray rounded = value.toFixed(kWidestNumber, decimals);
    return store::Decimal::parse(rounded) == value && value.toFixed(width, decimals) == rounded.right(width);
}

QDate dateFromParts(int year, int month, int day) {
    return QDate(year, month, day); // invalid for 31 February and the like
}

} // namespace

QString numberText(const std::optional<store::Decimal> &value, int decimals, const QLocale &locale) {
    if (!value)
        return QString();
    QString text = QString::fromLatin1(value->toFixed(kWidestNumber, decimals).trimmed());
    if (decimals > 0)
        text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

NumberItem readNumber(QStringView text, const QLocale &locale, int width, int decimals) {
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty())
        return {ItemReading::Blank, store::Decimal()};
    std::optional<store::Decimal> value = parseLocal(trimmed, locale);
    if (!value)
        value = parsePlain(trimmed);
    if (!value || !fitsColumn(*value, width, decimals))
        return {ItemReading::Unreadable, store::Decimal()};
    return {ItemReading::Read, *value};
}

QString dateText(QDate date, settings::DateFormat format, QChar separator) {
    if (!date.isValid())
        return QString();
    const QString day = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString month = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    const QString year = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    switch (format) {
    case settings::DateFormat::MonthDayYear:
        return month + separator + day + separator + year;
    case settings::DateFormat::DayMonthYear:
        return day + separator + month + separator + year;
    case settings::DateFormat::YearMonthDay:
        return year + separator + month + separator + day;
    case settings::DateFormat::Year:
        return year;
    }
    return QString();
}

namespace {

// A date's three runs of ASCII digits and the two characters between them; read by hand,
// since a pattern compiled per item would cost an import most of its time.
struct DateParts {
    int value[3] = {};
    int length[3] = {};
    QChar separator[2];
};

std::optional<DateParts> dateParts(QStringView text) {
    DateParts parts;
    qsizetype at = 0;
    for (int part = 0; part < 3; ++part) {
        const qsizetype start = at;
        int value = 0;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            value = value * 10 + (text[at].unicode() - u'0');
            if (++at - start > 4)
                return std::nullopt;
        }
        if (at == start)
            return std::nullopt;
        parts.value[part] = value;
        parts.length[part] = int(at - start);
        if (part < 2) {
            if (at >= text.size())
                return std::nullopt;
            parts.separator[part] = text[at++];
        }
    }
    if (at != text.size())
        return std::nullopt;
    return parts;
}

bool shortPart(int length) { return length == 1 || length == 2; }

bool yearOnly(QStringView text) {
    if (text.size() != 4)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

DateItem readDate(QStringView text, settings::DateFormat format, QChar localeSeparator) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {ItemReading::Blank, QDate()};
    const auto read = [](QDate date) {
        return date.isValid() ? DateItem{ItemReading::Read, date}
                              : DateItem{ItemReading::Unreadable, QDate()};
    };
    const std::optional<DateParts> parts = dateParts(trimmed);
    const bool yearFirst = parts && parts->length[0] == 4 && shortPart(parts->length[1])
                           && shortPart(parts->length[2]);
    // ISO yyyy-mm-dd, whatever the field's order.
    if (yearFirst && parts->separator[0] == u'-' && parts->separator[1] == u'-')
        return read(dateFromParts(parts->value[0], parts->value[1], parts->value[2]));
    if (format == settings::DateFormat::Year)
        return read(yearOnly(trimmed) ? dateFromParts(trimmed.toInt(), 1, 1) : QDate());
    const auto isSeparator = [&](QChar c) {
        return c == u'/' || c == u'-' || c == u'.'
               || (!localeSeparator.isNull() && !localeSeparator.isDigit() && c == localeSeparator);
    };
    if (!parts || !isSeparator(parts->separator[0]) || !isSeparator(parts->separator[1]))
        return {ItemReading::Unreadable, QDate()};
    const bool wanted = format == settings::DateFormat::YearMonthDay
                            ? yearFirst
                            : shortPart(parts->length[0]) && shortPart(parts->length[1]) && parts->length[2] == 4;
    if (!wanted)
        return {ItemReading::Unreadable, QDate()};
    const int first = parts->value[0];
    const int second = parts->value[1];
    const int third = parts->value[2];
    switch (format) {
    case settings::DateFormat::MonthDayYear:
        return read(dateFromParts(third, first, second));
    case settings::DateFormat::DayMonthYear:
        return read(dateFromParts(third, second, first));
    case settings::DateFormat::YearMonthDay:
    case settings::DateFormat::Year:
        return read(dateFromParts(first, second, third));
    }
    return {ItemReading::Unreadable, QDate()};
}

FittedText fitToWidth(const QString &text, const store::TextCodec &codec, int width) {
    const QByteArray whole = codec.encode(text);
    if (whole.size() <= width)
        return {whole, false};
    return {codec.cutAtBoundary(whole, width).toByteArray(), true};
}

} // namespace numora::exchange
