/*
 * Builds what a report needs to format values: a lookup of each column's date order, the locale's
 * date separator, and a ReportSources filled with the locale's number separators and short date.
 * dateFormatByColumn numbers the date columns once. The returned function captures that map and
 * the format list by value, so it stays usable after the field list is gone. sourcesInLocale ties
 * the pieces together and leaves printStart and printEnd empty.
 */
#include "reports/report_formats.h"

#include "database/record_schema.h"
#include "editors/date_edit_text.h"

namespace numora::reports {

namespace {

QChar firstOr(const QString &separator, QChar fallback)
{
    // A locale that gives an empty separator string gets the usual character instead of a null
    // QChar.
    return separator.isEmpty() ? fallback : separator.front();
}

} // namespace

std::function<settings::DateFormat(int)>
dateFormatByColumn(const store::FieldList &fields, const QList<settings::DateFormat> &formats)
{
    // -1 marks a column that is not a date field, and columns below FirstField are never counted.
    // Example: with date columns at 3 and 5, they map to date fields 0 and 1, and column 5 takes
    // formats[1].
    std::vector<int> dateFieldOfColumn(fields.size(), -1);
    int dateFields = 0;
    for (size_t column = database::record_column::FirstField; column < fields.size(); ++column)
        if (fields[column].type == store::FieldType::Date)
            dateFieldOfColumn[column] = dateFields++;
    return [formats, dateFieldOfColumn = std::move(dateFieldOfColumn)](int column) {
        // A column outside the field list, a column that is not a date, or a date field past the
        // end of formats all read as month/day/year.
        const int dateField = column >= 0 && size_t(column) < dateFieldOfColumn.size()
                                  ? dateFieldOfColumn[size_t(column)]
                                  : -1;
        return dateField >= 0 && dateField < formats.size() ? formats[dateField]
                                                            : settings::DateFormat::MonthDayYear;
    };
}

QChar dateSeparatorOf(const QLocale &locale)
{
    // The form's own rule, so a printout writes a date as the form shows it: the C locale's
    // "d MMM yyyy" has no separator but blanks, and the form then writes "/".
    return editors::separatorFromSystemFormat(locale.dateFormat(QLocale::ShortFormat));
}

ReportSources sourcesInLocale(store::Table &table, QStringList fieldNames,
                              std::function<settings::DateFormat(int column)> dateFormatOf,
                              const QLocale &locale, QDate today)
{
    return {
        .table = table,
        .fieldNames = std::move(fieldNames),
        .dateFormatOf = std::move(dateFormatOf),
        .dateSeparator = dateSeparatorOf(locale),
        .decimalSeparator = firstOr(locale.decimalPoint(), u'.'),
        .thousandsSeparator = firstOr(locale.groupSeparator(), u','),
        .today = locale.toString(today, QLocale::ShortFormat),
        .printStart = {},
        .printEnd = {},
    };
}

} // namespace numora::reports
