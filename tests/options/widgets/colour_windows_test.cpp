/*
 * Works the colour widgets offscreen over temporary folders: the palette grid, the Set Colors
 * dialog for one group of elements, the Load Color Template dialog and the Colors options page.
 * The grid edits a scheme owned by its caller in place as clicks and keys choose an entry for the
 * current element, emitting colourChosen for each. The dialogs and the page use that grid on the
 * same scheme: Set Colors writes the scheme file on OK and puts the opening scheme back on Cancel,
 * while the template dialog changes the template list in memory and writes it, and loads the
 * chosen template, only on OK. schemeOf makes uniform schemes so whole schemes compare at once.
 */
#include "options/widgets/color_grid.h"
#include "options/widgets/colors_options_page.h"
#include "options/widgets/load_color_template_dialog.h"
#include "options/widgets/set_colors_dialog.h"
#include "core/value_stream.h"
#include "settings/colour_editing.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace numora::options {
namespace {

using E = settings::SchemeElement;
using settings::ColourGroup;

// Clicks the centre of the entry's swatch; each test that clicks resizes the grid to its size hint
// first.
void clickSwatch(TColorGrid &grid, int index)
{
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, grid.swatchRect(index).center());
}

// A scheme with every element on the same palette entry; for example schemeOf(3) puts all of them
// on entry 3.
settings::ColourScheme schemeOf(int index)
{
    settings::SchemeIndexes indexes;
    indexes.fill(quint8(index));
    settings::ColourScheme scheme;
    scheme.setIndexes(indexes);
    return scheme;
}

// The used entry gets a frame just inside its swatch, black for entries 0 to 11 in these cases and
// yellow from 12; every other swatch shows its fill at that pixel, and every centre shows the
// fill.
TEST(ColourGridTest, FramesTheUsedEntryBlackOnLightAndYellowOnDark)
{
    struct Case {
        int used;
        QColor frame;
    };
    const std::vector<Case> cases = {
        {0, Qt::black}, {6, Qt::black}, {11, Qt::black}, {12, Qt::yellow}, {15, Qt::yellow},
    };
    for (const Case &c : cases) {
        settings::ColourScheme scheme;
        scheme.setIndex(E::ListPages, c.used);
        TColorGrid grid(scheme);
        grid.setElement(E::ListPages);
        // Sized to its hint so that the grab holds every swatch.
        grid.resize(grid.sizeHint());
        const QImage image = grid.grab().toImage();
        for (int index = 0; index < settings::kPaletteSize; ++index) {
            const QRect swatch = grid.swatchRect(index);
            const QColor fill = settings::paletteColour(index).toQColor(grid.palette());
            // One pixel in from the swatch corner, where the used entry must show its frame and
            // any other entry its fill.
            const QColor edge = image.pixelColor(swatch.topLeft() + QPoint(1, 1));
            EXPECT_EQ(image.pixelColor(swatch.center()), fill) << c.used << " swatch " << index;
            EXPECT_EQ(edge, index == c.used ? c.frame : fill) << c.used << " swatch " << index;
        }
    }
}

// One click sets the chosen element's entry and emits colourChosen once with that index; the whole
// scheme then equals a default one with just that index changed.
TEST(ColourGridTest, AClickStoresTheEntryForTheChosenElementAtOnce)
{
    settings::ColourScheme scheme;
    TColorGrid grid(scheme);
    grid.resize(grid.sizeHint());
    grid.setElement(E::NegativeCurrencyText);
    QSignalSpy chosen(&grid, &TColorGrid::colourChosen);
    clickSwatch(grid, 13);
    EXPECT_EQ(scheme.index(E::NegativeCurrencyText), 13);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 13);
    settings::ColourScheme expected;
    expected.setIndex(E::NegativeCurrencyText, 13);
    EXPECT_EQ(scheme, expected) << "no other element changes";
}

// Without a mouse the grid is worked from the keyboard, one entry at a time, and stops at
// the ends of the palette instead of wrapping or leaving it.
TEST(ColourGridTest, KeysStepThroughThePaletteAndStopAtItsEnds)
{
    // Up and Down move by one, and Home and End jump to 0 and 15; a key at an end still emits
    // colourChosen once, with the entry unchanged.
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    const Case cases[] = {{5, Qt::Key_Up, 4},     {5, Qt::Key_Down, 6},  {0, Qt::Key_Up, 0},
                          {15, Qt::Key_Down, 15}, {9, Qt::Key_Home, 0}, {3, Qt::Key_End, 15}};
    for (const Case &c : cases) {
        settings::ColourScheme scheme;
        scheme.setIndex(E::FormLabelsBackground, c.from);
        TColorGrid grid(scheme);
        grid.setElement(E::FormLabelsBackground);
        QSignalSpy chosen(&grid, &TColorGrid::colourChosen);
        QTest::keyClick(&grid, c.key);
        EXPECT_EQ(scheme.index(E::FormLabelsBackground), c.to) << c.from << " key " << c.key;
        ASSERT_EQ(chosen.size(), 1);
        EXPECT_EQ(chosen[0][0].toInt(), c.to);
    }
}

// Scheme files go to a temporary folder, and the scheme starts with every element on entry 1.
class SetColorsTest : public ::testing::Test {
protected:
    QString schemeFile() const { return folder.file(settings::kColourSchemeFile); }

    test::TempFolder folder;
    test::ScriptedPrompt prompt;
    settings::ColourScheme scheme = schemeOf(1);
};

// For each group, the dialog shows the group's caption and one radio button per choice with the
// first one checked, and the grid follows the checked choice, as the click on the last one shows.
TEST_F(SetColorsTest, ShowsTheGroupsCaptionAndChoicesWithTheFirstChosen)
{
    for (ColourGroup group : {ColourGroup::RecordButtons, ColourGroup::SingleLineFields, ColourGroup::MultiLineFields,
                              ColourGroup::CurrencyFields, ColourGroup::Labels}) {
        const settings::ColourGroupChoices &table = settings::colourGroupChoices(group);
        TSetColorsDlg dialog(scheme, group, folder.path(), prompt);
        EXPECT_EQ(dialog.windowTitle(), "Set Colors");
        EXPECT_EQ(dialog.groupBox()->title(), table.caption);
        ASSERT_EQ(dialog.choiceButtons().size(), qsizetype(table.choices.size()));
        for (size_t i = 0; i < table.choices.size(); ++i) {
            QRadioButton *button = dialog.choiceButtons()[qsizetype(i)];
            EXPECT_EQ(button->text(), table.choices[i].caption);
            EXPECT_EQ(button->isChecked(), i == 0) << table.caption.toStdString();
        }
        EXPECT_EQ(dialog.grid()->element(), table.choices[0].element);
        dialog.choiceButtons().back()->click();
        EXPECT_EQ(dialog.grid()->element(), table.choices.back().element) << table.caption.toStdString();
    }
}

// Clicks on two elements of the currency group, 5 for the first choice's element and 9 for the
// third's, are all undone by Cancel, and no scheme file is written.
TEST_F(SetColorsTest, CancelPutsBackTheSchemeAsItWasAtOpening)
{
    TSetColorsDlg dialog(scheme, ColourGroup::CurrencyFields, folder.path(), prompt);
    dialog.grid()->resize(dialog.grid()->sizeHint());
    clickSwatch(*dialog.grid(), 5);
    dialog.choiceButtons()[2]->click();
    clickSwatch(*dialog.grid(), 9);
    ASSERT_EQ(scheme.index(E::PositiveCurrencyText), 5);
    dialog.reject();
    EXPECT_EQ(scheme, schemeOf(1));
    EXPECT_FALSE(QFile::exists(schemeFile()));
}

// OK writes the file in every case, but groupChanged compares the indexes at OK with those at
// opening, so clicking 7 and then 1 counts as no change.
TEST_F(SetColorsTest, OkWritesTheSchemeFileAndCountsAChangeOnlyWhenAnIndexOfTheGroupDiffers)
{
    struct Case {
        const char *what;
        std::vector<int> clicks; // swatches clicked for the first choice
        bool changed;
    };
    const std::vector<Case> cases = {
        {"nothing clicked", {}, false},
        {"the colour it had", {1}, false},
        {"changed and changed back", {7, 1}, false},
        {"another colour", {7}, true},
    };
    for (const Case &c : cases) {
        // Removed so that each case's load reads the file written by that case's own OK.
        QFile::remove(schemeFile());
        scheme = schemeOf(1);
        TSetColorsDlg dialog(scheme, ColourGroup::Labels, folder.path(), prompt);
        dialog.grid()->resize(dialog.grid()->sizeHint());
        for (int index : c.clicks)
            clickSwatch(*dialog.grid(), index);
        dialog.accept();
        EXPECT_EQ(dialog.groupChanged(), c.changed) << c.what;
        // Started on entry 0 so the compared values can only come from the file.
        settings::ColourScheme written = schemeOf(0);
        ASSERT_TRUE(written.load(schemeFile())) << c.what;
        EXPECT_EQ(written, scheme) << c.what;
    }
    EXPECT_TRUE(prompt.shown.empty());
}

// Writes a templates file holding Sea, all on entry 2, and Sand, all on entry 3; the scheme under
// edit starts with every element on entry 9.
class ColourTemplatesTest : public ::testing::Test {
protected:
    ColourTemplatesTest()
    {
        settings::ColourTemplateList templates;
        EXPECT_TRUE(templates.add("Sea", schemeOf(2).indexes()));
        EXPECT_TRUE(templates.add("Sand", schemeOf(3).indexes()));
        EXPECT_TRUE(templates.save(templatesFile()));
    }
    QString templatesFile() const { return folder.file(settings::kColourTemplatesFile); }
    // The file's bytes, or the text "missing" when it cannot be read, so a missing file never
    // matches a written one.
    QByteArray templatesBytes() const { return readSettingsFile(templatesFile()).value_or("missing"); }
    QStringList savedNames() const
    {
        settings::ColourTemplateList templates;
        templates.load(templatesFile());
        QStringList names;
        for (int i = 0; i < templates.count(); ++i)
            names << templates.item(i).name;
        return names;
    }
    static QStringList shownNames(const TLoadColorTemplateDlg &dialog)
    {
        QStringList names;
        for (int row = 0; row < dialog.names()->count(); ++row)
            names << dialog.names()->item(row)->text();
        return names;
    }

    test::TempFolder folder;
    test::ScriptedPrompt prompt;
    settings::ColourScheme scheme = schemeOf(9);
};

// With no answer queued, the deletion goes ahead after one Yes/No confirmation; Cancel then leaves
// the file's bytes and the scheme untouched, while OK writes the shortened list and loads the
// selected Sand into the scheme.
TEST_F(ColourTemplatesTest, ADeletionIsKeptOnlyWhenTheWindowClosesWithOk)
{
    const QByteArray before = templatesBytes();
    {
        TLoadColorTemplateDlg dialog(scheme, folder.path(), prompt);
        EXPECT_EQ(dialog.windowTitle(), "Load Color Template");
        EXPECT_EQ(shownNames(dialog), QStringList({"Sea", "Sand"}));
        dialog.deleteSelected();
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].text, "Delete Selected Color Template?");
        EXPECT_EQ(prompt.shown[0].kind, MessageKind::Confirmation);
        EXPECT_EQ(prompt.shown[0].buttons, Button::Yes | Button::No);
        EXPECT_EQ(shownNames(dialog), QStringList({"Sand"}));
        dialog.reject();
    }
    EXPECT_EQ(templatesBytes(), before);
    EXPECT_EQ(scheme, schemeOf(9));

    TLoadColorTemplateDlg dialog(scheme, folder.path(), prompt);
    dialog.deleteSelected();
    dialog.accept(); // "Sand" is selected now
    EXPECT_EQ(savedNames(), QStringList({"Sand"}));
    EXPECT_EQ(scheme, schemeOf(3));
}

TEST_F(ColourTemplatesTest, DeletingAskedAndRefusedKeepsTheTemplate)
{
    prompt.answer(Button::No);
    TLoadColorTemplateDlg dialog(scheme, folder.path(), prompt);
    dialog.deleteSelected();
    EXPECT_EQ(shownNames(dialog), QStringList({"Sea", "Sand"}));
}

// Deleting both templates leaves nothing selected and Delete disabled; OK then keeps the scheme
// but writes the empty list. With no file at all, the list opens empty and OK still writes a file.
TEST_F(ColourTemplatesTest, OkWithNothingLeftToChooseKeepsTheSchemeAndWritesTheList)
{
    TLoadColorTemplateDlg dialog(scheme, folder.path(), prompt);
    dialog.deleteSelected();
    dialog.deleteSelected();
    EXPECT_FALSE(dialog.deleteButton()->isEnabled());
    dialog.accept();
    EXPECT_EQ(scheme, schemeOf(9));
    EXPECT_TRUE(savedNames().isEmpty());

    // No file at all: an empty list, and OK still changes nothing.
    QFile::remove(templatesFile());
    TLoadColorTemplateDlg empty(scheme, folder.path(), prompt);
    EXPECT_EQ(empty.names()->count(), 0);
    empty.accept();
    EXPECT_EQ(scheme, schemeOf(9));
    // The exact bytes written for an empty list.
    EXPECT_EQ(templatesBytes(), QByteArray("\x01\x00", 2));
}

// The page lists every scheme element; choosing row 21 points the grid at PositiveCurrencyText, a
// click marks the page changed, and restore puts back the scheme the page found and clears
// changed.
TEST_F(ColourTemplatesTest, TheOptionsPageEditsTheSchemeAndKeepsWhatItFound)
{
    ColorsOptionsPage page(scheme, folder.path(), prompt);
    auto *elements = page.findChild<QListWidget *>("elements");
    auto *grid = page.findChild<TColorGrid *>();
    ASSERT_TRUE(elements && grid);
    ASSERT_EQ(elements->count(), settings::kSchemeElementCount);
    EXPECT_EQ(elements->item(21)->text(), "DW   - Currency Text (>0)");
    EXPECT_FALSE(page.changed());

    grid->resize(grid->sizeHint());
    elements->setCurrentRow(21);
    clickSwatch(*grid, 4);
    EXPECT_EQ(scheme.index(E::PositiveCurrencyText), 4);
    EXPECT_TRUE(page.changed());
    page.restore();
    EXPECT_EQ(scheme, schemeOf(9));
    EXPECT_FALSE(page.changed());
}

// Saving asks for a name in an input dialog, answered here by a zero-delay timer; a duplicate name
// is refused with a message and leaves the file's bytes alone, while a new name is appended at the
// end. Load opens the template dialog, and taking row 1 loads Sand and marks the page changed.
TEST_F(ColourTemplatesTest, TheOptionsPageSavesAndLoadsTemplates)
{
    ColorsOptionsPage page(scheme, folder.path(), prompt);
    const auto answerNameWith = [](const QString &name) {
        QTimer::singleShot(0, [name] {
            auto *ask = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(ask, nullptr);
            EXPECT_EQ(ask->windowTitle(), "Save Colors As Template");
            EXPECT_EQ(ask->labelText(), "Template Name:");
            ask->setTextValue(name);
            ask->accept();
        });
    };
    const QByteArray before = templatesBytes();
    answerNameWith("Sea");
    page.findChild<QPushButton *>("save")->click();
    EXPECT_EQ(prompt.texts(), QStringList({"Duplicate name - template not saved!"}));
    EXPECT_EQ(templatesBytes(), before);

    answerNameWith("Night");
    page.findChild<QPushButton *>("save")->click();
    EXPECT_EQ(savedNames(), QStringList({"Sea", "Sand", "Night"}));

    QTimer::singleShot(0, [] {
        auto *load = qobject_cast<TLoadColorTemplateDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(load, nullptr);
        load->names()->setCurrentRow(1);
        load->accept();
    });
    page.findChild<QPushButton *>("load")->click();
    EXPECT_EQ(scheme, schemeOf(3));
    EXPECT_TRUE(page.changed());
}

// A user who may only read the database keeps his colours for the run: the page takes a
// template into the scheme, but saves none and offers no Delete, and color_t.tml stays as
// it was.
TEST_F(ColourTemplatesTest, AReadOnlyUsersPageTakesATemplateButChangesNone)
{
    // The fourth argument makes the page read-only. No name answer is scheduled before Save, and
    // the refusal message is the only thing it shows.
    ColorsOptionsPage page(scheme, folder.path(), prompt, true);
    const QByteArray before = templatesBytes();
    page.findChild<QPushButton *>("save")->click();
    ASSERT_EQ(prompt.texts(), QStringList({"Read Only Access - Template Not Saved!"}));
    EXPECT_TRUE(prompt.shown[0].detail.contains("read-only access"));

    QTimer::singleShot(0, [] {
        auto *load = qobject_cast<TLoadColorTemplateDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(load, nullptr);
        // Delete is hidden, not merely disabled.
        EXPECT_TRUE(load->deleteButton()->isHidden());
        load->names()->setCurrentRow(1);
        load->accept();
    });
    page.findChild<QPushButton *>("load")->click();
    EXPECT_EQ(scheme, schemeOf(3));
    EXPECT_EQ(templatesBytes(), before);
}

} // namespace
} // namespace numora::options
