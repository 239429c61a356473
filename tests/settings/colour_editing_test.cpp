#include "settings/colour_editing.h"

#include "core/value_stream.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace numora::settings {
namespace {

using E = SchemeElement;

TEST(ColourGroupsTest, EachGroupOffersItsCaptionAndChoices)
{
    struct Case {
        ColourGroup group;
        QString caption;
        std::vector<std::pair<QString, E>> choices;
    };
    const std::vector<Case> cases = {
        {ColourGroup::RecordButtons,
         "Record Buttons",
         {{"Text Color", E::RecordButtonText},
          {"Bgnd Color", E::RecordButtonBackground},
          {"Selected Button Text Color", E::SelectedRecordButtonText},
          {"Selected Button Bgnd Color", E::SelectedRecordButtonBackground}}},
        {ColourGroup::SingleLineFields,
         "Single-Line Fields",
         {{"Text Color", E::TextFieldText}, {"Bgnd Color", E::TextFieldBackground}}},
        {ColourGroup::MultiLineFields,
         "Multi-Line Fields",
         {{"Text Color", E::MultiLineFieldText}, {"Bgnd Color", E::MultiLineFieldBackground}}},
        {ColourGroup::CurrencyFields,
         "Currency Fields",
         {{"Positive Color", E::PositiveCurrencyText},
          {"Negative Color", E::NegativeCurrencyText},
          {"Bgnd Color", E::CurrencyBackground}}},
        {ColourGroup::Labels,
         "Labels",
         {{"Text Color", E::FormLabelsText}, {"Bgnd Color", E::FormLabelsBackground}}},
    };
    for (const Case &c : cases) {
        const ColourGroupChoices &group = colourGroupChoices(c.group);
        EXPECT_EQ(group.caption, c.caption);
        ASSERT_EQ(group.choices.size(), c.choices.size()) << c.caption.toStdString();
        for (size_t i = 0; i < c.choices.size(); ++i) {
            EXPECT_EQ(group.choices[i].caption, c.choices[i].first) << c.caption.toStdString() << i;
            EXPECT_EQ(group.choices[i].element, c.choices[i].second) << c.caption.toStdString() << i;
        }
    }
}

TEST(SchemeSnapshotTest, SaysWhatChangedAndPutsTheSchemeBack)
{
    ColourScheme scheme;
    SchemeSnapshot snapshot(scheme);
    const ColourGroupChoices &labels = colourGroupChoices(ColourGroup::Labels);
    EXPECT_FALSE(snapshot.changed());

    scheme.setIndex(E::ListPages, 9); // outside the labels group
    EXPECT_TRUE(snapshot.changed());
    EXPECT_FALSE(snapshot.changed(labels));

    scheme.setIndex(E::FormLabelsBackground, 9);
    EXPECT_TRUE(snapshot.changed(labels));

    // Changed and changed back is no change.
    scheme.setIndex(E::FormLabelsBackground, ColourScheme::defaultIndexes()[size_t(E::FormLabelsBackground)]);
    EXPECT_FALSE(snapshot.changed(labels));

    snapshot.restore();
    EXPECT_EQ(scheme.indexes(), ColourScheme::defaultIndexes());
}

class ColourTemplateFileTest : public ::testing::Test {
protected:
    QString templatesPath() const { return folder.file(kColourTemplatesFile); }
    QByteArray templatesBytes() const { return readSettingsFile(templatesPath()).value_or("missing"); }
    ColourTemplateList templates() const
    {
        ColourTemplateList list;
        list.load(templatesPath());
        return list;
    }
    static ColourScheme schemeOf(int index)
    {
        ColourScheme scheme;
        SchemeIndexes indexes;
        indexes.fill(quint8(index));
        scheme.setIndexes(indexes);
        return scheme;
    }

    test::TempFolder folder;
    test::ScriptedPrompt prompt;
};

TEST_F(ColourTemplateFileTest, SavingUnderATakenNameIsRefusedAndLeavesTheFileAlone)
{
    saveSchemeAsTemplate(schemeOf(3), "Sea", folder.path(), prompt);
    saveSchemeAsTemplate(schemeOf(4), "Sand", folder.path(), prompt);
    ASSERT_TRUE(prompt.shown.empty());
    const QByteArray before = templatesBytes();

    saveSchemeAsTemplate(schemeOf(9), "Sea", folder.path(), prompt);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "Duplicate name - template not saved!");
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(templatesBytes(), before);

    // An empty name (the name window cancelled) saves nothing and says nothing.
    saveSchemeAsTemplate(schemeOf(9), "", folder.path(), prompt);
    EXPECT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(templatesBytes(), before);

    const ColourTemplateList saved = templates();
    ASSERT_EQ(saved.count(), 2);
    EXPECT_EQ(saved.item(0).name, "Sea");
    EXPECT_EQ(saved.item(0).indexes, schemeOf(3).indexes());
}

TEST_F(ColourTemplateFileTest, TakingATemplateWritesTheListWithItsDeletions)
{
    saveSchemeAsTemplate(schemeOf(3), "Sea", folder.path(), prompt);
    saveSchemeAsTemplate(schemeOf(4), "Sand", folder.path(), prompt);
    ColourTemplateList edited = templates();
    edited.remove(0);

    ColourScheme scheme;
    takeColourTemplate(edited, 0, scheme, folder.path(), prompt);
    EXPECT_EQ(scheme.indexes(), schemeOf(4).indexes());
    ASSERT_EQ(templates().count(), 1);
    EXPECT_EQ(templates().item(0).name, "Sand");
}

TEST_F(ColourTemplateFileTest, TakingWithNothingChosenKeepsTheSchemeAndStillWritesTheList)
{
    saveSchemeAsTemplate(schemeOf(3), "Sea", folder.path(), prompt);
    ColourTemplateList emptied = templates();
    emptied.remove(0);

    ColourScheme scheme = schemeOf(7);
    for (std::optional<int> chosen : {std::optional<int>(), std::optional<int>(0), std::optional<int>(-1)})
        takeColourTemplate(emptied, chosen, scheme, folder.path(), prompt);
    EXPECT_EQ(scheme.indexes(), schemeOf(7).indexes());
    EXPECT_EQ(templatesBytes(), QByteArray("\x01\x00", 2));
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(ColourTemplateFileTest, SchemeFileThatCannotBeWrittenIsReported)
{
    const QString notAFolder = folder.file("plain-file");
    ASSERT_TRUE(writeSettingsFile(notAFolder, "x"));
    saveSchemeFile(schemeOf(2), notAFolder, prompt);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "Could not Save Options to a File!");

    saveSchemeFile(schemeOf(2), folder.path(), prompt);
    ColourScheme reloaded;
    ASSERT_TRUE(reloaded.load(QDir(folder.path()).filePath(kColourSchemeFile)));
    EXPECT_EQ(reloaded, schemeOf(2));
}

} // namespace
} // namespace numora::settings
