#pragma once
// Field values as items of a delimited text file, and back. The locale and the date
// codes are parameters of one run; nothing process-wide changes. Numbers go through
// the store's exact decimal, never through double, so a round trip keeps every digit.

#include "settings/date_formats.h"
#include "store/decimal.h"
#include "store/text_codec.h"

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

namespace numora::exchange {

// What reading one item gave: nothing (a blank item), a value, or text that is not one.
enum class ItemReading { Blank, Read, Unreadable };

// The column's decimals, with the locale's decimal separator and no grouping. Blank
// (no value) is empty.
QString numberText(const std::optional<store::Decimal> &value, int decimals, const QLocale &locale);

struct NumberItem {
    ItemReading reading = ItemReading::Blank;
    store::Decimal value;
};

// The locale's form, grouping allowed, else "." as the point. A value whose integer part
// or decimals do not fit a column of `width` and `decimals` is not read: rounded into
// it, it would be another number.
[[nodiscard]] NumberItem readNumber(QStringView text, const QLocale &locale, int width, int decimals);

// Codes 0..2: two-digit day and month, four-digit year, joined by `separator`. Code 3:
// the year. An invalid date (blank) is empty.
QString dateText(QDate date, settings::DateFormat format, QChar separator);

struct DateItem {
    ItemReading reading = ItemReading::Blank;
    QDate value;
};

// In the order of `format` with "/", "-", "." or `localeSeparator` between the parts,
// or ISO yyyy-mm-dd. Code 3 reads a year as 1 January of it.
[[nodiscard]] DateItem readDate(QStringView text, settings::DateFormat format, QChar localeSeparator);

struct FittedText {
    QByteArray bytes;
    bool cut = false; // counted by the import, which tells the user
};

// The text in `codec`, at most `width` bytes, cut at a character boundary.
FittedText fitToWidth(const QString &text, const store::TextCodec &codec, int width);

} // namespace numora::exchange
