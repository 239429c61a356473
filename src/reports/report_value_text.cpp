/*
 * Turns the current record's column values into the text a report prints: numbers with the chosen
 * thousands and decimal separators, dates in each column's order, and text or memos on a single
 * line. of() chooses by the entry's kind and reads the table's current record. It must therefore
 * be called while the table stands on the record being printed.
 */
#include "reports/report_value_text.h"

#include "store/table.h"

#include <algorithm>

namespace numora::reports {

namespace {

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

QString withThousands(const QString &digits, QChar separator)
{
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit that starts a group of three counted from the right.
        // Example: "1234567" takes separators before indexes 1 and 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

} // namespace

QString oneLine(QString text)
{
    // Each break or tab becomes one space, so the text keeps its length and prints on one line.
    for (QChar &c : text) {
        switch (c.unicode()) {
        case u'\t':
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case 0x2028:
        case 0x2029:
            c = u' ';
            break;
        default:
            break;
        }
    }
    return text;
}

ValueText::ValueText(const store::Table &table, ValueFormat format)
    : table_(table), format_(std::move(format))
{}

std::optional<store::Decimal> ValueText::number(const ReportEntry &entry) const
{
    return table_.currentRecord().decimal(entry.column);
}

QString ValueText::numberText(store::Decimal value, int decimals) const
{
    // Room for any Decimal (below 10^27) with its sign, point and every decimal a column
    // can declare, so none is ever rounded away.
    constexpr int kMaxDecimals = 18;
    // Decimals outside 0 to 18 are clamped to that range.
    const int shown = std::clamp(decimals, 0, kMaxDecimals);
    const QString fixed = QString::fromLatin1(value.toFixed(29 + kMaxDecimals, shown)).trimmed();
    // The sign is set aside while grouping and put back in front afterwards. Example: -1234.5 with
    // 2 decimals gives "-1234.50", then digits "1234" and fraction "50", then "-1,234.50".
    const bool negative = fixed.startsWith(u'-');
    const QString unsignedText = negative ? fixed.mid(1) : fixed;
    const qsizetype point = unsignedText.indexOf(u'.');
    QString text = withThousands(unsignedText.left(point < 0 ? unsignedText.size() : point),
                                 format_.thousandsSeparator);
    if (point >= 0)
        text += format_.decimalSeparator + unsignedText.mid(point + 1);
    return negative ? u'-' + text : text;
}

QString ValueText::dateText(QDate date, settings::DateFormat format) const
{
    // An invalid date, such as a blank one, prints as empty text.
    if (!date.isValid())
        return {};
    const QString day = twoDigits(date.day());
    const QString month = twoDigits(date.month());
    // The year is padded to four digits, so year 999 prints as "0999".
    const QString year = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    const QChar separator = format_.dateSeparator;
    // Example: 31 Dec 2024 in day/month/year with "/" gives "31/12/2024". MonthDayYear breaks out
    // to the month-first return below.
    switch (settings::dateFormatFromCode(int(format))) {
    case settings::DateFormat::DayMonthYear:
        return day + separator + month + separator + year;
    case settings::DateFormat::YearMonthDay:
        return year + separator + month + separator + day;
    case settings::DateFormat::Year:
        return year;
    case settings::DateFormat::MonthDayYear:
        break;
    }
    return month + separator + day + separator + year;
}

QString ValueText::of(const ReportEntry &entry) const
{
    switch (entry.kind) {
    case EntryKind::Number: {
        const std::optional<store::Decimal> value = number(entry);
        return value ? numberText(*value, entry.decimals) : QString();
    }
    case EntryKind::Date:
        // Without a dateFormatOf function every date column prints month/day/year.
        return dateText(table_.date(entry.column), format_.dateFormatOf
                                                       ? format_.dateFormatOf(entry.column)
                                                       : settings::DateFormat::MonthDayYear);
    case EntryKind::Picture:
        // A picture gives no text here.
        return {};
    case EntryKind::Text:
    case EntryKind::Memo:
        break;
    }
    return oneLine(table_.text(entry.column));
}

} // namespace numora::reports
