// "Save Record As Template" over a real database folder, as the user sees it: the name's
// rules, the existing templates with their date marks, and deleting one.

#include "mainwin/widgets/save_template_dialog.h"
#include "core/progress.h"
#include "database/database_manager.h"
#include "database/record_schema.h"
#include "mainwin/record_templates.h"
#include "mainwin/session_fakes.h"
#include "support/catalogue_folders.h"
#include "support/scripted_prompt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::mainwin;

namespace {

// The two columns offered as date fields; a template saved with one of them among its today
// columns ticks that box when it is taken.
constexpr int kCustom1 = database::record_column::fieldColumn(19);
constexpr int kCustom2 = database::record_column::fieldColumn(20);
// The warning shown for an empty name, a name of spaces only, or exactly "Blank".
const QString kNameRefused = QStringLiteral("You must enter Template Name (\"Blank\" is not allowed)!");

// Opens the database in a catalogue collection's folder and keeps the record templates in the
// templates file there; the dialog under test lists, takes and deletes those templates.
class SaveRecordTemplateDialogTest : public ::testing::Test {
protected:
    SaveRecordTemplateDialogTest()
    {
        manager.programFolder = collection.programFolder();
        manager.location.folder = collection.databaseFolder();
        // The tests below need an open database for the templates to be saved into.
        EXPECT_TRUE(manager.openDatabase());
    }

    // Saves a template whose description column holds its own name, so a later gotoTemplate can be
    // checked by reading that column back.
    void save(const QString &name, const QList<int> &todayColumns)
    {
        ASSERT_TRUE(templates.save(
            name,
            [&](store::Table &row) {
                row.setText(test::kDescrColumn, name);
                return true;
            },
            todayColumns));
    }

    // The dialog with two date boxes, "Custom 1" (a text column here, which does not
    // matter to the dialog) and "Custom 2".
    std::unique_ptr<SaveRecordTemplateDialog> openDialog()
    {
        return std::make_unique<SaveRecordTemplateDialog>(
            templates, prompt,
            QList<DateFieldChoice>{{.column = kCustom1, .label = "Custom 1"}, {.column = kCustom2, .label = "Custom 2"}});
    }

    // The list's texts in order, with the Blank entry first.
    static QStringList listed(const SaveRecordTemplateDialog &dialog)
    {
        QStringList names;
        for (int row = 0; row < dialog.templateList()->count(); ++row)
            names << dialog.templateList()->item(row)->text();
        return names;
    }

    test::CatalogueFolders collection;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    database::DatabaseManager manager{prompt, progress};
    RecordTemplates templates{manager, prompt, collection.databaseFile(settings::kRecordTemplatesFile)};
};

// The list starts with Blank selected, for which Delete is disabled, and any real template enables
// it. The date boxes stack down from (10, 20) with 8 pixels between them.
TEST_F(SaveRecordTemplateDialogTest, OpensOnBlankWithTheTemplatesAndOneBoxPerDateField)
{
    save("Roman", {});
    const auto dialog = openDialog();
    EXPECT_EQ(dialog->windowTitle(), "Save Record As Template");
    EXPECT_EQ(listed(*dialog), QStringList({"Blank", "Roman"}));
    EXPECT_EQ(dialog->templateList()->currentRow(), 0);
    EXPECT_FALSE(dialog->deleteButton()->isEnabled());
    EXPECT_EQ(dialog->nameEdit()->toolTip(), "Enter New Or Existing Template Name");
    EXPECT_EQ(dialog->templateList()->toolTip(), "Double Click To Change");

    ASSERT_EQ(dialog->dateBoxes().size(), 2);
    const QCheckBox *first = dialog->dateBoxes()[0];
    const QCheckBox *second = dialog->dateBoxes()[1];
    EXPECT_EQ(first->text(), "Custom 1");
    EXPECT_EQ(first->pos(), QPoint(10, 20));
    EXPECT_EQ(second->pos(), QPoint(10, 20 + first->height() + 8));

    dialog->templateList()->setCurrentRow(1);
    EXPECT_TRUE(dialog->deleteButton()->isEnabled());
    dialog->templateList()->setCurrentRow(0);
    EXPECT_FALSE(dialog->deleteButton()->isEnabled());
}

// Surrounding spaces do not count, and "Blank" is refused only in that exact case, so "blank"
// passes; a refusal warns once and leaves the shown dialog open.
TEST_F(SaveRecordTemplateDialogTest, OkRefusesNoNameAndBlankOnly)
{
    const struct {
        const char *name;
        bool accepted;
    } cases[] = {{"", false}, {"   ", false}, {"Blank", false}, {"blank", true}, {"Roman", true}};
    for (const auto &c : cases) {
        prompt.shown.clear();
        const auto dialog = openDialog();
        // Shown so that isVisible tells whether accept closed it.
        dialog->show();
        dialog->nameEdit()->setText(c.name);
        dialog->accept();
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted) << c.name;
        EXPECT_EQ(dialog->isVisible(), !c.accepted) << c.name << ": a refused name keeps the dialog open";
        EXPECT_EQ(prompt.texts(), c.accepted ? QStringList() : QStringList({kNameRefused})) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(prompt.shown[0].kind, MessageKind::Warning);
        }
    }
}

// Taking a template replaces the name and every tick with the template's own, while taking Blank
// changes nothing.
TEST_F(SaveRecordTemplateDialogTest, DoubleClickTakesTheNameAndTicksTheMarkedDates)
{
    save("Roman", {kCustom2});
    save("Greek", {});
    const auto dialog = openDialog();
    dialog->dateBoxes()[0]->setChecked(true);

    dialog->takeTemplate(dialog->templateList()->item(1));
    EXPECT_EQ(dialog->nameEdit()->text(), "Roman");
    // The tick set before taking Roman is cleared, since Roman marks only Custom 2.
    EXPECT_FALSE(dialog->dateBoxes()[0]->isChecked());
    EXPECT_TRUE(dialog->dateBoxes()[1]->isChecked());
    EXPECT_EQ(dialog->todayColumns(), QList<int>({kCustom2}));

    dialog->takeTemplate(dialog->templateList()->item(2));
    EXPECT_EQ(dialog->nameEdit()->text(), "Greek");
    EXPECT_EQ(dialog->todayColumns(), QList<int>());

    dialog->takeTemplate(dialog->templateList()->item(0)); // "Blank" is no template
    EXPECT_EQ(dialog->nameEdit()->text(), "Greek");
}

// A No keeps the list; a Yes asks the same question again and removes the selected Roman, after
// which Blank is selected.
TEST_F(SaveRecordTemplateDialogTest, DeleteAsksAndTheLaterTemplatesKeepTheirValues)
{
    save("Roman", {});
    save("Greek", {});
    save("Celtic", {});
    const auto dialog = openDialog();
    dialog->templateList()->setCurrentRow(1);

    prompt.answer(Button::No);
    dialog->deleteSelected();
    EXPECT_EQ(listed(*dialog), QStringList({"Blank", "Roman", "Greek", "Celtic"}));

    prompt.answer(Button::Yes);
    dialog->deleteSelected();
    EXPECT_EQ(prompt.texts(), QStringList(2, "Are you sure you want to Delete selected Template?"));
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(listed(*dialog), QStringList({"Blank", "Greek", "Celtic"}));
    EXPECT_EQ(dialog->templateList()->currentRow(), 0);
    // Greek and Celtic still lead to records holding their own names after Roman's removal.
    for (const QString name : {"Greek", "Celtic"}) {
        ASSERT_TRUE(templates.gotoTemplate(name));
        EXPECT_EQ(manager.copyBuffer().text(test::kDescrColumn), name);
    }
}

} // namespace
