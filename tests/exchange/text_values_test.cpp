/*
 * Tests the text conversions used when exchanging data: numbers written in a locale and read back
 * under width and decimal limits, dates written and read for each date format code, and text cut
 * to a byte width in a given encoding. Each test is table-driven: a local Case struct lists inputs
 * and expected results, and a loop checks every row. SCOPED_TRACE labels each row so that a failed
 * expectation names the row that failed.
 */
#include "exchange/text_values.h"

#include <gtest/gtest.h>

#include <QList>

using namespace numora::exchange;
using numora::settings::DateFormat;
using numora::store::Decimal;
using numora::store::TextCodec;
using numora::store::TextEncoding;

namespace {

// Dereferences the parse result unchecked, so every literal given to it in these tables must be
// one that Decimal::parse accepts.
Decimal decimal(const char *text) { return *Decimal::parse(text); }

// numberText uses the locale's decimal separator, pads to the requested decimals ("-0.5" with 2
// gives "-0.50") and never inserts group separators. readNumber must then return exactly the value
// that was written.
TEST(TextValuesTest, NumbersRoundTripInTheLocaleWithoutGrouping) {
    struct Case {
        const char *value;
        int decimals;
        QLocale locale;
        QString text;
    };
    const QList<Case> cases = {
        {"1234567.89", 2, QLocale::c(), "1234567.89"},
        {"-0.5", 2, QLocale::c(), "-0.50"},
        {"-1234.5678", 4, QLocale(QLocale::German), "-1234,5678"},
        {"42", 0, QLocale(QLocale::German), "42"},
        {"999999999999999.99", 2, QLocale(QLocale::French), "999999999999999,99"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const QString written = numberText(decimal(c.value), c.decimals, c.locale);
        EXPECT_EQ(written, c.text);
        // Width 20 is more than the longest row needs: "999999999999999,99" holds 17 digits.
        const NumberItem read = readNumber(written, c.locale, 20, c.decimals);
        EXPECT_EQ(read.reading, ItemReading::Read);
        EXPECT_EQ(read.value, decimal(c.value));
    }
    // An absent value is written as an empty string, not as zero.
    EXPECT_EQ(numberText(std::nullopt, 2, QLocale::c()), QString());
}

// The same shape can read differently in one locale. In German, "1.234" becomes 1234, but
// "1234.56" keeps the point as a decimal point. Width counts digits: "-7" fits width 3, while the
// seven digits of "1234567" exceed width 6. "12.345" is refused rather than rounded to two
// decimals.
TEST(TextValuesTest, ReadsGroupedOrPointNumbersAndRefusesWhatDoesNotFit) {
    struct Case {
        QString text;
        QLocale locale;
        int width;
        int decimals;
        ItemReading reading;
        const char *value;
    };
    const QLocale german(QLocale::German);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QList<Case> cases = {
        {"", german, 10, 2, ItemReading::Blank, "0"},
        {"  ", german, 10, 2, ItemReading::Blank, "0"},
        {"1.234,56", german, 10, 2, ItemReading::Read, "1234.56"},
        {"1.234", german, 10, 2, ItemReading::Read, "1234"},
        {"1,234.56", english, 10, 2, ItemReading::Read, "1234.56"},
        {"1234.56", german, 10, 2, ItemReading::Read, "1234.56"}, // a point from another program
        {"1 234,5", QLocale(QLocale::French), 10, 2, ItemReading::Read, "1234.5"},
        {"-7", english, 3, 0, ItemReading::Read, "-7"},
        {"12a", english, 10, 2, ItemReading::Unreadable, "0"},
        {"1 2", english, 10, 2, ItemReading::Unreadable, "0"},
        {"1234567", english, 6, 0, ItemReading::Unreadable, "0"},  // too many digits
        {"12.345", english, 10, 2, ItemReading::Unreadable, "0"},  // would round to another number
        {"1,234.5,6", english, 10, 2, ItemReading::Unreadable, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const NumberItem read = readNumber(c.text, c.locale, c.width, c.decimals);
        EXPECT_EQ(read.reading, c.reading);
        // Blank and refused rows all expect a value of zero, so callers can rely on zero whenever
        // the reading is not Read.
        EXPECT_EQ(read.value, decimal(c.value));
    }
}

// The day, month and year come out in the order the format code names, joined by the given
// separator. The Year code writes only the year, so the date reads back as 1 January of that year.
TEST(TextValuesTest, DatesRoundTripInEveryCode) {
    struct Case {
        DateFormat format;
        QChar separator;
        QString text;
        QDate readBack;
    };
    const QDate date(1999, 12, 31);
    const QList<Case> cases = {
        {DateFormat::MonthDayYear, '/', "12/31/1999", date},
        {DateFormat::DayMonthYear, '.', "31.12.1999", date},
        {DateFormat::YearMonthDay, '-', "1999-12-31", date},
        {DateFormat::Year, '/', "1999", QDate(1999, 1, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(dateText(date, c.format, c.separator), c.text);
        const DateItem read = readDate(c.text, c.format, c.separator);
        EXPECT_EQ(read.reading, ItemReading::Read);
        EXPECT_EQ(read.value, c.readBack);
        // An invalid QDate is written as empty text whatever the format or separator.
        EXPECT_EQ(dateText(QDate(), c.format, c.separator), QString());
    }
}

// Each row is read with a space as the expected separator. "5-7-2001" still reads, so other
// separators are accepted too. A year-month-day ISO date reads under every code, Year included.
// Impossible days or months, and two-digit years, are Unreadable.
TEST(TextValuesTest, ReadsDatesWithAnySeparatorOrIsoAndRefusesNonDates) {
    struct Case {
        QString text;
        DateFormat format;
        ItemReading reading;
        QDate value;
    };
    const QList<Case> cases = {
        {"", DateFormat::MonthDayYear, ItemReading::Blank, QDate()},
        {"5-7-2001", DateFormat::MonthDayYear, ItemReading::Read, QDate(2001, 5, 7)},
        {"5.7.2001", DateFormat::DayMonthYear, ItemReading::Read, QDate(2001, 7, 5)},
        {"2001 07 05", DateFormat::YearMonthDay, ItemReading::Read, QDate(2001, 7, 5)}, // locale separator
        {"2001-07-05", DateFormat::DayMonthYear, ItemReading::Read, QDate(2001, 7, 5)},  // ISO in any code
        {"2001-07-05", DateFormat::Year, ItemReading::Read, QDate(2001, 7, 5)},
        {"31/02/2001", DateFormat::DayMonthYear, ItemReading::Unreadable, QDate()},
        {"13/01/2001", DateFormat::MonthDayYear, ItemReading::Unreadable, QDate()},
        {"1/2/01", DateFormat::MonthDayYear, ItemReading::Unreadable, QDate()},
        {"01", DateFormat::Year, ItemReading::Unreadable, QDate()},
        {"soon", DateFormat::Year, ItemReading::Unreadable, QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const DateItem read = readDate(c.text, c.format, QLatin1Char(' '));
        EXPECT_EQ(read.reading, c.reading);
        EXPECT_EQ(read.value, c.value);
    }
}

// The text is encoded with the codec and then cut to at most width bytes without splitting a
// character. cut reports whether anything was dropped. With two euro signs at width 5, each sign
// takes three bytes in UTF-8. Only the first fits (3 ≤ 5, 6 > 5), so three bytes remain and cut is
// true. In Windows-1252, é is a single byte, so "abé" fits in 3.
TEST(TextValuesTest, CutsTextAtACharacterBoundary) {
    struct Case {
        TextEncoding encoding;
        QString text;
        int width;
        QByteArray bytes;
        bool cut;
    };
    const QList<Case> cases = {
        {TextEncoding::Utf8, "abc", 3, "abc", false},
        {TextEncoding::Utf8, "ab\u00E9", 3, "ab", true}, // é is two bytes and does not fit
        {TextEncoding::Utf8, "\u20AC\u20AC", 5, "\xE2\x82\xAC", true},
        {TextEncoding::Windows1252, "ab\u00E9", 3, "ab\xE9", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const FittedText fitted = fitToWidth(c.text, TextCodec(c.encoding), c.width);
        EXPECT_EQ(fitted.bytes, c.bytes);
        EXPECT_EQ(fitted.cut, c.cut);
    }
}

} // namespace
