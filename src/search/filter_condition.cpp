#include "search/filter_condition.h"

#include "core/log_categories.h"
#include "store/store_error.h"
#include "store/table.h"

#include <algorithm>
#include <array>

namespace numora::search {

namespace {

// Holds `op` for a three-way comparison of field value against the value(s); "One Of"
// is answered by the caller.
bool holds(FilterOperator op, std::strong_ordering toFirst, std::strong_ordering toSecond)
{
    switch (op) {
    case FilterOperator::Less:
        return toFirst < 0;
    case FilterOperator::LessOrEqual:
        return toFirst <= 0;
    case FilterOperator::Equal:
        return toFirst == 0;
    case FilterOperator::GreaterOrEqual:
        return toFirst >= 0;
    case FilterOperator::Greater:
        return toFirst > 0;
    case FilterOperator::Between: // both ends excluded
        return toFirst > 0 && toSecond < 0;
    case FilterOperator::OneOf:
        break;
    }
    return false;
}

std::strong_ordering compareTexts(const QString &left, const QString &right)
{
    const int order = QString::compare(left, right, Qt::CaseSensitive);
    return order < 0 ? std::strong_ordering::less
                     : order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

std::strong_ordering compareDates(QDate left, QDate right)
{
    return left.toJulianDay() <=> right.toJulianDay();
}

bool isNumberKind(quint8 kind)
{
    return kind == 3 || kind == 6 || kind == 7 || kind == 8;
}

// A memo value that cannot be read counts as empty: one damaged note must neither stop
// the filter pass nor refuse the save of the record it belongs to.
QString fieldText(const store::Table &table, int column)
{
    try {
        return table.text(column);
    } catch (const store::EngineError &error) {
        qCWarning(lcRecords).noquote() << "the filter reads a damaged value as empty:" << error.message();
        return {};
    }
}

// Positions of year, month and day among the three parts of a typed date.
struct DateParts {
    int year, month, day;
};

DateParts partsOf(settings::DateFormat order)
{
    switch (order) {
    case settings::DateFormat::DayMonthYear:
        return {2, 1, 0};
    case settings::DateFormat::YearMonthDay:
        return {0, 1, 2};
    case settings::DateFormat::MonthDayYear:
    case settings::DateFormat::Year:
        break;
    }
    return {2, 0, 1};
}

} // namespace

FilterTextFormat systemFilterFormat(const QLocale &locale)
{
    const auto firstOr = [](const QString &text, QChar fallback) { return text.isEmpty() ? fallback : text.front(); };
    FilterTextFormat format;
    format.decimalSeparator = firstOr(locale.decimalPoint(), u'.');
    format.thousandsSeparator = firstOr(locale.groupSeparator(), u',');
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const auto separator = std::find_if(shortDate.begin(), shortDate.end(), [](QChar c) { return !c.isLetter() && !c.isSpace(); });
    format.dateSeparator = separator == shortDate.end() ? u'/' : *separator;
    return format;
}

std::optional<store::Decimal> readFilterNumber(const QString &text, const FilterTextFormat &format)
{
    QString plain = text;
    plain.remove(format.thousandsSeparator);
    plain = plain.trimmed();
    // The store's reader knows the point only; a point typed where the decimal separator
    // is another character is no number.
    if (format.decimalSeparator != u'.') {
        if (plain.contains(u'.'))
            return std::nullopt;
        plain.replace(format.decimalSeparator, u'.');
    }
    if (plain.isEmpty())
        return std::nullopt;
    return store::Decimal::parse(plain.toLatin1());
}

std::optional<QDate> readFilterDate(const QString &text, const FilterTextFormat &format)
{
    QStringList parts = text.trimmed().split(format.dateSeparator);
    if (parts.size() != 3)
        parts = text.trimmed().split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    std::array<int, 3> numbers{};
    for (int i = 0; i < 3; ++i) {
        const QString part = parts[i].trimmed();
        bool ok = false;
        numbers[size_t(i)] = part.toInt(&ok);
        if (!ok || part.isEmpty() || part.size() > 4 || !part.front().isDigit())
            return std::nullopt;
    }
    const DateParts at = partsOf(format.dateOrder);
    int year = numbers[size_t(at.year)];
    if (parts[at.year].trimmed().size() <= 2)
        year += format.currentYear / 100 * 100;
    const QDate date(year, numbers[size_t(at.month)], numbers[size_t(at.day)]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString writeFilterDate(QDate date, const FilterTextFormat &format)
{
    const DateParts at = partsOf(format.dateOrder);
    std::array<QString, 3> parts;
    parts[size_t(at.year)] = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    parts[size_t(at.month)] = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    parts[size_t(at.day)] = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    return parts[0] + format.dateSeparator + parts[1] + format.dateSeparator + parts[2];
}

quint8 fieldKindForColumn(const store::Table &table, int column)
{
    return fieldKindForColumn(table.fields(), column);
}

quint8 fieldKindForColumn(const store::FieldList &fields, int column)
{
    switch (fields.at(size_t(column)).type) {
    case store::FieldType::Character:
        return field_kind::Text;
    case store::FieldType::Numeric:
        return field_kind::Number;
    case store::FieldType::Date:
        return field_kind::Date;
    default:
        return field_kind::None;
    }
}

void FilterCondition::set(quint8 fieldKind, FilterOperator op, const QString &value1,
                          const QString &value2, const QStringList &values,
                          const FilterTextFormat &format)
{
    restore(fieldKind, false, op, value1, value2, values, format);
}

void FilterCondition::restore(quint8 fieldKind, bool unset, FilterOperator op, const QString &value1,
                              const QString &value2, const QStringList &values,
                              const FilterTextFormat &format)
{
    fieldKind_ = fieldKind;
    unset_ = unset;
    op_ = op;
    value1_ = value1;
    value2_ = value2;
    values_ = values;
    prepare(format);
}

void FilterCondition::prepare(const FilterTextFormat &format)
{
    value1_ = upperAscii(value1_);
    value2_ = upperAscii(value2_);
    number1_ = number2_ = std::nullopt;
    date1_ = date2_ = std::nullopt;
    if (op_ == FilterOperator::OneOf)
        return;
    // Dates first: where "." separates both thousands and a date's parts, "25.12.1999"
    // would otherwise read as the number 25121999.
    const bool between = op_ == FilterOperator::Between;
    const auto d1 = readFilterDate(value1_, format);
    const auto d2 = between ? readFilterDate(value2_, format) : std::nullopt;
    if (d1 && (!between || d2)) {
        date1_ = d1;
        date2_ = d2;
        return;
    }
    const auto n1 = readFilterNumber(value1_, format);
    const auto n2 = between ? readFilterNumber(value2_, format) : std::nullopt;
    if (n1 && (!between || n2)) {
        number1_ = n1;
        number2_ = n2;
    }
}

void FilterCondition::reexpressDates(const FilterTextFormat &from, const FilterTextFormat &to)
{
    if (fieldKind_ != field_kind::Date)
        return;
    const auto rewrite = [&](QString &value) {
        if (const auto date = readFilterDate(value, from))
            value = writeFilterDate(*date, to);
    };
    rewrite(value1_);
    rewrite(value2_);
    for (QString &value : values_)
        rewrite(value);
    prepare(to);
}

bool FilterCondition::holdsFor(const store::Table &table, const FilterTextFormat &format) const
{
    if (unset_)
        return true;
    const store::RecordBuffer &record = table.currentRecord();
    if (fieldKind_ == field_kind::Text)
        return holdsForText(upperAscii(fieldText(table, column_)), format);
    if (isNumberKind(fieldKind_))
        return holdsForNumber(record.decimal(column_).value_or(store::Decimal()), format);
    if (fieldKind_ == field_kind::Date)
        return holdsForDate(record.date(column_), format);
    return true;
}

bool FilterCondition::holdsForText(const QString &fieldText, const FilterTextFormat &format) const
{
    if (number1_) {
        if (const auto number = readFilterNumber(fieldText, format))
            return holdsForNumber(*number, format);
    } else if (date1_) {
        if (const auto date = readFilterDate(fieldText, format))
            return holdsForDate(*date, format);
    }
    if (op_ == FilterOperator::OneOf) {
        for (const QString &value : values_)
            if (upperAscii(value) == fieldText)
                return true;
        return false;
    }
    const bool between = op_ == FilterOperator::Between;
    return holds(op_, compareTexts(fieldText, value1_),
                 between ? compareTexts(fieldText, value2_) : std::strong_ordering::equal);
}

bool FilterCondition::holdsForNumber(const store::Decimal &value, const FilterTextFormat &format) const
{
    const auto read = [&](const QString &text) { return readFilterNumber(text, format).value_or(store::Decimal()); };
    if (op_ == FilterOperator::OneOf) {
        for (const QString &entry : values_)
            if (read(entry) == value)
                return true;
        return false;
    }
    const store::Decimal first = number1_ ? *number1_ : read(value1_);
    if (op_ != FilterOperator::Between)
        return holds(op_, value <=> first, std::strong_ordering::equal);
    const store::Decimal second = number1_ ? number2_.value_or(store::Decimal()) : read(value2_);
    return holds(op_, value <=> first, value <=> second);
}

// A value that does not read as a date names no day, so no record meets it. An empty
// date field comes before every day.
bool FilterCondition::holdsForDate(QDate value, const FilterTextFormat &format) const
{
    if (op_ == FilterOperator::OneOf) {
        for (const QString &entry : values_)
            if (readFilterDate(entry, format) == value && value.isValid())
                return true;
        return false;
    }
    const std::optional<QDate> first = date1_ ? date1_ : readFilterDate(value1_, format);
    const bool between = op_ == FilterOperator::Between;
    const std::optional<QDate> second = !between ? std::optional<QDate>(QDate())
                                        : date1_ ? date2_ : readFilterDate(value2_, format);
    if (!first || !second)
        return false;
    return holds(op_, compareDates(value, *first), compareDates(value, *second));
}

} // namespace numora::search
