#pragma once
// What the user searches for, read once when a search starts: the text in upper case
// for text and memo columns, and the same text read as a number and as a date for the
// columns of those kinds. A text that is no number or no date simply never matches
// such a column. The Find engine and Replace share the upper-casing rule.

#include "store/decimal.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace numora::store {
class Table;
}

namespace numora::search {

// Upper case for the letters a to z only: an accented letter is compared as it is, so
// the search agrees with what the user sees in every locale.
QString upperAscii(QString text);

// A decimal number as typed in a search: optional sign, digits with '.' as the point,
// optional exponent, no thousands separators. No value for anything else, and none for
// a value no numeric column can hold exactly (more decimals than the store keeps).
std::optional<store::Decimal> readSearchNumber(const QString &text);

// Reads a typed date the way the date fields of the form do under the system's short
// date format (the Find window passes editors::readTypedDate); a null date for text
// that is no date.
using DateReader = std::function<QDate(const QString &)>;

// Where the text stands in a memo, for selecting it when the hit is shown.
struct MemoHit {
    int offset = 0; // characters from the start of the memo
    int length = 0;
};

class SearchText {
public:
    SearchText() = default;
    SearchText(const QString &typed, const DateReader &readDate);

    const QString &upper() const { return upper_; }
    bool isEmpty() const { return upper_.isEmpty(); }

    // Whether the current record's column matches; memo columns only when `withMemos`.
    // A memo hit also tells where it stands.
    bool matches(const store::Table &table, int column, bool withMemos, MemoHit *memoHit = nullptr) const;

private:
    bool containsUpper(const store::Table &table, int column, QByteArrayView raw) const;

    QString upper_;
    std::optional<QByteArray> asciiUpper_; // the text's bytes when it is all ASCII
    std::optional<store::Decimal> number_;
    QDate date_;
};

} // namespace numora::search
