// What a one-line field takes of its record column: the numbers a numeric column holds
// with all its decimals, and the part of a pasted text that fits.

#include "editors/number_column_validator.h"
#include "editors/paste_fitting.h"
#include "editors/utf8_width_validator.h"

#include <gtest/gtest.h>

#include <limits>

namespace numora::editors {
namespace {

TEST(NumberColumnValidator, TakesOnlyNumbersTheColumnHoldsWithAllItsDecimals)
{
    const struct {
        const char *text;
        int decimals;
        QValidator::State state;
    } cases[] = {
        {"999999999999.99", 2, QValidator::Acceptable},
        {"1,234,567,890.12", 2, QValidator::Acceptable}, // as the format shows it
        {"1000000000000", 2, QValidator::Invalid},       // would lose a decimal to fit
        {"999999999999.999", 2, QValidator::Invalid},    // rounds up past the width
        {"-99999999999.99", 2, QValidator::Acceptable},
        {"-999999999999.99", 2, QValidator::Invalid}, // the sign takes a character
        {"9999999999.9999", 4, QValidator::Acceptable},
        {"99999999999", 4, QValidator::Invalid},
        {"1.2.3", 2, QValidator::Intermediate}, // no number yet
        {"", 2, QValidator::Acceptable},
    };
    for (const auto &c : cases) {
        const NumberColumnValidator validator(15, c.decimals, NumberSeparators{u'.', u','});
        QString text = QString::fromLatin1(c.text);
        int pos = 0;
        EXPECT_EQ(validator.validate(text, pos), c.state) << c.text;
    }
    EXPECT_FALSE(fitsNumberColumn(std::numeric_limits<double>::infinity(), 15, 2));
}

TEST(PasteFitting, TakesTheLongestBeginningThatFits)
{
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // 4 bytes, 2 UTF-16 units
    const Utf8WidthValidator width(10);
    const auto accepts = [&width](QString text) {
        int pos = 0;
        return width.validate(text, pos) == QValidator::Acceptable;
    };
    const struct {
        const char *name;
        QString text;
        int at;
        int removed;
        QString pasted;
        QString part;
    } cases[] = {
        {"all fits", "abc", 3, 0, "defg", "defg"},
        {"cut at the width", "abc", 3, 0, "defghijklmnop", "defghij"},
        {"into the middle", "abcdef", 2, 0, "123456789", "1234"},
        {"over a selection", "abcdef", 1, 4, "123456789", "12345678"},
        {"no room at all", "abcdefghij", 5, 0, "xyz", ""},
        {"never half a character", "abcdef", 6, 0, u'x' + clef + clef, QStringLiteral("x")},
        {"a whole character fits", "abcd", 4, 0, u'x' + clef + clef, u'x' + clef},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fittingPart(c.text, c.at, c.removed, c.pasted, accepts), c.part) << c.name;
}

} // namespace
} // namespace numora::editors
