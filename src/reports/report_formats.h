#pragma once
// How a report writes dates and numbers: the date order of each date column from date.dat
// and the system's separators and short date. The program's report and label runs and
// numora-report take them from here, so all print a database the same way.

#include "reports/report_printer.h"
#include "settings/date_formats.h"
#include "store/field.h"

#include <QDate>
#include <QList>
#include <QLocale>

#include <functional>

namespace numora::reports {

// date.dat holds one order per date field, in field order; the order of a date column is
// the one of its place among the record's date columns, month/day/year past the list.
std::function<settings::DateFormat(int column)>
dateFormatByColumn(const store::FieldList &fields, const QList<settings::DateFormat> &formats);

// The character between the parts of the locale's short date ("/" in 12/31/2024), as the
// record form takes it: "/" where the short date has none but blanks.
QChar dateSeparatorOf(const QLocale &locale);

// Sources that write numbers with the separators of `locale` and `today` in its short
// date; the letter-range hooks are the caller's to add.
ReportSources sourcesInLocale(store::Table &table, QStringList fieldNames,
                              std::function<settings::DateFormat(int column)> dateFormatOf,
                              const QLocale &locale, QDate today);

} // namespace numora::reports
