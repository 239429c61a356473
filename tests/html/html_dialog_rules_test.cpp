// The rules of the HTML report wizard and of "Define Attributes" that need no window.

#include "html/attribute_rules.h"
#include "html/wizard_rules.h"
#include "html_site.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QImage>

namespace numora::html::test {
namespace {

// Group-by choices and report type: each case starts from a grouping and a type,
// changes one choice and expects what the other two become.
TEST(HtmlWizardRules, GroupChoicesHoldTheReportTypeInCheck)
{
    // Each case sets both groupings and the report type, applies one change, and lists the
    // grouping and type expected afterwards.
    struct Case {
        const char *name;
        quint8 group1, group2;
        ReportLevels levels;
        std::function<void(HtmlReportDefinition &)> change;
        quint8 expectedGroup1, expectedGroup2;
        ReportLevels expectedLevels;
    };
    const Case cases[] = {
        {"first to NONE drops all", ByDescription, ByCost, ReportLevels::Three,
         [](HtmlReportDefinition &d) { chooseFirstGroup(d, ByNothing); }, ByNothing, ByNothing, ReportLevels::One},
        {"first changed keeps the rest", ByDescription, ByCost, ReportLevels::Three,
         [](HtmlReportDefinition &d) { chooseFirstGroup(d, ByWeight); }, ByWeight, ByCost, ReportLevels::Three},
        {"second to NONE makes three levels two", ByDescription, ByCost, ReportLevels::Three,
         [](HtmlReportDefinition &d) { chooseSecondGroup(d, ByNothing); }, ByDescription, ByNothing,
         ReportLevels::Two},
        {"second to NONE leaves two levels", ByDescription, ByCost, ReportLevels::Two,
         [](HtmlReportDefinition &d) { chooseSecondGroup(d, ByNothing); }, ByDescription, ByNothing,
         ReportLevels::Two},
    };
    for (const Case &c : cases) {
        HtmlReportDefinition definition;
        definition.groupBy1 = c.group1;
        definition.groupBy2 = c.group2;
        definition.levels = c.levels;
        // Setting the first group to NONE clears the second group and returns to one level, while
        // any other first choice keeps the rest. Setting the second group to NONE turns three
        // levels into two and leaves two levels as they are.
        c.change(definition);
        EXPECT_EQ(definition.groupBy1, c.expectedGroup1) << c.name;
        EXPECT_EQ(definition.groupBy2, c.expectedGroup2) << c.name;
        EXPECT_EQ(definition.levels, c.expectedLevels) << c.name;
    }
}

TEST(HtmlWizardRules, AReportTypeNeedsItsGrouping)
{
    // A null message means the type is accepted; otherwise it is the error text the prompt must
    // show.
    struct Case {
        quint8 group1, group2;
        ReportLevels wanted;
        const char *message; // nullptr: taken
    };
    const Case cases[] = {
        {ByNothing, ByNothing, ReportLevels::One, nullptr},
        {ByNothing, ByNothing, ReportLevels::Two, kNeedFirstGroupMessage},
        {ByDescription, ByNothing, ReportLevels::Two, nullptr},
        {ByDescription, ByNothing, ReportLevels::Three, kNeedBothGroupsMessage},
        {ByNothing, ByCost, ReportLevels::Three, kNeedBothGroupsMessage},
        {ByDescription, ByCost, ReportLevels::Three, nullptr},
    };
    for (const Case &c : cases) {
        HtmlReportDefinition definition;
        definition.groupBy1 = c.group1;
        definition.groupBy2 = c.group2;
        ScriptedPrompt prompt;
        // chooseLevels returns whether the type was taken. Two levels need a first group and three
        // need both, so a second group alone is refused.
        EXPECT_EQ(chooseLevels(definition, c.wanted, prompt), c.message == nullptr);
        // On refusal the type stays at a fresh definition's one level.
        EXPECT_EQ(definition.levels, c.message ? ReportLevels::One : c.wanted);
        if (c.message) {
            // Each refusal shows exactly one error prompt; success shows none.
            ASSERT_EQ(prompt.shown.size(), 1u);
            EXPECT_EQ(prompt.shown[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
        } else {
            EXPECT_TRUE(prompt.shown.empty());
        }
    }
}

TEST(HtmlWizardRules, IncludeAddsEachFieldOnceAndMovesTheLeftSelectionDown)
{
    const QStringList all = HtmlSite::fieldNames();
    FieldDefinitionList selected;
    // includeField returns the left-hand row to select next, which is the row after the included
    // field.
    EXPECT_EQ(includeField(selected, all, 0), 1);
    // Including a field that is already chosen adds nothing, but the selection still moves on.
    EXPECT_EQ(includeField(selected, all, 0), 1); // already selected: not again
    EXPECT_EQ(selected.count(), 1);
    // The last row, index 5, has no row after it, so it stays selected.
    EXPECT_EQ(includeField(selected, all, 5), 5); // the last row stays chosen
    EXPECT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).fieldName, QStringLiteral("Picture"));
    EXPECT_EQ(includeField(selected, all, -1), -1);
    EXPECT_EQ(selected.count(), 2);

    // includeAllFields leaves the full list in its own order. Picture, chosen second earlier, ends
    // up in its own place among the rest, and nothing is doubled.
    includeAllFields(selected, all);
    ASSERT_EQ(selected.count(), all.size());
    for (int position = 0; position < all.size(); ++position)
        EXPECT_EQ(selected.at(position).fieldName, all[position]);
}

TEST(HtmlWizardRules, LinksAreOfferedByKindAndEachFieldLinksOnce)
{
    HtmlSite site;
    const QStringList names = HtmlSite::fieldNames();
    // Fields of the offered kinds are listed as link sources after NONE, but only Description
    // qualifies as a target.
    EXPECT_EQ(linkFieldChoices(site.table.fields(), names),
              (QStringList{"NONE", "Description", "Cost", "Weight", "Bought", "Picture"}));
    EXPECT_EQ(linkTargetChoices(site.table.fields(), names), (QStringList{"NONE", "Description"}));
    // fieldKind maps a position to the kind of value it holds; a position past the last field
    // gives None.
    EXPECT_EQ(fieldKind(site.table.fields(), 1), ValueKind::Number);
    EXPECT_EQ(fieldKind(site.table.fields(), names.size()), ValueKind::None);

    std::vector<LinkPair> links;
    ScriptedPrompt prompt;
    // A pair with NONE on either side is refused without a message.
    EXPECT_FALSE(addLinkPair(links, {"NONE", "Description"}, prompt));
    EXPECT_FALSE(addLinkPair(links, {"Cost", "NONE"}, prompt));
    EXPECT_TRUE(addLinkPair(links, {"Cost", "Description"}, prompt));
    EXPECT_TRUE(prompt.shown.empty());
    // A source that is already linked is refused with a warning, and the list keeps its single
    // pair.
    EXPECT_FALSE(addLinkPair(links, {"Cost", "Description"}, prompt));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QString::fromLatin1(kLinkFieldTakenMessage));
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(links.size(), 1u);
}

TEST(HtmlWizardRules, PageBodyOpensTheRecordBodyOnlyWhereRecordsAre)
{
    using enum AttributesPage;
    struct Case {
        PagePart part;
        int level;
        ReportLevels levels;
        AttributesPage expected;
    };
    // A page's body opens the record body only on the last level, where the records are, so level
    // 1 of three opens the group body. Header, footer and attributes open their own pages at any
    // level.
    const Case cases[] = {
        {PagePart::Body, 0, ReportLevels::One, RecordBody},
        {PagePart::Body, 0, ReportLevels::Two, GroupBody},
        {PagePart::Body, 1, ReportLevels::Two, RecordBody},
        {PagePart::Body, 1, ReportLevels::Three, GroupBody},
        {PagePart::Body, 2, ReportLevels::Three, RecordBody},
        {PagePart::Header, 2, ReportLevels::Three, HeaderFooter},
        {PagePart::Footer, 0, ReportLevels::One, HeaderFooter},
        {PagePart::Attributes, 1, ReportLevels::Two, PageAttributes},
    };
    for (const Case &c : cases)
        EXPECT_EQ(attributesPageFor(c.part, c.level, c.levels), c.expected) << int(c.part) << " " << c.level;
    // Levels count from 0, so level 1 is named 2nd Level Pages.
    EXPECT_EQ(attributesCaption(1), QStringLiteral("Define Attributes - 2nd Level Pages"));
}

TEST(HtmlAttributeRules, AStyleAndASizeExcludeEachOther)
{
    TextLook look;
    // Choosing a style clears the font size, and choosing a size clears the style. Normal, style
    // 0, is the exception and leaves the size as it is.
    chooseFontSize(look, 5);
    chooseStyle(look, 2); // "Heading 2"
    EXPECT_EQ(look.style, 2);
    EXPECT_EQ(look.fontSize, 0);
    chooseFontSize(look, 3); // "Size 3"
    EXPECT_EQ(look.fontSize, 3);
    EXPECT_EQ(look.style, 0);
    chooseStyle(look, 0); // "Normal" leaves the size
    EXPECT_EQ(look.fontSize, 3);
    // There are seven style names, and the font size names are indexed by size from 1 to 7.
    EXPECT_EQ(styleNames().size(), 7);
    EXPECT_EQ(fontSizeNames().at(1), QStringLiteral("Size 1 (Smallest)"));
    EXPECT_EQ(fontSizeNames().at(7), QStringLiteral("Size 7 (Largest)"));
}

const HtmlTag &tag(const QString &group, const QString &entry)
{
    // Linear search by group and entry. A missing tag records a failure and returns a static empty
    // tag, so the caller still gets a valid reference.
    for (const HtmlTag &candidate : htmlTags())
        if (candidate.group == group && candidate.entry == entry)
            return candidate;
    ADD_FAILURE() << qPrintable(group) << " " << qPrintable(entry);
    static const HtmlTag none;
    return none;
}

TEST(HtmlAttributeRules, TagsWrapASelectionAndOpenWithoutOne)
{
    struct Case {
        const char *group;
        const char *entry;
        const char *selection;
        const char *inserted;
        bool caretAtStart = false;
    };
    // Paired tags wrap a selection and open alone without one. An end tag goes after the
    // selection, or before it when the caret is at the start. A list item follows the selection,
    // and a picture puts the selection in SRC.
    const Case cases[] = {
        {"Text Attributes", "Bold", "", "<B>"},
        {"Text Attributes", "Bold", "word", "<B>word</B>"},
        {"Text Attributes", "End Bold", "word", "word</B>"},
        {"Text Attributes", "End Bold", "word", "</B>word", true},
        {"Text Attributes", "End Blink", "", "</BLINK>"},
        {"Heading Styles", "Heading 3", "t", "<H3>t</H3>"},
        {"Definition Lists", "Begin List", "x", "<DL>x</DL>"},
        {"Ordered Lists", "List Item", "x", "x<LI>"},
        {"Font Size", "Normal", "", "<FONT SIZE=BASELINE>"},
        {"Font Size", "Size 7 (Largest)", "", "<FONT SIZE=7>"},
        {"", "Horizontal Rule", "", "<HR>"},
        {"", "Hyperlink", "", "<A HREF=\"http://www.\"></A>"},
        {"", "Picture", "", "<IMG SRC=\"\">"},
        {"", "Picture", "a.gif", "<IMG SRC=\"a.gif\">"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(tagInsertion(tag(QString::fromLatin1(c.group), QString::fromLatin1(c.entry)),
                               QString::fromLatin1(c.selection), c.caretAtStart),
                  QString::fromLatin1(c.inserted))
            << c.entry;
    }
}

TEST(HtmlAttributeRules, MenuItemsAreAddedDeletedAfterYesAndMoved)
{
    PageMenu menu;
    // addMenuItem appends an item named Menu Item and returns its index.
    EXPECT_EQ(addMenuItem(menu), 0);
    EXPECT_EQ(addMenuItem(menu), 1);
    EXPECT_EQ(menu.items[1].text, QStringLiteral("Menu Item"));
    menu.items[1].text = QStringLiteral("second");
    // moveMenuItem takes an index and a step and returns the new index; at either end the item
    // stays where it is.
    EXPECT_EQ(moveMenuItem(menu, 1, -1), 0);
    EXPECT_EQ(menu.items[0].text, QStringLiteral("second"));
    EXPECT_EQ(moveMenuItem(menu, 0, -1), 0);
    EXPECT_EQ(moveMenuItem(menu, 1, 1), 1);

    ScriptedPrompt prompt;
    // With the answer No, the item stays and the same index comes back.
    prompt.answer(Button::No);
    EXPECT_EQ(deleteMenuItem(menu, 1, prompt), 1);
    EXPECT_EQ(menu.items.size(), 2u);
    prompt.answer(Button::Yes);
    // After Yes the item is removed; with the first of two deleted, the remaining Menu Item is now
    // at 0.
    EXPECT_EQ(deleteMenuItem(menu, 0, prompt), 0); // the first remaining item
    ASSERT_EQ(menu.items.size(), 1u);
    EXPECT_EQ(menu.items[0].text, QStringLiteral("Menu Item"));
    // Each delete asks the same question, whatever the answer.
    EXPECT_EQ(prompt.texts(), QStringList(2, QString::fromLatin1(kDeleteMenuItemMessage)));
    prompt.answer(Button::Yes);
    // Deleting the only item leaves nothing to select, so the result is -1.
    EXPECT_EQ(deleteMenuItem(menu, 0, prompt), -1);
}

TEST(HtmlAttributeRules, AKeptPictureNeverReplacesAnotherOfTheSameName)
{
    numora::test::TempFolder settings;
    numora::test::TempFolder elsewhere;
    const QString red = QDir(elsewhere.path()).filePath(QStringLiteral("logo.png"));
    const QString blueFolder = QDir(elsewhere.path()).filePath(QStringLiteral("other"));
    QDir().mkpath(blueFolder);
    const QString blue = QDir(blueFolder).filePath(QStringLiteral("logo.png"));
    // Two 4x4 images share one file name in different folders, one red and one blue, so the kept
    // copies can be told apart by their first pixel.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(red));
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(blue));

    // Pictures are kept in a folder inside the settings folder.
    const QString folder = QDir(settings.path()).filePath(QString::fromLatin1(kPictureFolderName));
    EXPECT_EQ(keepPicture(red, settings.path()), QDir(folder).filePath(QStringLiteral("logo.png")));
    // Keeping the same file again returns the existing copy instead of making a new one.
    EXPECT_EQ(keepPicture(red, settings.path()), QDir(folder).filePath(QStringLiteral("logo.png")));
    // A different picture with the same file name gets a -2 suffix, and the pixel checks show that
    // neither copy was overwritten.
    EXPECT_EQ(keepPicture(blue, settings.path()), QDir(folder).filePath(QStringLiteral("logo-2.png")));
    EXPECT_EQ(QImage(QDir(folder).filePath(QStringLiteral("logo.png"))).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(QImage(QDir(folder).filePath(QStringLiteral("logo-2.png"))).pixelColor(0, 0), QColor(Qt::blue));
    // A kept copy chosen again is itself.
    EXPECT_EQ(keepPicture(QDir(folder).filePath(QStringLiteral("logo-2.png")), settings.path()),
              QDir(folder).filePath(QStringLiteral("logo-2.png")));
    // A file that does not exist gives no path.
    EXPECT_EQ(keepPicture(QDir(elsewhere.path()).filePath(QStringLiteral("missing.png")), settings.path()),
              std::nullopt);
}

} // namespace
} // namespace numora::html::test
