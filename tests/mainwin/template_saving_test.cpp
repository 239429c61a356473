// "Save As Template" for labels and the list header: a failure is told with its reason
// and leaves the templates, their list file and the settings files as they were.

#include "mainwin/template_saving.h"
#include "settings/settings_messages.h"
#include "settings/template_list.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace numora;

namespace {

class TemplateSavingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        names.setNames({"Description", "Country"});
        templates.setSettingsFolder(folder.path());
        ASSERT_TRUE(mainwin::saveAsTemplate(templates, "Coins", prompt));
        listBefore = test::fileBytes(listPath());
        filesBefore = QDir(folder.path()).entryList(QDir::Files);
    }

    QString listPath() const { return folder.file(settings::kLabelTemplatesFile); }

    void expectUnchanged()
    {
        EXPECT_EQ(templates.count(), 1);
        EXPECT_EQ(test::fileBytes(listPath()), listBefore);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), filesBefore);
    }

    test::TempFolder folder;
    settings::FieldNameList names;
    settings::LabelTemplateList templates{names};
    test::ScriptedPrompt prompt;
    QByteArray listBefore;
    QStringList filesBefore;
};

TEST_F(TemplateSavingTest, ASavedTemplateIsListedAtOnce)
{
    EXPECT_TRUE(prompt.shown.empty());
    settings::LabelTemplateList reread{names};
    reread.loadList(listPath());
    ASSERT_EQ(reread.count(), 1);
    EXPECT_EQ(reread.item(0).name, "Coins");
}

TEST_F(TemplateSavingTest, ADuplicateNameIsRefused)
{
    EXPECT_FALSE(mainwin::saveAsTemplate(templates, "Coins", prompt));
    EXPECT_EQ(prompt.texts(), QStringList{"Duplicate name - Template Not Saved!"});
    expectUnchanged();
}

// A full disk at the first write of `path` (a settings file or the list) during `run`.
void withFullDiskAt(const QString &path, const std::function<void()> &run)
{
    const test::full_disk::Hooked hooked;
    test::full_disk::target = path;
    test::full_disk::seen = 0;
    test::full_disk::failAt = 1;
    run();
}

TEST_F(TemplateSavingTest, ASettingsFileThatCannotBeWrittenIsToldWithItsPath)
{
    withFullDiskAt(folder.file("tml2.lab"), [&] { EXPECT_FALSE(mainwin::saveAsTemplate(templates, "Tokens", prompt)); });
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "Could not Save the Template!");
    EXPECT_EQ(prompt.shown[0].detail, "Cannot write " + folder.file("tml2.lab"));
    expectUnchanged();
}

TEST_F(TemplateSavingTest, AListThatCannotBeWrittenTakesTheNewTemplateBack)
{
    withFullDiskAt(listPath(), [&] { EXPECT_FALSE(mainwin::saveAsTemplate(templates, "Tokens", prompt)); });
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, settings::message::kCouldNotSaveTemplateList);
    EXPECT_EQ(prompt.shown[0].detail, listPath());
    expectUnchanged();
}

// Deleting is one change of the list too: a list that cannot be written keeps the
// template and its file, and the user hears why.
TEST_F(TemplateSavingTest, ADeleteTheListCannotTakeKeepsTheTemplate)
{
    withFullDiskAt(listPath(), [&] { EXPECT_FALSE(mainwin::deleteTemplate(templates, "Coins", prompt)); });
    EXPECT_EQ(prompt.texts(), QStringList{settings::message::kCouldNotSaveTemplateList});
    expectUnchanged();

    EXPECT_TRUE(mainwin::deleteTemplate(templates, "Coins", prompt));
    EXPECT_EQ(templates.count(), 0);
    EXPECT_FALSE(QFile::exists(folder.file("tml1.lab")));
}

// The templates beside a database belong to all of its users: one who may only read it
// neither saves nor deletes one. The list file, the settings files and the folder stay as
// they were (no lock file either), and he hears why.
TEST_F(TemplateSavingTest, AReadOnlyUserChangesNoTemplateAndIsToldWhy)
{
    templates.setReadOnly(true);
    struct Case {
        const char *name;
        std::function<bool()> change;
        QString message;
    };
    const Case cases[] = {
        {"save", [&] { return mainwin::saveAsTemplate(templates, "Tokens", prompt); }, "Read Only Access - Template Not Saved!"},
        {"delete", [&] { return mainwin::deleteTemplate(templates, "Coins", prompt); }, "Read Only Access - Template Not Deleted!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompt.shown.clear();
        EXPECT_FALSE(c.change());
        ASSERT_EQ(prompt.texts(), QStringList{c.message});
        EXPECT_TRUE(prompt.shown[0].detail.contains("read-only access")) << prompt.shown[0].detail.toStdString();
        expectUnchanged();
    }
    EXPECT_TRUE(templates.load("Coins")) << "loading one is still his";
}

} // namespace
