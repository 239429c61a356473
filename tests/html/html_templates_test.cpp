/*
 * Tests the stored list of HTML report templates and the editing session built on it. The list
 * saves to and loads from htmls1.dat in a settings folder, and that file must open with the
 * signature bytes. A session loads the list and applies saveAs, remove and loadInto in memory,
 * putting its questions through a scripted prompt. It writes the file only on commit.
 * templateDetails turns a definition into the text lines shown for a template.
 */
#include "html/html_templates.h"

#include "html_bytes.h"
#include "support/file_bytes.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace numora::html {
namespace {

using namespace numora::html::test;
using numora::test::ScriptedPrompt;
using numora::test::ShownMessage;
using numora::test::TempFolder;

// A definition that carries only a name and a report folder; every other member keeps its default.
HtmlReportDefinition named(const QString &name, const QString &folder = {})
{
    HtmlReportDefinition definition;
    definition.name = name;
    definition.reportFolder = folder;
    return definition;
}

// A settings folder whose htmls1.dat holds templates of these names.
void storeTemplates(const QString &settingsFolder, const QStringList &names)
{
    HtmlTemplateList templates;
    for (const QString &name : names)
        ASSERT_TRUE(templates.append(named(name, QStringLiteral("/old/") + name)));
    ASSERT_TRUE(templates.save(settingsFolder));
}

QStringList namesIn(const HtmlTemplateList &templates)
{
    QStringList names;
    for (int position = 0; position < templates.count(); ++position)
        names << templates.at(position).name;
    return names;
}

// Reads the file through a fresh list, so the result shows what was committed rather than what a
// session holds. A rejected file gives no names, as the foreign-file test checks.
QStringList storedNames(const QString &settingsFolder)
{
    HtmlTemplateList templates;
    templates.load(settingsFolder);
    return namesIn(templates);
}

TEST(HtmlTemplateFile, ListOpensWithTheSignature)
{
    TempFolder folder;
    storeTemplates(folder.path(), {});
    // An empty list is written as the signature followed by the empty-list bytes, and nothing
    // more.
    EXPECT_EQ(numora::test::fileBytes(folder.file(QStringLiteral("htmls1.dat"))), kSignatureBytes + kEmptyList);

    // Storing again overwrites the file, and loading keeps the stored order.
    storeTemplates(folder.path(), {QStringLiteral("Europe"), QStringLiteral("Asia")});
    HtmlTemplateList loaded;
    EXPECT_TRUE(loaded.load(folder.path()));
    EXPECT_EQ(namesIn(loaded), (QStringList{"Europe", "Asia"}));
}

TEST(HtmlTemplateFile, ForeignOrMissingFileGivesNoTemplates)
{
    TempFolder folder;
    HtmlTemplateList loaded;
    EXPECT_FALSE(loaded.load(folder.path()));
    // A list file of the report templates, which has no signature.
    numora::test::writeFileBytes(folder.file(QStringLiteral("htmls1.dat")), QByteArray("\x01\x06" "Europe\x00", 9));
    EXPECT_FALSE(loaded.load(folder.path()));
    // A rejected file leaves the list empty rather than partly filled.
    EXPECT_EQ(loaded.count(), 0);
}

TEST(HtmlTemplateSession, SavingUnderATakenNameReplacesOnlyAfterYes)
{
    TempFolder folder;
    storeTemplates(folder.path(), {QStringLiteral("Europe"), QStringLiteral("Asia"), QStringLiteral("Africa")});
    const HtmlReportDefinition current = sampleDefinition();
    const QStringList description = {QStringLiteral("new text")};

    HtmlTemplateSession session(folder.path());
    ScriptedPrompt prompt;
    prompt.answer(Button::No);
    // Names match without regard to case, so "EUROPE" finds "Europe" and raises the question. On
    // No, nothing changes.
    EXPECT_FALSE(session.saveAs(QStringLiteral("EUROPE"), description, current, prompt));
    EXPECT_EQ(namesIn(session.templates()), (QStringList{"Europe", "Asia", "Africa"}));

    prompt.answer(Button::Yes);
    // On Yes, the old entry is removed and the new one is appended at the end under the name as
    // typed. The order becomes Asia, Africa, EUROPE.
    EXPECT_TRUE(session.saveAs(QStringLiteral("EUROPE"), description, current, prompt));
    EXPECT_EQ(namesIn(session.templates()), (QStringList{"Asia", "Africa", "EUROPE"}));
    const HtmlReportDefinition &saved = session.templates().at(2);
    EXPECT_EQ(saved.description, description);
    EXPECT_EQ(saved.fields, current.fields);
    EXPECT_EQ(saved.reportFolder, current.reportFolder);

    // There is one question per saveAs under a taken name: both times it is the same warning,
    // offering Yes and No.
    ASSERT_EQ(prompt.shown.size(), 2u);
    for (const ShownMessage &message : prompt.shown) {
        EXPECT_EQ(message.text, QStringLiteral("Template already exists! Do you want to Replace it?"));
        EXPECT_EQ(message.kind, MessageKind::Warning);
        EXPECT_EQ(message.buttons, Button::Yes | Button::No);
    }
    // Nothing reaches the file before "&OK".
    EXPECT_EQ(storedNames(folder.path()), (QStringList{"Europe", "Asia", "Africa"}));
    ASSERT_TRUE(session.commit());
    EXPECT_EQ(storedNames(folder.path()), (QStringList{"Asia", "Africa", "EUROPE"}));
}

TEST(HtmlTemplateSession, NewNameIsAppendedAndEmptyNameRefused)
{
    TempFolder folder;
    storeTemplates(folder.path(), {QStringLiteral("Europe")});
    HtmlTemplateSession session(folder.path());
    ScriptedPrompt prompt;
    // An empty name is refused with a warning, before any question about replacing.
    EXPECT_FALSE(session.saveAs(QString(), {}, sampleDefinition(), prompt));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("You must enter Template Name!"));
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Warning);

    EXPECT_TRUE(session.saveAs(QStringLiteral("Asia"), {}, sampleDefinition(), prompt));
    EXPECT_EQ(prompt.shown.size(), 1u); // no question for a new name
    EXPECT_EQ(namesIn(session.templates()), (QStringList{"Europe", "Asia"}));
}

TEST(HtmlTemplateSession, DeletionsLastOnlyWhenClosedWithOk)
{
    TempFolder folder;
    storeTemplates(folder.path(), {QStringLiteral("Europe"), QStringLiteral("Asia")});
    {
        HtmlTemplateSession session(folder.path());
        ScriptedPrompt prompt;
        prompt.answer(Button::No);
        // remove asks first: No keeps the template and Yes removes it. An index past the end
        // returns false without asking, which is why only two questions are recorded.
        EXPECT_FALSE(session.remove(0, prompt));
        EXPECT_EQ(session.templates().count(), 2);
        prompt.answer(Button::Yes);
        EXPECT_TRUE(session.remove(0, prompt));
        EXPECT_FALSE(session.remove(5, prompt));
        EXPECT_EQ(prompt.texts(), QStringList(2, QStringLiteral("Are you sure you want to Delete selected Template?")));
        EXPECT_EQ(namesIn(session.templates()), QStringList{"Asia"});
        // "&Cancel": the session ends without commit.
    }
    // The first session ended without commit, so the file still holds both names.
    EXPECT_EQ(storedNames(folder.path()), (QStringList{"Europe", "Asia"}));

    HtmlTemplateSession session(folder.path());
    ScriptedPrompt prompt;
    EXPECT_TRUE(session.remove(0, prompt));
    ASSERT_TRUE(session.commit());
    EXPECT_EQ(storedNames(folder.path()), QStringList{"Asia"});
}

TEST(HtmlTemplateSession, LoadingCopiesTheTemplateWithoutItsDescription)
{
    TempFolder folder;
    HtmlTemplateList templates;
    HtmlReportDefinition stored = sampleDefinition();
    ASSERT_TRUE(templates.append(stored));
    ASSERT_TRUE(templates.save(folder.path()));

    HtmlTemplateSession session(folder.path());
    HtmlReportDefinition current;
    // An index past the end fails and leaves the target definition as it was.
    EXPECT_FALSE(session.loadInto(1, current));
    EXPECT_EQ(current, HtmlReportDefinition());
    ASSERT_TRUE(session.loadInto(0, current));
    // The loaded copy equals the stored definition except that its description is empty.
    stored.description.clear();
    EXPECT_EQ(current, stored);
}

TEST(HtmlTemplateDetails, ShowsThePagesTheTypeNeeds)
{
    HtmlReportDefinition definition;
    definition.name = QStringLiteral("Europe");
    definition.reportFolder = QStringLiteral("/srv/site");
    definition.levels = ReportLevels::Two;
    definition.groupBy1 = 1;
    ASSERT_TRUE(definition.fields.add(QStringLiteral("Country")));
    ASSERT_TRUE(definition.fields.add(QStringLiteral("Year")));
    PageAttributes &main = definition.mainPage.attributes;
    main.title = QStringLiteral("My coins");
    main.embedInTable = true;
    main.leftMargin = 20;
    main.menu = PageMenuChoice::Both;
    // An item with no text is listed as "Menu Item" in the details.
    definition.mainPage.horizontalMenu.items = {MenuItem{}};
    MenuItem home;
    home.text = QStringLiteral("Home");
    definition.mainPage.verticalMenu.items = {home};
    definition.secondLevelPages.attributes.title = QStringLiteral("Country");
    definition.secondLevelPages.attributes.leftMargin = 30; // not embedded: not shown
    // A vertical menu is chosen without embedding, and the expected lines show "No Menu" for this
    // page.
    definition.secondLevelPages.attributes.menu = PageMenuChoice::Vertical;
    definition.body.format = BodyFormat::Plain;

    // Expected lines nest with three spaces per level. Grouping counts the group-by fields set, so
    // groupBy1 alone gives "1-Level", independent of the 2-Level report type.
    EXPECT_EQ(templateDetails(definition), (QStringList{
                                               "Report Name: Europe",
                                               "Report Directory: /srv/site",
                                               "Report Type: 2-Level",
                                               "Grouping: 1-Level",
                                               "Data Fields:",
                                               "   Country",
                                               "   Year",
                                               "Main Page Options:",
                                               "   Title: My coins",
                                               "   Left Page Margin: 20",
                                               "   Horizontal Menu:",
                                               "      Menu Item",
                                               "   Vertical Menu:",
                                               "      Home",
                                               "Level-2 Page Options:",
                                               "   Title: Country",
                                               "   No Menu",
                                               "   Body Format: Plain",
                                           }));
}

} // namespace
} // namespace numora::html
