/*
 * Tests how AllowedCharacters reads a bracketed set literal and then filters text and keys with
 * it. The first test parses each literal and, where it is read, passes one fixed sample string
 * through keepAllowed, so the characters that come out show what the set holds; where it is not
 * read, parse gives no value at all. The second test takes two read sets, digits and the empty
 * literal, and checks the verdict given for single keys and the text keepAllowed keeps.
 */
#include "search/valid_chars.h"

#include <gtest/gtest.h>

namespace numora::search {
namespace {

TEST(AllowedCharactersTest, ReadsSetLiterals)
{
    struct Case {
        const char *literal;
        std::optional<QString> allowed; // the characters of " ,]'09az-" it lets through; nothing: not read
    };
    // Each sample character probes one piece of the literal syntax: space, comma, bracket and
    // quote are the characters the syntax itself uses, 0, 9, a and z are range ends, and the dash
    // lies outside both ranges, so "[0..9,a..z]" keeps only "09az".
    const QString sample = QStringLiteral(" ,]'09az-");
    const std::vector<Case> cases = {
        {"[]", sample},
        {"[ ]", sample},
        {"['0'..'9']", QStringLiteral("09")},
        {"[0..9]", QStringLiteral("09")},
        {"['a', 'z']", QStringLiteral("az")},
        {"[a,z,'-']", QStringLiteral("az-")},
        {"[',']", QStringLiteral(",")},
        {"[']']", QStringLiteral("]")},
        {"[''']", QStringLiteral("'")},
        {"[' ']", QStringLiteral(" ")},
        {"['a]", QStringLiteral("a")}, // the closing quote may be left out
        {"['9'..'0']", QString()},     // a range the wrong way round holds nothing
        {"[0..9,a..z]", QStringLiteral("09az")},
        // Not read: the edit keeps its old set.
        {"", std::nullopt},
        {"0..9", std::nullopt},
        {"[0..9", std::nullopt},
        {"0..9]", std::nullopt},
        {"[", std::nullopt},
        {"]", std::nullopt},
        {"[,]", std::nullopt},
        {"[]]", std::nullopt},
        {"[a,]", std::nullopt},
        {"[a b]", std::nullopt},
        {"[0..]", std::nullopt},
        {"[']", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.literal);
        const auto set = AllowedCharacters::parse(QString::fromUtf8(c.literal));
        // ASSERT ends the whole test at the first mismatch, so *c.allowed below is only read when
        // both sides hold a value.
        ASSERT_EQ(set.has_value(), c.allowed.has_value());
        if (set) {
            EXPECT_EQ(set->keepAllowed(sample), *c.allowed);
        }
    }
}

TEST(AllowedCharactersTest, KeysOutsideTheSetAreSwallowedWithABeep)
{
    using Verdict = AllowedCharacters::KeyVerdict;
    // Both literals are dereferenced at once; the first test shows each of them is read.
    const auto digits = *AllowedCharacters::parse("['0'..'9']");
    const auto everything = *AllowedCharacters::parse("[]");
    struct Case {
        const AllowedCharacters &set;
        QChar key;
        Verdict verdict;
    };
    // Backspace passes even the digit set while carriage return is swallowed by both sets without
    // a beep, so these control keys get their verdict whatever the set holds; the accented letter
    // shows the empty set is not limited to ASCII.
    const std::vector<Case> cases = {
        {digits, u'5', Verdict::Accept},         {digits, u'x', Verdict::SwallowWithBeep},
        {digits, u'\b', Verdict::Accept},        {digits, u'\r', Verdict::Swallow},
        {everything, u'x', Verdict::Accept},     {everything, u'\r', Verdict::Swallow},
        {everything, QChar(0x00e9), Verdict::Accept},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.set.verdictForKey(c.key), c.verdict) << int(c.key.unicode());
    EXPECT_EQ(digits.keepAllowed("a1b2"), "12");
    EXPECT_EQ(everything.keepAllowed("a1b2"), "a1b2");
}

} // namespace
} // namespace numora::search
