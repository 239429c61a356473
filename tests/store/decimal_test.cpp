/*
 * Tests Decimal, a fixed-point number that keeps a fixed count of decimals (Scale). The tests
 * cover parsing numeric field text, exact addition, subtraction, multiplication by an integer and
 * division, and conversion to and from double and long long. They also cover toFixed, which fits a
 * value into a field width. Results are compared as text from exact(), so any lost digit or wrong
 * rounding shows. Overflow must throw DatabaseError rather than wrap around, while a zero divisor
 * gives an empty optional.
 */
#include "store/decimal.h"
#include "store/store_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using numora::store::DatabaseError;
using numora::store::Decimal;

namespace {

// Every digit the value holds, so a test sees rounding and lost precision.
std::string exact(Decimal value)
{
    // A width of 60 is wider than any value these tests build, so toFixed never has to drop
    // decimals or print asterisks. trimmed() strips the left padding and leaves all Scale
    // decimals.
    return value.toFixed(60, Decimal::Scale).trimmed().toStdString();
}

// EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning void. A
// failed parse reports its text and falls back to zero, so the case still fails on its own
// comparison.
Decimal parsed(const char *text)
{
    const std::optional<Decimal> value = Decimal::parse(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(Decimal());
}

TEST(DecimalParse, ReadsNumericFieldText)
{
    struct Case {
        const char *text;
        const char *expected;
    };
    // Leading and trailing spaces, a sign and a bare leading or trailing point are all accepted.
    // Twenty-seven integer digits is the widest accepted case. Worked rounding: in "0.12345678905"
    // the eleventh decimal is 5, so the tenth goes from 0 to 1, giving 0.1234567891.
    const Case cases[] = {
        {"   1234.50", "1234.5000000000"},
        {"-3", "-3.0000000000"},
        {"  .5", "0.5000000000"},
        {"7.", "7.0000000000"},
        {"+7", "7.0000000000"},
        {"42   ", "42.0000000000"},
        {"-0.25", "-0.2500000000"},
        {"0000000000000000000000000000000001", "1.0000000000"},
        {"999999999999999999", "999999999999999999.0000000000"},
        {"999999999999999999999999999", "999999999999999999999999999.0000000000"},
        // Digits beyond the kept ones round half away from zero.
        {"0.12345678905", "0.1234567891"},
        {"-0.00000000005", "-0.0000000001"},
        {"0.00000000004999", "0.0000000000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(exact(parsed(c.text)), c.expected) << c.text;
}

TEST(DecimalParse, RejectsBlankAndGarbage)
{
    // The 28-digit case is one digit wider than the widest integer ReadsNumericFieldText accepts.
    const char *const cases[] = {
        "", "     ", "12a", "*****", "1.2.3", "-", ".", "+.", "1 2", "- 3", "1e5", "--1", "0x10",
        "\xff", "1,5",
        // More integer digits than exact arithmetic keeps:
        "1000000000000000000000000000",
        "99999999999999999999999999999999999999999999999999999999999999999999999999999999"};
    for (const char *text : cases)
        EXPECT_FALSE(Decimal::parse(text)) << text;
}

TEST(DecimalArithmetic, IsExactWhereDoublesAreNot)
{
    // A double's spacing near 10^18 is 128, so it cannot tell these two apart.
    const Decimal nines = Decimal::fromInteger(999999999999999999);
    // 999999999999999999 - 12.3 = 999999999999999986.7 and the next line gives ...986.8. The 0.1
    // gap between them is far below the double spacing the comment above names.
    EXPECT_EQ(exact(nines - parsed("12.3")), "999999999999999986.7000000000");
    EXPECT_EQ(exact(nines - parsed("12.2")), "999999999999999986.8000000000");
    EXPECT_EQ(exact(parsed("0.1") + parsed("0.2")), "0.3000000000");
    // Comparison must follow the exact values, not their nearest doubles, which would be equal.
    EXPECT_LT(nines - parsed("12.3"), nines - parsed("12.2"));
}

TEST(DecimalArithmetic, OverflowThrowsInsteadOfWrapping)
{
    const Decimal huge = parsed("999999999999999999999999999");
    // Each total starts at zero from Decimal(). Two steps of a 27-digit value already give 28
    // integer digits, so the hundred steps exist only to make sure some step crosses the range,
    // and the throw must come before any wrapped result.
    const auto addHundredTimes = [](Decimal step) {
        Decimal total;
        for (int i = 0; i < 100; ++i)
            total = total + step;
    };
    const auto subtractHundredTimes = [](Decimal step) {
        Decimal total;
        for (int i = 0; i < 100; ++i)
            total = total - step;
    };
    EXPECT_THROW(addHundredTimes(huge), DatabaseError);
    // Adding a negative step checks the lower bound; the next line reaches the same bound by
    // subtraction.
    EXPECT_THROW(addHundredTimes(Decimal() - huge), DatabaseError);
    EXPECT_THROW(subtractHundredTimes(huge), DatabaseError);
}

TEST(DecimalArithmetic, MultipliesByAnIntegerExactly)
{
    EXPECT_EQ(exact(parsed("0.01") * 100000), "1000.0000000000");
    EXPECT_EQ(exact(parsed("1.10") * -3), "-3.3000000000");
    EXPECT_EQ(exact(parsed("999999999999999999.99") * 0), "0.0000000000");
    // 27 integer digits times 10^12 needs 39 integer digits, so the product must throw rather than
    // truncate.
    EXPECT_THROW((void)(parsed("999999999999999999999999999") * 1000000000000LL), DatabaseError);
}

TEST(DecimalArithmetic, DividesRoundingHalfAwayFromZero)
{
    struct Case {
        const char *dividend;
        const char *divisor;
        int decimals;
        const char *expected;
    };
    // An empty expected text marks a case that must throw. Worked examples: 100/16 = 6.25 rounds
    // at one decimal to 6.3, and its negatives round to -6.3 by symmetry. 5/100 = 0.05 rounds up
    // to 0.1, but 5/10000 = 0.0005 is below half of 0.1 and gives 0.
    const Case cases[] = {
        {"100", "3", 1, "33.3000000000"},
        {"100", "16", 1, "6.3000000000"},   // 6.25
        {"-100", "16", 1, "-6.3000000000"},
        {"100", "-16", 2, "-6.2500000000"},
        {"5", "10000", 1, "0.0000000000"},  // 0.0005
        {"5", "100", 1, "0.1000000000"},    // 0.05
        {"2", "3", 10, "0.6666666667"},
        {"999999999999999999999999999", "0.0000000001", 0, ""},
    };
    for (const Case &c : cases) {
        // Checks only the first character, which is the terminating zero exactly when expected is
        // "".
        if (*c.expected == 0) {
            EXPECT_THROW((void)parsed(c.dividend).dividedBy(parsed(c.divisor), c.decimals), DatabaseError);
            continue;
        }
        const std::optional<Decimal> quotient = parsed(c.dividend).dividedBy(parsed(c.divisor), c.decimals);
        ASSERT_TRUE(quotient) << c.dividend << " / " << c.divisor;
        EXPECT_EQ(exact(*quotient), c.expected) << c.dividend << " / " << c.divisor;
    }
    // Division by zero is reported by an empty optional, unlike overflow, which throws.
    EXPECT_FALSE(parsed("1").dividedBy(Decimal(), 1));
}

TEST(DecimalFromDouble, RoundsTheShortestDecimalText)
{
    struct Case {
        double value;
        int decimals;
        const char *expected;
    };
    // -2.5 at zero decimals rounds away from zero to -3. 1e-11 is below half of the tenth decimal,
    // so it gives zero. 1e20 has 21 integer digits and fits, unlike 1e30 in the next test.
    const Case cases[] = {
        {0.1, 10, "0.1000000000"},
        {2.675, 2, "2.6800000000"}, // the double is 2.67499999..., the text is 2.675
        {1.005, 2, "1.0100000000"},
        {-2.5, 0, "-3.0000000000"},
        {2.4, 0, "2.0000000000"},
        {1e-11, 10, "0.0000000000"},
        {123456789.125, 2, "123456789.1300000000"},
        {1e20, 4, "100000000000000000000.0000000000"},
        {0.15, 99, "0.1500000000"}, // decimals beyond Scale keep Scale
    };
    for (const Case &c : cases)
        EXPECT_EQ(exact(Decimal::fromDouble(c.value, c.decimals)), c.expected) << c.value;
}

TEST(DecimalFromDouble, RejectsWhatCannotBeHeldExactly)
{
    // NaN and the infinities have no decimal value. 1e30 and -1e300 have more integer digits than
    // the 27 that parse accepts.
    const double cases[] = {
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        1e30,
        -1e300,
    };
    for (double value : cases)
        EXPECT_THROW(Decimal::fromDouble(value, 2), DatabaseError) << value;
}

TEST(DecimalConversion, ToIntegerRoundsHalfAwayFromZeroAndSaturates)
{
    EXPECT_EQ(parsed("2.5").toInteger(), 3);
    EXPECT_EQ(parsed("-2.5").toInteger(), -3);
    EXPECT_EQ(parsed("2.4999999999").toInteger(), 2);
    // Twenty integer digits exceed long long, so the result clamps to the largest value. The
    // negative side clamps to minus that value, not to the type's minimum.
    EXPECT_EQ(parsed("99999999999999999999").toInteger(), std::numeric_limits<long long>::max());
    EXPECT_EQ(parsed("-99999999999999999999").toInteger(), -std::numeric_limits<long long>::max());
}

TEST(DecimalConversion, ToDoubleGivesTheNearestDouble)
{
    EXPECT_EQ(parsed("0.1").toDouble(), 0.1);
    EXPECT_EQ(parsed("-1234.5").toDouble(), -1234.5);
    EXPECT_EQ(parsed("999999999999999986.7").toDouble(), 999999999999999986.7);
    EXPECT_EQ(Decimal().toDouble(), 0.0);
}

TEST(DecimalToFixed, FormatsLikeStr)
{
    struct Case {
        const char *value;
        int width;
        int decimals;
        const char *expected;
    };
    // Results are right-justified with spaces. Worked example for 123.456 at width 4: 123.46 takes
    // six characters and 123.5 takes five, so it rounds again to 123 and pads it to " 123". For
    // 99.96 at width 4, the one-decimal form 100.0 still takes five characters, so "100" is
    // padded. 999.6 at zero decimals becomes 1000, which cannot fit in 3, so the field fills with
    // asterisks.
    const Case cases[] = {
        {"5", 20, 4, "              5.0000"},
        {"-3", 6, 2, " -3.00"},
        {"0.5", 4, 2, "0.50"},
        {"2.5", 3, 0, "  3"},
        {"-2.5", 3, 0, " -3"},
        {"1.005", 6, 2, "  1.01"},
        {"-0.004", 5, 2, " 0.00"}, // no sign on a value that rounds to zero
        {"0", 1, 0, "0"},
        // Too wide with all decimals: fewer decimals, rounded again.
        {"999999999999999986.7", 20, 4, "999999999999999986.7"},
        {"123.456", 5, 2, "123.5"},
        {"123.456", 4, 2, " 123"}, // no dangling point
        {"123.456", 3, 2, "123"},
        {"99.96", 4, 2, " 100"}, // rounding carries into the integer part
        {"-99.96", 4, 1, "-100"},
        // Only an integer part wider than the width overflows.
        {"1234", 3, 0, "***"},
        {"-123", 3, 2, "***"},
        {"999.6", 3, 0, "***"},
        {"999999999999999999999999999", 20, 4, "********************"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(c.value).toFixed(c.width, c.decimals).toStdString(), c.expected)
            << c.value << " width " << c.width << " decimals " << c.decimals;
}

TEST(DecimalToFixed, KeepsTheOrderOfValuesDifferingInTheFirstDecimal)
{
    // Key fields compare bytes, so STR() text must order like the numbers it shows.
    const Decimal nines = Decimal::fromInteger(999999999999999999);
    // At width 20, "999999999999999986.7000" takes 23 characters, so toFixed keeps one decimal,
    // which fits exactly. std::string's operator< then compares the bytes.
    const std::string higherCost = (nines - parsed("12.3")).toFixed(20, 4).toStdString();
    const std::string lowerCost = (nines - parsed("12.2")).toFixed(20, 4).toStdString();
    EXPECT_EQ(higherCost, "999999999999999986.7");
    EXPECT_EQ(lowerCost, "999999999999999986.8");
    EXPECT_LT(higherCost, lowerCost);
}

} // namespace
