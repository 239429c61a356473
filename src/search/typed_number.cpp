#include "search/typed_number.h"

#include <QStringList>

#include <algorithm>

namespace numora::search {

namespace {

bool allDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Where the system groups with a space (France: U+202F), people type an ordinary or a
// no-break space; all of them group.
QString withOneGroupSeparator(QString text, const QString &group)
{
    if (group.size() != 1 || !group.front().isSpace())
        return text;
    for (const QChar space : {QChar(u' '), QChar(0x00A0), QChar(0x202F)})
        text.replace(space, group.front());
    return text;
}

// The integer digits without their separators, or nothing when a group is not three
// digits long (the first may be one to three).
std::optional<QString> ungrouped(const QString &integerPart, const QString &group)
{
    if (group.isEmpty() || !integerPart.contains(group))
        return allDigits(integerPart) ? std::optional(integerPart) : std::nullopt;
    const QStringList groups = integerPart.split(group);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const qsizetype wanted = groups[i].size();
        if (!allDigits(groups[i]) || wanted > 3 || wanted == 0 || (i > 0 && wanted != 3))
            return std::nullopt;
    }
    return groups.join(QString());
}

} // namespace

std::optional<QString> storeNumberText(const QString &typed, const QLocale &locale)
{
    QString text = typed.trimmed();
    QString sign;
    for (const QString &minus : {locale.negativeSign(), QStringLiteral("-")}) {
        if (sign.isEmpty() && text.startsWith(minus)) {
            sign = QStringLiteral("-");
            text = text.mid(minus.size()).trimmed();
        }
    }
    if (sign.isEmpty() && text.startsWith(u'+'))
        text = text.mid(1).trimmed();
    const QString group = locale.groupSeparator();
    text = withOneGroupSeparator(text, group);
    const QStringList parts = text.split(locale.decimalPoint());
    if (parts.size() > 2 || (parts.size() == 2 && !allDigits(parts[1])))
        return std::nullopt;
    const std::optional<QString> integer = ungrouped(parts[0], group);
    const QString decimals = parts.size() == 2 ? parts[1] : QString();
    if (!integer || (integer->isEmpty() && decimals.isEmpty()))
        return std::nullopt;
    return sign + (integer->isEmpty() ? QStringLiteral("0") : *integer) + (decimals.isEmpty() ? QString() : u'.' + decimals);
}

} // namespace numora::search
