/*
 * Checks the pure rules behind the label dialog. Each test feeds a table of cases to one free
 * function and compares the text, flags or values it returns exactly. The rules cover paper sizes
 * written in a unit and decimal mark, swapping geometry pairs when the sheet is turned, and
 * converting geometry between inches and centimetres. They also cover the characters each kind of
 * field takes, repairing spinner text, which controls are enabled, which paths count as a logo,
 * and loading and saving templates. The template tests build their lists through templatesNamed,
 * and the save test drives a scripted prompt with a queue of answers.
 */
#include "reports/label_dialog_rules.h"

#include "reports/report_dialog_rules.h"
#include "support/qt_printers.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QFile>

#include <sys/stat.h>

#include <deque>

#include <gtest/gtest.h>

namespace numora::reports {
namespace {

// Short names for the two decimal marks and the two units that the cases pass again and again.
constexpr QChar kPoint = QLatin1Char('.');
constexpr QChar kComma = QLatin1Char(',');
constexpr MeasureUnit kInches = MeasureUnit::Inches;
constexpr MeasureUnit kCm = MeasureUnit::Centimetres;

TEST(LabelDialogRules, PaperSizesAreExactInTheirOwnUnit)
{
    struct Case {
        LabelPaper paper;
        MeasureUnit unit;
        PageSizeText size;
    };
    // Letter and Legal are whole inches, so their centimetre text is exact: 8.5 x 2.54 = 21.59 and
    // 14 x 2.54 = 35.56. A4 is whole millimetres, so its inch text shows 15 significant digits, as
    // in 21 / 2.54 = 8.26771653543307.
    const Case cases[] = {
        {LabelPaper::Letter, kInches, {"8.5", "11"}},
        {LabelPaper::Letter, kCm, {"21.59", "27.94"}},
        {LabelPaper::Legal, kInches, {"8.5", "14"}},
        {LabelPaper::Legal, kCm, {"21.59", "35.56"}},
        {LabelPaper::A4, kCm, {"21", "29.7"}},
        {LabelPaper::A4, kInches, {"8.26771653543307", "11.6929133858268"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(paperPageSize(c.paper, c.unit, kPoint), c.size) << int(c.paper) << int(c.unit);
    // With a comma only the written decimal mark changes; 21 has no fraction and is written the
    // same way.
    EXPECT_EQ(paperPageSize(LabelPaper::A4, kCm, kComma), (PageSizeText{"21", "29,7"}));
    EXPECT_FALSE(paperPageSize(LabelPaper::Custom, kInches, kPoint).has_value());
}

TEST(LabelDialogRules, TurningTheSheetSwapsEachPairAndTurningBackRestoresIt)
{
    const SheetGeometryText geometry{"1", "2", "3", "4", "5", "6", "7", "8"};
    // Each neighbouring pair trades places, first with second and third with fourth, so applying
    // the swap twice restores the text.
    EXPECT_EQ(swappedForOrientation(geometry), (SheetGeometryText{"2", "1", "4", "3", "6", "5", "8", "7"}));
    EXPECT_EQ(swappedForOrientation(swappedForOrientation(geometry)), geometry);
}

TEST(LabelDialogRules, AUnitChangeConvertsTheLengthsOnlyAndComesBack)
{
    const SheetGeometryText geometry{"1", "2", "3", "4", "5", "0.1875", "10", "20"};
    // Only the first six values are lengths: 0.1875 x 2.54 = 0.47625 cm, while the last two stay
    // 10 and 20.
    const SheetGeometryText converted = convertedGeometry(geometry, kInches, kCm, kPoint);
    EXPECT_EQ(converted, (SheetGeometryText{"2.54", "5.08", "7.62", "10.16", "12.7", "0.47625", "10", "20"}));
    EXPECT_EQ(convertedGeometry(converted, kCm, kInches, kPoint), geometry);
    // A value such as 0,72 cm has no short inch form, so this round trip tests precision and the
    // comma mark, not just exact multiples of 2.54.
    const SheetGeometryText europe{"6,35", "3,81", "6,604", "3,81", "0,72", "1,51", "3", "7"};
    EXPECT_EQ(convertedGeometry(convertedGeometry(europe, kCm, kInches, kComma), kInches, kCm, kComma), europe)
        << "15 significant digits carry a centimetre value through inches and back";
}

TEST(LabelDialogRules, EachFieldTakesItsOwnCharacters)
{
    struct Case {
        TypedField field;
        QChar separator;
        const char *accepted;
        const char *refused;
    };
    // Length takes digits, the current decimal mark, backspace and tab. Count drops the decimal
    // mark, and Spinner also refuses tab. Minus and the other decimal mark are refused in every
    // row.
    const Case cases[] = {
        {TypedField::Length, kPoint, "0123456789.\b\t", ",-e a+"},
        {TypedField::Length, kComma, "09,\b\t", ".-"},
        {TypedField::Count, kPoint, "0123456789\b\t", ".,- "},
        {TypedField::Spinner, kPoint, "0123456789\b", ".,\t-+ "},
    };
    for (const Case &c : cases) {
        for (const char *key = c.accepted; *key; ++key)
            EXPECT_TRUE(acceptsTypedCharacter(c.field, QLatin1Char(*key), c.separator)) << int(c.field) << *key;
        for (const char *key = c.refused; *key; ++key)
            EXPECT_FALSE(acceptsTypedCharacter(c.field, QLatin1Char(*key), c.separator)) << int(c.field) << *key;
    }
    // QChar counts this character as a digit, so the rule has to accept the ASCII digits 0 to 9
    // alone.
    EXPECT_FALSE(acceptsTypedCharacter(TypedField::Count, QChar(0x0663), kPoint)) << "an Arabic-Indic three";
}

TEST(LabelDialogRules, ASpinnerLeftWithNoWholeNumberIsRepaired)
{
    struct Case {
        const char *text;
        int copies;
    };
    // Empty, unreadable, fractional, zero and negative text all come back as 1, and spaces around
    // a number are dropped. Both 1000 and a value too large for an int are pulled down to 999
    // rather than rejected.
    const Case cases[] = {
        {"3", 3},   {"", 1},      {"abc", 1}, {"1.5", 1}, {"-2", 1}, {"0", 1},
        {" 7 ", 7}, {"1000", 999}, {"99999999999999999999", 999},
    };
    for (const Case &c : cases)
        EXPECT_EQ(repairedSpinnerValue(QString::fromLatin1(c.text), kCopiesRange), c.copies) << c.text;
    // The same kind of text checked against another range: 150 is pulled down to that range's top,
    // 99.
    EXPECT_EQ(repairedSpinnerValue(QStringLiteral("150"), kRecordsPerLabelRange), 99);
}

TEST(LabelDialogRules, TheLabelTypeAndThePaperDecideWhatIsEditable)
{
    struct Case {
        LabelType type;
        LabelPaper paper;
        int entries;
        LabelDialogControls controls;
    };
    // In these cases a Custom label type turns the first flag off and the second on. Custom paper
    // turns the third on, and having any entries turns the fourth on.
    const Case cases[] = {
        {LabelType::AveryNorthAmerica, LabelPaper::Letter, 0, {true, false, false, false}},
        {LabelType::AveryEurope, LabelPaper::Custom, 2, {true, false, true, true}},
        {LabelType::Custom, LabelPaper::A4, 1, {false, true, false, true}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(labelDialogControls(c.type, c.paper, c.entries), c.controls) << int(c.type);
}

TEST(LabelDialogRules, OnlyARegularFileIsALogo)
{
    const test::TempFolder temp;
    const QString folder = temp.path();
    // A regular file is accepted even when its extension is in capitals.
    const QString bitmap = temp.file(QStringLiteral("logo.BMP"));
    QFile file(bitmap);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString fifo = temp.file(QStringLiteral("pipe.bmp"));
    // mkfifo makes a named pipe, which exists at the path but is not a regular file; the symbolic
    // link below points at it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = temp.file(QStringLiteral("link.bmp"));
    ASSERT_TRUE(QFile::link(fifo, link));
    EXPECT_TRUE(isLogoFile(bitmap));
    // A pipe, a link to it, a folder, a path with nothing at it and an empty path are all refused.
    for (const QString &refused : {fifo, link, folder, temp.file(QStringLiteral("missing.bmp")), QString()})
        EXPECT_FALSE(isLogoFile(refused)) << refused.toStdString();
}

// Builds one default definition per name, in order. append reports whether it took the definition,
// and every name given here is expected to be taken.
LabelDefinitionList templatesNamed(const QStringList &names)
{
    LabelDefinitionList templates;
    for (const QString &name : names) {
        LabelDefinition definition;
        definition.name = name;
        EXPECT_TRUE(templates.append(definition));
    }
    return templates;
}

TEST(LabelDialogRules, TheLoadWindowsOkKeepsWhatRemainsAndTakesTheChosenIfAny)
{
    struct Case {
        const char *what;
        QStringList names;
        TemplateChoice choice;
        const char *chosen; // nullptr: none
        QStringList remaining;
    };
    // Kept positions index the old list, while the selection indexes the list left after deletion.
    // Keeping 0 and 2 of A, B, C leaves A, C, and selection 1 picks C. A selection of -1, or one
    // past the end, picks nothing but still keeps the list.
    const Case cases[] = {
        {"one chosen after a deletion", {"A", "B", "C"}, {{0, 2}, 1}, "C", {"A", "C"}},
        {"an empty list", {}, {{}, -1}, nullptr, {}},
        {"every template deleted", {"A", "B"}, {{}, -1}, nullptr, {}},
        {"a selection past the list", {"A"}, {{0}, 3}, nullptr, {"A"}},
    };
    for (const Case &c : cases) {
        LabelDefinitionList templates = templatesNamed(c.names);
        const std::optional<LabelDefinition> chosen = applyTemplateChoice(templates, c.choice);
        EXPECT_EQ(chosen.has_value(), c.chosen != nullptr) << c.what;
        if (chosen && c.chosen) {
            EXPECT_EQ(chosen->name, QString::fromLatin1(c.chosen)) << c.what;
        }
        QStringList remaining;
        for (int position = 0; position < templates.count(); ++position)
            remaining << templates.at(position).name;
        EXPECT_EQ(remaining, c.remaining) << c.what;
    }
}

TEST(LabelDialogRules, ASaveNameIsAskedAgainUntilItIsNewOrCancelled)
{
    const LabelDefinitionList templates = templatesNamed({"Small"});
    test::ScriptedPrompt prompt;
    // The empty answer and the existing Small each draw the name-in-use message, two messages in
    // all. The name small differs only in case and is taken.
    std::deque<std::optional<QString>> answers{QString(), QStringLiteral("Small"), QStringLiteral("small")};
    // Each call hands out the next queued answer. The lambda holds the deque by reference, so
    // reassigning the deque below refills the script.
    const auto ask = [&answers]() {
        const std::optional<QString> next = answers.front();
        answers.pop_front();
        return next;
    };
    EXPECT_EQ(newTemplateName(templates, ask, prompt), QStringLiteral("small")) << "names compare exactly";
    EXPECT_EQ(prompt.texts(), QStringList(2, QString::fromLatin1(kNameInUseMessage)));
    // An existing name followed by a cancel ends the loop with no name.
    answers = {QStringLiteral("Small"), std::nullopt};
    EXPECT_FALSE(newTemplateName(templates, ask, prompt).has_value());
}

} // namespace
} // namespace numora::reports
