#include "search/search_text.h"

#include "core/log_categories.h"
#include "store/store_error.h"
#include "store/table.h"

#include <QRegularExpression>

#include <algorithm>

namespace numora::search {

namespace {

// A numeric column holds at most this many integer digits exactly.
constexpr int kMaxIntegerDigits = 27;

constexpr char upperAsciiByte(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
}

// Both encodings a table may use keep ASCII bytes for ASCII characters and never use
// them inside another character, so an ASCII needle is found in the bytes exactly
// where it stands in the decoded text, without decoding every field of every record.
bool containsAsciiUpper(QByteArrayView haystack, const QByteArray &upperNeedle)
{
    const qsizetype n = upperNeedle.size();
    if (n == 0 || haystack.size() < n)
        return n == 0;
    const char first = upperNeedle.at(0);
    for (qsizetype i = 0; i + n <= haystack.size(); ++i) {
        if (upperAsciiByte(haystack[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < n && upperAsciiByte(haystack[i + k]) == upperNeedle.at(k))
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

} // namespace

QString upperAscii(QString text)
{
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return text;
}

std::optional<store::Decimal> readSearchNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QString integerDigits = match.captured(2);
    const QString fractionDigits = match.captured(3);
    if (integerDigits.isEmpty() && fractionDigits.isEmpty())
        return std::nullopt;
    bool exponentRead = true;
    const qint64 exponent = match.captured(4).isEmpty() ? 0 : match.captured(4).toLongLong(&exponentRead);
    if (!exponentRead)
        return std::nullopt;

    // The digits without their point, and where the point stands among them.
    QString digits = integerDigits + fractionDigits;
    qint64 point = integerDigits.size() + exponent;
    const qsizetype leading = digits.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    if (leading < 0)
        return store::Decimal();
    digits.remove(0, leading);
    point -= leading;
    while (digits.endsWith(u'0'))
        digits.chop(1);
    if (point > kMaxIntegerDigits || qint64(digits.size()) - point > store::Decimal::Scale)
        return std::nullopt;

    QString plain;
    if (point <= 0)
        plain = QStringLiteral("0.") + QString(-point, u'0') + digits;
    else if (point >= digits.size())
        plain = digits + QString(point - digits.size(), u'0');
    else
        plain = digits.left(point) + u'.' + digits.mid(point);
    return store::Decimal::parse((match.captured(1) + plain).toLatin1());
}

SearchText::SearchText(const QString &typed, const DateReader &readDate)
    : upper_(upperAscii(typed)), number_(readSearchNumber(typed)),
      date_(readDate ? readDate(typed) : QDate())
{
    const QByteArray bytes = upper_.toUtf8();
    if (isAscii(bytes))
        asciiUpper_ = bytes;
}

bool SearchText::containsUpper(const store::Table &table, int column, QByteArrayView raw) const
{
    if (asciiUpper_)
        return containsAsciiUpper(raw, *asciiUpper_);
    return upperAscii(table.text(column)).contains(upper_);
}

bool SearchText::matches(const store::Table &table, int column, bool withMemos, MemoHit *memoHit) const
{
    switch (table.fields()[size_t(column)].type) {
    case store::FieldType::Character: {
        // The padding is no part of the value: a trailing blank in the search text must
        // not find it.
        QByteArrayView raw = table.currentRecord().rawField(column);
        while (!raw.isEmpty() && raw.back() == ' ')
            raw.chop(1);
        return containsUpper(table, column, raw);
    }
    case store::FieldType::Numeric:
        return number_ && table.currentRecord().decimal(column) == number_;
    case store::FieldType::Date:
        return date_.isValid() && table.date(column) == date_;
    case store::FieldType::Memo: {
        if (!withMemos)
            return false;
        QByteArray memo;
        try {
            memo = table.bytes(column);
        } catch (const store::EngineError &error) {
            // One damaged memo must not end a search over thousands of records.
            qCWarning(lcRecords).noquote() << "search passed over a damaged memo:" << error.message();
            return false;
        }
        if (memo.isEmpty() || !containsUpper(table, column, memo))
            return false;
        if (memoHit)
            *memoHit = {int(upperAscii(table.text(column)).indexOf(upper_)), int(upper_.size())};
        return true;
    }
    case store::FieldType::Logical:
    case store::FieldType::Binary:
        break;
    }
    return false;
}

} // namespace numora::search
