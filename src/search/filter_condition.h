#pragma once
// One condition of the filter ("TFilter"): a field, how it is compared, an operator and
// the value(s) the user typed. Values that read as numbers or dates are read once, when
// the condition is prepared, so the filter pass does not parse them for every record.
//
// Number and date reading never consult a process-wide format: the separators and the
// date order travel in FilterTextFormat, which the filter list owns.

#include "search/search_text.h"
#include "settings/date_formats.h"
#include "store/field.h"
#include "store/decimal.h"

#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace numora::store {
class Table;
}

namespace numora::search {

// How typed filter values read as numbers and dates.
struct FilterTextFormat {
    QChar decimalSeparator = u'.';
    QChar thousandsSeparator = u',';
    QChar dateSeparator = u'/';
    // The filter date format option: month/day/year, day/month/year or year/month/day
    // (a year-only code reads as month/day/year).
    settings::DateFormat dateOrder = settings::DateFormat::MonthDayYear;
    // Two-digit years fall in this year's century.
    int currentYear = QDate::currentDate().year();

    bool operator==(const FilterTextFormat &) const = default;
};

// The system's separators: its decimal and thousands separators and the one of its short
// date format ("." in Germany); the date order and year stay as they are.
FilterTextFormat systemFilterFormat(const QLocale &locale);

// Every thousands separator removed, then the decimal separator read as the point. Text
// that does not read gives nothing (and counts as 0 where a number is needed).
std::optional<store::Decimal> readFilterNumber(const QString &text, const FilterTextFormat &format);
// Three numbers joined by the date separator, in the format's order; nothing for text
// that is no valid date. "/" joins them too, as filters typed before the system's
// separator counted were written with it.
std::optional<QDate> readFilterDate(const QString &text, const FilterTextFormat &format);
// The date written in the format's order, e.g. "05/07/1999" for 7 May with day/month/year.
QString writeFilterDate(QDate date, const FilterTextFormat &format);

// How a condition compares the field, stored as a byte.
namespace field_kind {
constexpr quint8 None = 0; // the condition always holds
constexpr quint8 Text = 1;
constexpr quint8 Number = 6; // 3, 7 and 8 are read as numbers too
constexpr quint8 Date = 9;
} // namespace field_kind

enum class FilterOperator : quint8 { Less = 0, LessOrEqual = 1, Equal = 2, GreaterOrEqual = 3, Greater = 4, Between = 5, OneOf = 6 };
constexpr quint8 kLastFilterOperator = quint8(FilterOperator::OneOf);

// The kind the field condition dialog gives a column of this type.
quint8 fieldKindForColumn(const store::FieldList &fields, int column);
quint8 fieldKindForColumn(const store::Table &table, int column);

class FilterCondition { // TFilter
public:
    FilterCondition() = default;
    explicit FilterCondition(int column) : column_(column) {}

    // The stored members, in the order of the filter file.
    int column() const { return column_; }
    quint8 fieldKind() const { return fieldKind_; }
    // Added to the list but never edited: the evaluation skips it.
    bool isUnset() const { return unset_; }
    FilterOperator op() const { return op_; }
    const QString &value1() const { return value1_; }
    const QString &value2() const { return value2_; }
    const QStringList &values() const { return values_; }

    // What the field condition dialog's OK sets; the condition is then edited and prepared.
    void set(quint8 fieldKind, FilterOperator op, const QString &value1, const QString &value2,
             const QStringList &values, const FilterTextFormat &format);
    // The members as a filter file holds them; prepared with `format`.
    void restore(quint8 fieldKind, bool unset, FilterOperator op, const QString &value1,
                 const QString &value2, const QStringList &values, const FilterTextFormat &format);

    // Upper-cases the values and reads them as numbers, else as dates, once.
    void prepare(const FilterTextFormat &format);
    // Dates typed in the old order are rewritten in the new one, so that they keep
    // meaning the same day once the date order option has changed.
    void reexpressDates(const FilterTextFormat &from, const FilterTextFormat &to);

    // Whether the current record of `table` meets the condition. An unset condition holds.
    bool holdsFor(const store::Table &table, const FilterTextFormat &format) const;

private:
    bool holdsForText(const QString &fieldText, const FilterTextFormat &format) const;
    bool holdsForNumber(const store::Decimal &value, const FilterTextFormat &format) const;
    bool holdsForDate(QDate value, const FilterTextFormat &format) const;

    int column_ = 0;
    quint8 fieldKind_ = field_kind::None;
    bool unset_ = true;
    FilterOperator op_ = FilterOperator::Less;
    QString value1_;
    QString value2_;
    QStringList values_; // as entered; "One Of" upper-cases each when comparing

    // Cached when prepared, never stored.
    std::optional<store::Decimal> number1_, number2_; // both set, or number1_ alone
    std::optional<QDate> date1_, date2_;              // only when the numbers are not set
};

} // namespace numora::search
