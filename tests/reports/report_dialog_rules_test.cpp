// The report dialog's rules without its window: numbers as shown and typed, the paper
// table through unit changes, the checks before a run, the options that follow from one
// another and the template names.

#include "reports/report_dialog_rules.h"
#include "reports/report_settings.h"
#include "support/qt_printers.h"
#include "support/scripted_prompt.h"

#include <gtest/gtest.h>

#include <deque>

using namespace numora;
using namespace numora::reports;

namespace {

// Each stored text goes through normalisedNumber with the locale separator: either '.' or ',' is
// read as the separator, "1.2.3" keeps only its last one ("12.3"), ",5" gains a leading zero, "-3"
// and " 2 cm" keep only digits and separator, and text with no digits becomes empty.
TEST(ReportDialogRules, NumbersAreNormalisedToTheLocaleSeparator)
{
    struct Case {
        QString stored;
        QChar separator;
        QString shown;
    };
    // "1." stays "1.", so a separator typed last is not stripped while the user is still typing.
    const Case cases[] = {
        {"1,5", u'.', "1.5"}, {",5", u'.', "0.5"}, {"1.2.3", u'.', "12.3"}, {"abc", u'.', ""},
        {"8.5", u',', "8,5"}, {"", u'.', ""},      {"1.", u'.', "1."},      {" 2 cm", u'.', "2"},
        {"1,5", u',', "1,5"}, {"-3", u'.', "3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(normalisedNumber(c.stored, c.separator), c.shown) << c.stored.toStdString();
}

// Digits 0 to 9, the locale separator, backspace and tab pass the key filter; the other separator,
// letters, minus, space, 'e' and non-ASCII digits such as U+0663 are refused.
TEST(ReportDialogRules, LengthFieldsTakeDigitsAndTheLocaleSeparatorOnly)
{
    for (const char16_t typed : {u'0', u'7', u'9', u'.', u'\b', u'\t'})
        EXPECT_TRUE(acceptsLengthCharacter(typed, u'.')) << int(typed);
    for (const char16_t typed : {u',', u'a', u'-', u' ', u'e', u'\u0663' /* Arabic-Indic three */})
        EXPECT_FALSE(acceptsLengthCharacter(typed, u'.')) << int(typed);
    // Swapping the locale separator swaps which of '.' and ',' passes.
    EXPECT_TRUE(acceptsLengthCharacter(u',', u','));
    EXPECT_FALSE(acceptsLengthCharacter(u'.', u','));
}

TEST(ReportDialogRules, WidthsAreTypedWithTwoDecimalsAndStoredInHundredths)
{
    // cutToTwoDecimals drops what follows the second decimal without rounding, so "0,125" becomes
    // "0,12", and text with no separator is left whole.
    EXPECT_EQ(cutToTwoDecimals("1.2345", u'.'), "1.23");
    EXPECT_EQ(cutToTwoDecimals("1.23", u'.'), "1.23");
    EXPECT_EQ(cutToTwoDecimals("12345", u'.'), "12345");
    EXPECT_EQ(cutToTwoDecimals("0,125", u','), "0,12");
    struct Case {
        QString typed;
        QChar separator;
        int hundredths;
    };
    // widthOfText reads hundredths: "1.23" gives 123 and "2" gives 200; empty text, letters, a
    // lone separator or two separators give 0, and "999", which would be 99900, is held at
    // kMaxEntryWidth.
    const Case cases[] = {{"1.23", u'.', 123}, {"1,23", u',', 123}, {"0.29", u'.', 29},
                          {"2", u'.', 200},    {"", u'.', 0},       {"abc", u'.', 0},
                          {".", u'.', 0},      {"1.2.3", u'.', 0},  {"999", u'.', kMaxEntryWidth}};
    for (const Case &c : cases)
        EXPECT_EQ(widthOfText(c.typed, c.separator), c.hundredths) << c.typed.toStdString();
    // widthText turns hundredths back into text, dropping a trailing zero: 150 shows as "1.5".
    EXPECT_EQ(widthText(123, u','), "1,23");
    EXPECT_EQ(widthText(150, u'.'), "1.5");
}

// Starts a definition as the dialog would show it, with normaliseForDialog filling the page fields
// for the paper in the given unit, using '.' as separator.
ReportDefinition onPaper(PaperChoice paper, MeasureUnit unit)
{
    ReportDefinition definition;
    definition.paper = paper;
    definition.unit = unit;
    normaliseForDialog(definition, u'.');
    return definition;
}

// A listed paper changed to the other unit and back must show exactly its starting strings: Letter
// 8.5 by 11 inches becomes 21.59 by 27.94 cm (times 2.54), and A4 is 21 by 29.7 cm again after
// passing through 8.26771653543307 inches.
TEST(ReportDialogRules, ListedPapersComeBackExactlyThroughUnitChanges)
{
    struct Case {
        PaperChoice paper;
        MeasureUnit start;
        QString width, height;           // shown in the starting unit
        QString otherWidth, otherHeight; // after one change
    };
    const Case cases[] = {
        {PaperChoice::Letter, MeasureUnit::Inches, "8.5", "11", "21.59", "27.94"},
        {PaperChoice::Legal, MeasureUnit::Inches, "8.5", "14", "21.59", "35.56"},
        {PaperChoice::A4, MeasureUnit::Centimetres, "21", "29.7", "8.26771653543307",
         "11.6929133858268"},
        {PaperChoice::A4, MeasureUnit::Inches, "8.26771653543307", "11.6929133858268", "21",
         "29.7"},
        {PaperChoice::Envelope10, MeasureUnit::Inches, "4.125", "9.5", "10.4775", "24.13"},
    };
    for (const Case &c : cases) {
        ReportDefinition definition = onPaper(c.paper, c.start);
        EXPECT_EQ(definition.pageWidth, c.width);
        EXPECT_EQ(definition.pageHeight, c.height);
        // Each case moves to whichever unit it did not start in.
        const MeasureUnit other =
            c.start == MeasureUnit::Inches ? MeasureUnit::Centimetres : MeasureUnit::Inches;
        changeUnit(definition, other, u'.');
        EXPECT_EQ(definition.unit, other);
        EXPECT_EQ(definition.pageWidth, c.otherWidth);
        EXPECT_EQ(definition.pageHeight, c.otherHeight);
        changeUnit(definition, c.start, u'.');
        EXPECT_EQ(definition.pageWidth, c.width);
        EXPECT_EQ(definition.pageHeight, c.height);
    }
}

// The margins are checked against the sheet the page writer prints on: with the sides of
// one swapped, a report the dialog accepted would print as a sliver of a column.
TEST(ReportDialogRules, EveryListedPaperIsTheSheetItPrintsOn)
{
    for (const PaperChoice paper :
         {PaperChoice::Letter, PaperChoice::Legal, PaperChoice::A4, PaperChoice::Envelope10}) {
        for (const MeasureUnit unit : {MeasureUnit::Inches, MeasureUnit::Centimetres}) {
            const ReportDefinition definition = onPaper(paper, unit);
            // The printed sheet is the QPageSize the page setup names, in inches; the shown sheet
            // is shownSheet in the definition's unit times inchesPerUnit, and both must agree for
            // every paper in both units.
            const print::PageSetup page = ReportSettings::of(definition).page;
            const QSizeF printed = print::pageSizeOf(page.paper, page.customInches).size(QPageSize::Inch);
            const QSizeF shown = shownSheet(definition) * ReportSettings::of(definition).inchesPerUnit;
            // The page size rounds inches to two places.
            EXPECT_NEAR(shown.width(), printed.width(), 0.01) << int(paper) << " " << int(unit);
            EXPECT_NEAR(shown.height(), printed.height(), 0.01) << int(paper) << " " << int(unit);
        }
    }
}

TEST(ReportDialogRules, CustomSizesMarginsAndWidthsGoThroughTheFactor)
{
    // A custom page with a comma in one field and a blank right margin, one entry 1.50 wide and
    // one joined entry of width 0.
    ReportDefinition definition = onPaper(PaperChoice::Custom, MeasureUnit::Inches);
    definition.pageWidth = "7,25";
    definition.pageHeight = "9";
    definition.leftMargin = "0.75";
    definition.rightMargin = "";
    definition.addEntry(3, 150);
    definition.addEntry(4, 0);
    definition.setJoined(1, true);

    // Centimetres multiply by 2.54: "7,25" gives "18,415", "0.75" gives "1,905", and entry width
    // 150 hundredths gives 381; the joined entry's 0 stays 0.
    changeUnit(definition, MeasureUnit::Centimetres, u',');
    EXPECT_EQ(definition.pageWidth, "18,415");
    EXPECT_EQ(definition.pageHeight, "22,86");
    EXPECT_EQ(definition.leftMargin, "1,905");
    EXPECT_EQ(definition.rightMargin, ""); // no number: nothing to convert
    EXPECT_EQ(definition.width(0), 381);
    EXPECT_EQ(definition.width(1), 0);

    // Going back to inches restores the values, written with the ',' separator given to
    // changeUnit, so "0.75" comes back as "0,75".
    changeUnit(definition, MeasureUnit::Inches, u',');
    EXPECT_EQ(definition.pageWidth, "7,25");
    EXPECT_EQ(definition.pageHeight, "9");
    EXPECT_EQ(definition.leftMargin, "0,75");
    EXPECT_EQ(definition.width(0), 150);
}

TEST(ReportDialogRules, ARunNeedsOneUnitPrintableEachWay)
{
    struct Case {
        const char *what;
        PaperChoice paper;
        print::Orientation orientation;
        QString left, right, top, bottom;
        std::optional<QString> warning;
    };
    const QString across = QString::fromLatin1(kWidthMarginsMessage);
    // The height message is spelled out here so its exact wording is checked.
    const QString down = QStringLiteral("Top/Bottom Margins too large or Page Heiht too small!");
    using print::Orientation;
    const Case cases[] = {
        {"landscape Letter, 5 + 5 across", PaperChoice::Letter, Orientation::Landscape, "5", "5",
         "1", "1", std::nullopt},
        {"landscape Letter, 5 + 5.5 across", PaperChoice::Letter, Orientation::Landscape, "5",
         "5.5", "1", "1", across},
        {"portrait Letter, 5 + 5 across", PaperChoice::Letter, Orientation::Portrait, "5", "5", "1",
         "1", across},
        {"portrait Letter, 5 + 5 down", PaperChoice::Letter, Orientation::Portrait, "1", "1", "5",
         "5", std::nullopt},
        {"portrait Letter, 5 + 5.5 down", PaperChoice::Letter, Orientation::Portrait, "1", "1", "5",
         "5.5", down},
        {"landscape Letter, 4 + 3.5 down", PaperChoice::Letter, Orientation::Landscape, "1", "1",
         "4", "3.5", std::nullopt},
        {"landscape Letter, 4 + 3.6 down", PaperChoice::Letter, Orientation::Landscape, "1", "1",
         "4", "3.6", down},
        {"portrait Envelope #10, 2 + 2 across", PaperChoice::Envelope10, Orientation::Portrait, "2",
         "2", "1", "1", across},
        {"landscape Envelope #10, 1 + 1 down", PaperChoice::Envelope10, Orientation::Landscape, "1",
         "1", "1", "1", std::nullopt},
        {"both too large: across first", PaperChoice::Envelope10, Orientation::Portrait, "9", "0",
         "4", "0", across},
    };
    for (const Case &c : cases) {
        ReportDefinition definition = onPaper(c.paper, MeasureUnit::Inches);
        definition.orientation = c.orientation;
        definition.leftMargin = c.left;
        definition.rightMargin = c.right;
        definition.topMargin = c.top;
        definition.bottomMargin = c.bottom;
        EXPECT_EQ(marginWarning(definition), c.warning) << c.what;
    }

    // An empty custom width leaves no room across and gives the width message, not the
    // not-a-number one.
    ReportDefinition custom = onPaper(PaperChoice::Custom, MeasureUnit::Centimetres);
    custom.pageWidth = "";
    EXPECT_EQ(marginWarning(custom), across) << "a custom width that is no number";
}

// A length that is no number would print with a default the user never sees; a sheet
// over 200 inches a side is no PDF page and no paper.
TEST(ReportDialogRules, LengthsThatAreNoNumberOrBeyondAnyPageAreRefused)
{
    const QString notANumber = QString::fromLatin1(kLengthNotANumberMessage);
    const QString tooLarge = QString::fromLatin1(kPageTooLargeMessage);
    struct Case {
        const char *what;
        MeasureUnit unit;
        QString top, width, height;
        std::optional<QString> warning;
    };
    const Case cases[] = {
        {"a top margin of 1.2.3.4", MeasureUnit::Inches, "1.2.3.4", "8", "10", notANumber},
        {"a width of 8,5,0", MeasureUnit::Inches, "1", "8,5,0", "10", notANumber},
        {"an empty margin is none", MeasureUnit::Inches, "", "8", "10", std::nullopt},
        {"200 inches", MeasureUnit::Inches, "1", "200", "200", std::nullopt},
        {"99999 inches", MeasureUnit::Inches, "1", "99999", "99999", tooLarge},
        {"508 centimetres", MeasureUnit::Centimetres, "1", "30", "508", std::nullopt},
        {"509 centimetres", MeasureUnit::Centimetres, "1", "30", "509", tooLarge},
    };
    for (const Case &c : cases) {
        ReportDefinition definition = onPaper(PaperChoice::Custom, c.unit);
        definition.topMargin = c.top;
        definition.pageWidth = c.width;
        definition.pageHeight = c.height;
        EXPECT_EQ(marginWarning(definition), c.warning) << c.what;
    }
    // A listed paper's page size fields are not the ones printed.
    ReportDefinition letter = onPaper(PaperChoice::Letter, MeasureUnit::Inches);
    // A listed paper prints at its own size, so a wild width field is not checked.
    letter.pageWidth = "99999";
    EXPECT_EQ(marginWarning(letter), std::nullopt);
}

TEST(ReportDialogRules, FontStyleText)
{
    // Style bits are 1 bold, 2 italic, 4 underline and 8 strikeout: 6 gives Italic and Underline
    // and 15 all four; 0, and 16 with none of the four bits, give "Regular". Trailing spaces are
    // part of the expected texts.
    EXPECT_EQ(fontStyleText(0), "Regular");
    EXPECT_EQ(fontStyleText(1), "Bold ");
    EXPECT_EQ(fontStyleText(6), "Italic Underline ");
    EXPECT_EQ(fontStyleText(15), "Bold Italic Underline Strikeout");
    EXPECT_EQ(fontStyleText(16), "Regular");
}

TEST(ReportDialogRules, OptionsThatFollowFromOthers)
{
    // A list with a Number entry offers totals; one of text, date, memo and picture entries only
    // does not.
    EXPECT_TRUE(totalsOffered({EntryKind::Text, EntryKind::Number}));
    EXPECT_FALSE(
        totalsOffered({EntryKind::Text, EntryKind::Date, EntryKind::Memo, EntryKind::Picture}));

    // The rows layout forces grid option 1 and locks the control; the columns layout sets 0 and
    // leaves it open.
    EXPECT_EQ(gridFor(ReportLayout::Rows).gridOption, 1);
    EXPECT_FALSE(gridFor(ReportLayout::Rows).enabled);
    EXPECT_EQ(gridFor(ReportLayout::Columns).gridOption, 0);
    EXPECT_TRUE(gridFor(ReportLayout::Columns).enabled);

    // Two text entries, the second joined with width 0: the width field shows for the columns
    // layout with the editor as set up, never for rows, and is hidden once the joined entry is
    // selected or all entries are excluded.
    FieldListEditor editor({EntryKind::Text, EntryKind::Text});
    editor.setEntries({{.fieldIndex = 0, .joined = false, .width = 200},
                       {.fieldIndex = 1, .joined = true, .width = 0}});
    EXPECT_TRUE(widthShown(ReportLayout::Columns, editor));
    EXPECT_FALSE(widthShown(ReportLayout::Rows, editor));
    editor.selectEntry(1);
    EXPECT_FALSE(widthShown(ReportLayout::Columns, editor));
    editor.excludeAll();
    EXPECT_FALSE(widthShown(ReportLayout::Columns, editor));
}

TEST(ReportDialogRules, SheetPictureFitsAndTurns)
{
    // An 8.5 by 11 sheet fitted to a 100 by 100 box is 77 by 100 (8.5 / 11 of 100 is 77.3, cut by
    // toSize); landscape swaps the sides, and a zero side gives an empty rectangle.
    const QRectF box(0, 0, 100, 100);
    EXPECT_EQ(sheetPictureRect(box, QSizeF(8.5, 11), print::Orientation::Portrait).size().toSize(),
              QSize(77, 100));
    EXPECT_EQ(sheetPictureRect(box, QSizeF(8.5, 11), print::Orientation::Landscape).size().toSize(),
              QSize(100, 77));
    EXPECT_TRUE(sheetPictureRect(box, QSizeF(0, 11), print::Orientation::Portrait).isEmpty());
}

// newTemplateName asks through the callback until it gets a name not yet in the list or a cancel;
// an empty name and "Coins" are each refused with one information message, while "coins" is taken,
// so the name check tells case apart.
TEST(ReportDialogRules, TemplateNamesAreAskedAgainUntilNewOrCancelled)
{
    ReportTemplateList templates;
    ReportDefinition coins;
    coins.name = "Coins";
    ASSERT_TRUE(templates.append(coins));

    struct Case {
        std::vector<std::optional<QString>> typed;
        std::optional<QString> name;
        int refusals;
    };
    const Case cases[] = {
        {{QString("Silver")}, QString("Silver"), 0},
        {{QString(""), QString("Coins"), QString("coins")}, QString("coins"), 2},
        {{QString("Coins"), std::nullopt}, std::nullopt, 1},
    };
    for (const Case &c : cases) {
        test::ScriptedPrompt prompt;
        std::deque<std::optional<QString>> typed(c.typed.begin(), c.typed.end());
        // Hands out the scripted answers one at a time in order; the check that the deque ends
        // empty proves the prompt asked exactly as often as scripted.
        const auto ask = [&typed]() -> std::optional<QString> {
            const std::optional<QString> next = typed.front();
            typed.pop_front();
            return next;
        };
        EXPECT_EQ(newTemplateName(templates, ask, prompt), c.name);
        EXPECT_TRUE(typed.empty());
        EXPECT_EQ(prompt.texts(),
                  QStringList(c.refusals, "This Name Is Already In Use. Please Try Again."));
        for (const test::ShownMessage &message : prompt.shown)
            EXPECT_EQ(message.kind, MessageKind::Information);
    }
}

// applyTemplateChoice deletes every template whose position is not in kept and returns the one at
// selected, counted within the kept list: kept {0, 2} with selected 1 gives "C".
TEST(ReportDialogRules, TheLoadWindowsChoiceDropsDeletionsAndPicksOne)
{
    const auto listOf = [](QStringList names) {
        ReportTemplateList templates;
        for (const QString &name : names) {
            ReportDefinition definition;
            definition.name = name;
            EXPECT_TRUE(templates.append(definition));
        }
        return templates;
    };
    const auto namesOf = [](const ReportTemplateList &templates) {
        QStringList names;
        for (int position = 0; position < templates.count(); ++position)
            names << templates.at(position).name;
        return names;
    };

    ReportTemplateList templates = listOf({"A", "B", "C"});
    const std::optional<ReportDefinition> chosen =
        applyTemplateChoice(templates, {.kept = {0, 2}, .selected = 1});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, "C");
    EXPECT_EQ(namesOf(templates), (QStringList{"A", "C"}));

    templates = listOf({"A", "B"});
    // Keeping nothing deletes all templates and returns nothing.
    EXPECT_FALSE(applyTemplateChoice(templates, {.kept = {}, .selected = -1}));
    EXPECT_EQ(templates.count(), 0);

    templates = listOf({"A"});
    // A selection past the kept list returns nothing, and the kept template stays.
    EXPECT_FALSE(applyTemplateChoice(templates, {.kept = {0}, .selected = 3})); // nothing selected
    EXPECT_EQ(namesOf(templates), QStringList{"A"});
}

} // namespace
