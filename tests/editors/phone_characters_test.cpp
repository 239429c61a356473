// What a phone field takes of each typed character.

#include "editors/phone_characters.h"

#include <gtest/gtest.h>

using numora::editors::phoneCharacter;

namespace {

TEST(PhoneCharactersTest, DigitsPunctuationAndKeypadLettersPass)
{
    struct Case {
        char16_t typed;
        bool lettersAllowed;
        char16_t stored; // 0: refused
    };
    const Case cases[] = {
        {u'0', true, u'0'},      {u'9', false, u'9'},     {u' ', false, u' '},
        {u'#', false, u'#'},     {u'(', false, u'('},     {u')', false, u')'},
        {u'*', false, u'*'},     {u'+', false, u'+'},     {u',', false, u','},
        {u'-', false, u'-'},     {u'b', true, u'B'},      {u'Z', true, u'Z'},
        {u'q', true, 0},         {u'Q', true, 0},         {u'b', false, 0},
        {u'B', false, 0},        {u'.', true, 0},         {u'/', true, 0},
        {u'\u0131', true, 0}, // dotless i would upper-case into I
        {u'\u00e9', true, 0},    {u'\u0663', true, 0}, // an Arabic-Indic digit
        {u'\b', false, u'\b'},   {u'\x03', false, u'\x03'}, {u'\x16', true, u'\x16'},
    };
    for (const Case &c : cases) {
        const std::optional<QChar> stored = phoneCharacter(QChar(c.typed), c.lettersAllowed);
        if (c.stored == 0)
            EXPECT_FALSE(stored.has_value()) << int(c.typed) << " letters " << c.lettersAllowed;
        else
            EXPECT_EQ(stored, QChar(c.stored)) << int(c.typed) << " letters " << c.lettersAllowed;
    }
}

} // namespace
