#pragma once
// The text a field of the current record prints as, the same in both layouts: a date in
// its field's own order, each date formatted by itself so no process-wide format ever
// changes; a number with thousands separators and its column's own decimals (a weight of
// 0.9675 is not a price); any other field as its text. A value that cannot be read (a
// damaged number or date) prints empty. Printed on one line, tabs and line breaks of a
// value become blanks, so a value never reaches into the next column.

#include "reports/report_entries.h"
#include "settings/date_formats.h"
#include "store/decimal.h"

#include <QChar>
#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace numora::store {
class Table;
}

namespace numora::reports {

struct ValueFormat {
    std::function<settings::DateFormat(int column)> dateFormatOf;
    QChar dateSeparator = u'/';
    QChar decimalSeparator = u'.';
    QChar thousandsSeparator = u',';
};

class ValueText {
public:
    ValueText(const store::Table &table, ValueFormat format);

    // One line; a picture's text is empty, a memo's is its whole text on one line.
    QString of(const ReportEntry &entry) const;
    // The entry's number in the current record; nothing for a blank or damaged value.
    std::optional<store::Decimal> number(const ReportEntry &entry) const;
    QString numberText(store::Decimal value, int decimals) const;
    QString dateText(QDate date, settings::DateFormat format) const;

private:
    const store::Table &table_;
    ValueFormat format_;
};

// Tabs and line breaks as blanks.
QString oneLine(QString text);

} // namespace numora::reports
