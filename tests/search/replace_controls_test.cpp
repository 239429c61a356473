/*
 * Checks the rules behind the Replace window's controls without any window. replaceControls turns
 * a field type and the mode the user picked into the mode actually used, the value editor, the
 * caption of the first edit box and whether that box takes digits only. edit1Text decides what
 * typed text the box keeps, and the test holds it to the same pattern the editor's validator uses.
 * canStartReplace says when Replace may be pressed.
 */
#include "search/replace_controls.h"

#include <QRegularExpressionValidator>

#include <gtest/gtest.h>

#include <ostream>

namespace numora::search {

// Lets GoogleTest print a ReplaceControls in failure messages; it sits in numora::search so
// argument-dependent lookup finds it, and the enums print as integers.
void PrintTo(const ReplaceControls &controls, std::ostream *out)
{
    *out << "{mode " << int(controls.mode) << ", editor " << int(controls.editor) << ", \""
         << controls.edit1Caption.toStdString() << (controls.digitsOnly ? "\" digits}" : "\"}");
}

namespace {

using store::FieldType;
// Short names for the store's field types, so each case row reads as the kind of field it tests.
constexpr FieldType TextField = FieldType::Character, NumberField = FieldType::Numeric,
                    YesNoField = FieldType::Logical, MemoField = FieldType::Memo,
                    DateField = FieldType::Date;
using enum ReplaceMode;
using enum ValueEditor;

const QString kSubstring = QStringLiteral("Substring To Replace:");
const QString kStart = QStringLiteral("Start From:");
// Names for the digitsOnly flag, the last member of each expected ReplaceControls.
constexpr bool Digits = true, AnyText = false;

TEST(ReplaceControlsTest, FollowTheFieldTypeAndTheMode)
{
    struct Case {
        const char *what;
        FieldType type;
        ReplaceMode chosen;
        ReplaceControls shown;
    };
    // Memo and date fields fall back to EntireField whatever mode was chosen, keeping a multi-line
    // or date editor; both numbering modes hide the value editor and caption the box kStart with
    // digits only; a yes/no field is typed in one line like text.
    const Case cases[] = {
        {"a whole text", TextField, EntireField, {EntireField, Line, {}, AnyText}},
        {"a piece of text", TextField, Substring, {Substring, Line, kSubstring, AnyText}},
        {"numbers up into text", TextField, AutoIncrement, {AutoIncrement, None, kStart, Digits}},
        {"numbers down", NumberField, AutoDecrement, {AutoDecrement, None, kStart, Digits}},
        {"yes/no is typed as text", YesNoField, EntireField, {EntireField, Line, {}, AnyText}},
        {"a memo takes lines", MemoField, EntireField, {EntireField, Lines, {}, AnyText}},
        {"no piece of a memo", MemoField, Substring, {EntireField, Lines, {}, AnyText}},
        {"no numbers into a memo", MemoField, AutoDecrement, {EntireField, Lines, {}, AnyText}},
        {"a date takes a date", DateField, EntireField, {EntireField, Date, {}, AnyText}},
        {"no piece of a date", DateField, Substring, {EntireField, Date, {}, AnyText}},
        {"no numbers into a date", DateField, AutoIncrement, {EntireField, Date, {}, AnyText}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(replaceControls(c.type, c.chosen), c.shown) << c.what;
}

TEST(ReplaceControlsTest, AStartNumberIsDigitsThatFitAndASubstringAnyText)
{
    const ReplaceControls substring = replaceControls(TextField, Substring);
    const ReplaceControls numbering = replaceControls(TextField, AutoIncrement);
    struct Case {
        const ReplaceControls &controls;
        QString typed;
        QString kept;
    };
    // A substring keeps anything, sign included; a start number keeps only plain digits, so
    // letters, a space or a minus sign give an empty result, and eighteen nines are kept while
    // nineteen are not.
    const Case cases[] = {
        {substring, "abc", "abc"},
        {substring, "-5", "-5"},
        {numbering, "12", "12"},
        {numbering, "abc", ""},
        {numbering, "1 2", ""},
        {numbering, "-5", ""},
        {numbering, "999999999999999999", "999999999999999999"},
        {numbering, "9999999999999999999", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(edit1Text(c.controls, c.typed), c.kept) << c.typed.toStdString();

    // The editor takes keys through the same pattern: what it lets through is kept.
    QRegularExpressionValidator typing(startNumberPattern());
    // typed is taken by value because validate may change the string it is given; nineteen nines
    // must fail the validator, as edit1Text refuses them above.
    for (QString typed : {QStringLiteral("007"), QStringLiteral("7a"), QString(19, u'9')}) {
        // validate takes the cursor by reference; 0 suffices since only the verdict is read.
        int position = 0;
        const bool taken = typing.validate(typed, position) == QValidator::Acceptable;
        EXPECT_EQ(taken, !edit1Text(numbering, typed).isEmpty()) << typed.toStdString();
    }
}

TEST(ReplaceControlsTest, ReplaceWaitsForAValueUnlessItNumbers)
{
    struct Case {
        ValueEditor shown;
        bool holdsValue;
        bool enabled;
    };
    // Line, Lines and Date need a value before Replace is enabled; None, the editor of the
    // numbering modes, enables it without one.
    const Case cases[] = {
        {Line, false, false}, {Line, true, true}, {Lines, false, false}, {Lines, true, true},
        {Date, false, false}, {Date, true, true}, {None, false, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(canStartReplace(c.shown, c.holdsValue), c.enabled)
            << int(c.shown) << c.holdsValue;
}

} // namespace
} // namespace numora::search
