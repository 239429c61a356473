/*
 * Tests how report sources pick date and number formats. dateFormatByColumn gives each date column
 * the format at its place among the date fields, sourcesInLocale takes the separators and header
 * date from a QLocale, and ValueText must write dates exactly as the date edit form shows them.
 */
#include "reports/report_formats.h"

#include "editors/date_edit_text.h"
#include "reports/report_value_text.h"
#include "store/table.h"

#include <gtest/gtest.h>

namespace numora::reports {
namespace {

using settings::DateFormat;
using store::FieldType;

// Formats are handed out in the order the date fields appear: MINTED, the first date field at
// column 2, gets the first format, and BOUGHT at column 4 the second.
TEST(ReportFormatsTest, EachDateColumnTakesTheOrderOfItsPlaceAmongTheDateFields)
{
    const store::FieldList fields = {
        {.name = "NUMBER", .type = FieldType::Numeric},
        {.name = "MARK", .type = FieldType::Character},
        {.name = "MINTED", .type = FieldType::Date},
        {.name = "COST", .type = FieldType::Numeric},
        {.name = "BOUGHT", .type = FieldType::Date},
        {.name = "SOLD", .type = FieldType::Date},
    };
    const auto formatOf =
        dateFormatByColumn(fields, {DateFormat::DayMonthYear, DateFormat::YearMonthDay});
    EXPECT_EQ(formatOf(2), DateFormat::DayMonthYear);
    EXPECT_EQ(formatOf(4), DateFormat::YearMonthDay);
    // Past date.dat's list, and columns that are no date fields at all.
    EXPECT_EQ(formatOf(5), DateFormat::MonthDayYear);
    EXPECT_EQ(formatOf(3), DateFormat::MonthDayYear);
    EXPECT_EQ(formatOf(99), DateFormat::MonthDayYear);
    EXPECT_EQ(formatOf(-1), DateFormat::MonthDayYear);
}

TEST(ReportFormatsTest, SeparatorsAndTheHeaderDateComeFromTheLocale)
{
    store::Table table;
    // For 31 December 2024 in German the header date has a two-digit year, "31.12.24", and the
    // thousands separator is '.', the same character as the date separator.
    const ReportSources german = sourcesInLocale(
        table, {}, {}, QLocale(QLocale::German, QLocale::Germany), QDate(2024, 12, 31));
    EXPECT_EQ(german.dateSeparator, u'.');
    EXPECT_EQ(german.decimalSeparator, u',');
    EXPECT_EQ(german.thousandsSeparator, u'.');
    EXPECT_EQ(german.today, QStringLiteral("31.12.24"));
    const ReportSources american = sourcesInLocale(
        table, {}, {}, QLocale(QLocale::English, QLocale::UnitedStates), QDate(2024, 12, 31));
    EXPECT_EQ(american.dateSeparator, u'/');
    EXPECT_EQ(american.today, QStringLiteral("12/31/24"));
}

// A printed date reads as the form shows it, in every order and whatever the locale: under
// C.UTF-8 the form shows 08/05/2004, never "08 05 2004".
TEST(ReportFormatsTest, PrintedDatesAreWrittenAsTheFormShowsThem)
{
    store::Table table;
    const QDate date(2004, 8, 5);
    // For each locale and each date order, the report's date text is compared with a DateEditText
    // built from the same order and the separator drawn from that locale's short date format.
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France)}) {
        SCOPED_TRACE(locale.name().toStdString());
        const ReportSources sources = sourcesInLocale(table, {}, {}, locale, date);
        ValueFormat format;
        format.dateSeparator = sources.dateSeparator;
        const ValueText printed(table, format);
        for (const DateFormat order :
             {DateFormat::MonthDayYear, DateFormat::DayMonthYear, DateFormat::YearMonthDay, DateFormat::Year}) {
            editors::DateEditText form(editors::patternOf(order),
                                       editors::separatorFromSystemFormat(locale.dateFormat(QLocale::ShortFormat)));
            form.setDate(date);
            EXPECT_EQ(printed.dateText(date, order), form.text()) << int(order);
        }
    }
    // In the C locale the derived separator must be '/', so 5 August 2004 prints as "08/05/2004".
    ValueFormat inC;
    inC.dateSeparator = sourcesInLocale(table, {}, {}, QLocale::c(), date).dateSeparator;
    EXPECT_EQ(ValueText(table, inC).dateText(date, DateFormat::MonthDayYear), QStringLiteral("08/05/2004"));
}

} // namespace
} // namespace numora::reports
