// The HTML report wizard and "Define Attributes" on a small coin table: the rules that
// live in the windows (which control shows, what a button does to the definition), the
// copies "Define Attributes" works on, and "&Go" handing the main page to the browser.

#include "html/widgets/html_attributes_dialog.h"
#include "html/widgets/html_report_dialog.h"
#include "html/widgets/html_text_edit.h"
#include "html/widgets/look_widgets.h"

#include "html/attribute_rules.h"
#include "html/folder_emptying.h"
#include "html/page_part_writer.h"
#include "html/html_site.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace numora::html::test {
namespace {

// Finds the tag by its entry text. An unknown entry throws, which gtest reports as a failure of
// the test that asked.
const HtmlTag &tagNamed(const QString &entry)
{
    for (const HtmlTag &tag : htmlTags())
        if (tag.entry == entry)
            return tag;
    throw std::logic_error("no such tag");
}

// Each test gets a fresh site holding two coin records, Peru and Chile, plus its own settings
// folder, a scripted prompt and a record of the URLs the wizard asks to open.
class HtmlDialogsTest : public ::testing::Test {
protected:
    HtmlDialogsTest()
    {
        site.add({Coin(QStringLiteral("Peru"), 2), Coin(QStringLiteral("Chile"), 3)});
    }

    // openUrl records each URL and reports success, so tests can see what would have reached the
    // browser. The wizard writes its view-in-browser box back into the fixture's flag, as the Go
    // test checks.
    std::unique_ptr<THtmlRepDlg> makeWizard()
    {
        auto wizard = std::make_unique<THtmlRepDlg>(
            HtmlReportSources{.table = site.table,
                              .fieldNames = HtmlSite::fieldNames(),
                              .dateFormatOf = {},
                              .settingsFolder = settings.path(),
                              .protectedFolders = {settings.path()},
                              .homeFolder = {},
                              .liftRange = {},
                              .restoreRange = {},
                              .openUrl = [this](const QUrl &url) {
                                  opened << url;
                                  return true;
                              },
                              .viewInBrowser = viewInBrowser},
            prompt);
        return wizard;
    }

    // Runs "Define Attributes" from the wizard's button, doing `work` in it.
    void define(THtmlRepDlg &wizard, int level, PagePart part, const std::function<void(THtmlAttributesDlg &)> &work)
    {
        wizard.setAttributesRunner([&](THtmlAttributesDlg &dialog) {
            EXPECT_FALSE(wizard.isVisible());
            work(dialog);
            return dialog.result();
        });
        wizard.defineAttributes(level, part);
    }

    HtmlSite site;
    numora::test::TempFolder settings;
    ScriptedPrompt prompt;
    bool viewInBrowser = false;
    QList<QUrl> opened;
};

TEST_F(HtmlDialogsTest, WizardStepsShowOnlyTheButtonsThatLeadSomewhere)
{
    auto wizard = makeWizard();
    wizard->show();
    // On the first step there is nothing to go back to, so Previous is hidden.
    EXPECT_FALSE(wizard->previousButton()->isVisible());
    EXPECT_TRUE(wizard->nextButton()->isVisible());
    // Three Next clicks reach the last step, Hyperlinks, where Next is hidden.
    wizard->nextButton()->click();
    wizard->nextButton()->click();
    wizard->nextButton()->click();
    EXPECT_EQ(wizard->step(), THtmlRepDlg::Hyperlinks);
    EXPECT_TRUE(wizard->previousButton()->isVisible());
    EXPECT_FALSE(wizard->nextButton()->isVisible());
    // A definition without one (a wrong html1.dat) writes to "html" in the settings folder.
    EXPECT_EQ(QDir::cleanPath(wizard->folderEdit()->text()), QDir(settings.path()).filePath(QStringLiteral("html")));
}

TEST_F(HtmlDialogsTest, WizardKeepsOneSizeWhileSteppingAndChoosing)
{
    auto wizard = makeWizard();
    wizard->show();
    const QSize size = wizard->size();
    // Each click is followed by event processing, so any resize the step change causes has
    // happened before the size is compared.
    const auto click = [&](QAbstractButton *button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    };
    for (int step = 0; step < 3; ++step) {
        click(wizard->nextButton());
        EXPECT_EQ(wizard->size(), size) << "page " << wizard->step();
    }
    for (int step = 0; step < 3; ++step) {
        click(wizard->previousButton());
        EXPECT_EQ(wizard->size(), size) << "page " << wizard->step();
    }
    // What a page shows grows with the choices: a chosen number field, three levels.
    click(wizard->nextButton());
    click(wizard->includeAllButton());
    wizard->selectedFields()->setCurrentRow(1);
    click(wizard->nextButton());
    wizard->groupBy1Box()->setCurrentIndex(ByDescription);
    // setCurrentIndex does not emit activated, which is what the wizard reacts to, so the test
    // emits it by hand.
    emit wizard->groupBy1Box()->activated(ByDescription);
    wizard->groupBy2Box()->setCurrentIndex(ByBought);
    emit wizard->groupBy2Box()->activated(ByBought);
    // Index 2 of the levels box means three levels, as the Data page test confirms.
    wizard->levelsBox()->setCurrentIndex(2);
    emit wizard->levelsBox()->activated(2);
    QApplication::processEvents();
    ASSERT_TRUE(wizard->levelBox(2)->isVisible());
    EXPECT_EQ(wizard->size(), size);
    click(wizard->previousButton());
    EXPECT_TRUE(wizard->numericAttributesBox()->isVisible());
    EXPECT_EQ(wizard->size(), size);
}

TEST_F(HtmlDialogsTest, FieldNamesShowWholeAndANameBoxItsStartOnceLeft)
{
    // Long names ending in colons check that both lists show every name whole and that the name
    // box fits it.
    const QStringList names{"Coin Description:", "Market Value:", "Weight", "Date Purchased", "Notes", "Picture"};
    auto wizard = std::make_unique<THtmlRepDlg>(
        HtmlReportSources{.table = site.table, .fieldNames = names, .dateFormatOf = {},
                          .settingsFolder = settings.path(), .protectedFolders = {}, .homeFolder = {},
                          .liftRange = {}, .restoreRange = {}, .openUrl = {}, .viewInBrowser = viewInBrowser},
        prompt);
    wizard->show();
    wizard->showStep(THtmlRepDlg::Data);
    QTest::mouseClick(wizard->includeAllButton(), Qt::LeftButton);
    QApplication::processEvents();
    // Each list's viewport must be at least as wide as every row's size hint, so no name is cut
    // off.
    for (QListWidget *list : {wizard->allFields(), wizard->selectedFields()})
        for (int row = 0; row < list->count(); ++row)
            EXPECT_GE(list->viewport()->width(), list->sizeHintForIndex(list->model()->index(row, 0)).width())
                << list->item(row)->text().toStdString();
    wizard->showStep(THtmlRepDlg::Hyperlinks);
    wizard->linkFieldBox()->setCurrentIndex(1);
    wizard->linkTargetBox()->setCurrentIndex(1);
    QTest::mouseClick(wizard->addLinkButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(wizard->linkPairs()->topLevelItemCount(), 1);
    QTreeWidget *pairs = wizard->linkPairs();
    EXPECT_GE(pairs->columnWidth(0), pairs->fontMetrics().horizontalAdvance(pairs->topLevelItem(0)->text(0)));
    wizard->showStep(THtmlRepDlg::Data);
    QLineEdit *name = wizard->displayNameEdit();
    // Selecting a field shows its display name in full, with the caret at its start.
    for (int row : {0, 1}) {
        wizard->selectedFields()->setCurrentRow(row);
        QApplication::processEvents();
        EXPECT_EQ(name->text(), names[row]);
        EXPECT_GE(name->contentsRect().width(), name->fontMetrics().horizontalAdvance(names[row]))
            << names[row].toStdString();
        EXPECT_EQ(name->cursorPosition(), 0);
    }
    // A name typed longer than its box is read from its start once the user leaves it.
    name->setFocus();
    // Typing at the end moves the caret away from 0. Leaving with Tab puts it back at 0, and the
    // whole typed name is stored in the field definition.
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, " of the coin in euros at the last auction");
    ASSERT_GT(name->cursorPosition(), 0);
    QTest::keyClick(name, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(name->hasFocus());
    EXPECT_EQ(name->cursorPosition(), 0);
    EXPECT_EQ(wizard->definition().fields.at(1).displayName, "Market Value: of the coin in euros at the last auction");
}

TEST_F(HtmlDialogsTest, DataPageButtonsGroupingAndReportType)
{
    auto wizard = makeWizard();
    wizard->show();
    wizard->showStep(THtmlRepDlg::Data);
    EXPECT_FALSE(wizard->excludeButton()->isEnabled());
    EXPECT_FALSE(wizard->fieldAttributesBox()->isVisible());
    wizard->allFields()->setCurrentRow(1);
    wizard->includeButton()->click();
    // Including a field moves the source list's current row to the next field, so successive
    // clicks include neighbouring fields: Cost, then Weight.
    EXPECT_EQ(wizard->allFields()->currentRow(), 2);
    EXPECT_TRUE(wizard->excludeButton()->isEnabled());
    EXPECT_TRUE(wizard->fieldAttributesBox()->isVisible());
    EXPECT_TRUE(wizard->numericAttributesBox()->isVisible()); // Cost is a number
    wizard->includeButton()->click();                          // Weight
    wizard->selectedFields()->setCurrentRow(1);
    // Moving Weight up makes it the first field, and the selection follows it.
    wizard->moveUpButton()->click();
    EXPECT_EQ(wizard->definition().fields.at(0).fieldName, QStringLiteral("Weight"));
    EXPECT_EQ(wizard->selectedFields()->currentRow(), 0);
    wizard->includeAllButton()->click();
    EXPECT_EQ(wizard->definition().fields.count(), 6);
    wizard->selectedFields()->setCurrentRow(0);
    EXPECT_FALSE(wizard->numericAttributesBox()->isVisible()); // Description

    EXPECT_FALSE(wizard->groupBy2Box()->isEnabled());
    // Choosing two levels without a first grouping field shows the warning and puts the levels box
    // back to one level.
    wizard->levelsBox()->activated(1);
    EXPECT_EQ(prompt.texts(), QStringList{QString::fromLatin1(kNeedFirstGroupMessage)});
    EXPECT_EQ(wizard->levelsBox()->currentIndex(), 0);
    // Setting a first grouping field enables the second.
    wizard->groupBy1Box()->activated(ByDescription);
    EXPECT_TRUE(wizard->groupBy2Box()->isEnabled());
    wizard->groupBy2Box()->activated(ByCost);
    wizard->levelsBox()->activated(2);
    EXPECT_EQ(wizard->definition().levels, ReportLevels::Three);
    wizard->showStep(THtmlRepDlg::ReportElements);
    EXPECT_TRUE(wizard->levelBox(2)->isVisible());
    // Clearing the first grouping also clears the second and drops the report back to one level,
    // which hides the boxes for the other levels' pages.
    wizard->groupBy1Box()->activated(ByNothing);
    EXPECT_EQ(wizard->definition().groupBy2, ByNothing);
    EXPECT_EQ(wizard->definition().levels, ReportLevels::One);
    EXPECT_FALSE(wizard->levelBox(1)->isVisible());

    wizard->excludeAllButton()->click();
    EXPECT_EQ(wizard->definition().fields.count(), 0);
    // With no fields selected, there is nothing to move.
    EXPECT_FALSE(wizard->moveDownButton()->isEnabled());
}

TEST_F(HtmlDialogsTest, LooksGoToTheReportOrTheChosenFieldAndADataBackgroundIsNotTransparent)
{
    auto wizard = makeWizard();
    wizard->show();
    wizard->showStep(THtmlRepDlg::Data);
    wizard->includeAllButton()->click();
    wizard->selectedFields()->setCurrentRow(1);
    // Without individual field looks, the editor changes the report's label look, not the chosen
    // field's.
    wizard->lookEditor()->boldBox()->setChecked(true);
    EXPECT_TRUE(wizard->definition().body.labelLook.bold);
    EXPECT_FALSE(wizard->definition().fields.at(1).labelLook.bold);

    // With individual looks on and data chosen, the editor shows field 1's own data look, which
    // starts unbolded. Edits then go only to that field.
    wizard->individualBox()->setChecked(true);
    wizard->dataAttributesButton()->setChecked(true);
    EXPECT_FALSE(wizard->lookEditor()->boldBox()->isChecked());
    wizard->lookEditor()->styleBox()->activated(2);
    EXPECT_EQ(wizard->definition().fields.at(1).dataLook.style, 2);
    EXPECT_EQ(wizard->definition().body.dataLook.style, 0);

    // Choosing a data background colour also switches off the body's table transparency.
    ASSERT_TRUE(wizard->definition().body.transparentTable);
    EXPECT_TRUE(wizard->tableBackgroundBox()->isVisible());
    emit wizard->tableBackgroundBox()->colourChosen(0x00FF00);
    EXPECT_EQ(wizard->definition().fields.at(1).dataBackground, 0x00FF00);
    EXPECT_FALSE(wizard->definition().body.transparentTable);
}

TEST_F(HtmlDialogsTest, DefineIsEnabledWhileItsPartIsIncluded)
{
    auto wizard = makeWizard();
    // Unchecking the include box both drops the part from the definition and disables its Define
    // button.
    EXPECT_TRUE(wizard->defineButton(0, PagePart::Header)->isEnabled());
    wizard->includeBox(0, PagePart::Header)->setChecked(false);
    EXPECT_FALSE(wizard->definition().mainPage.include.header);
    EXPECT_FALSE(wizard->defineButton(0, PagePart::Header)->isEnabled());
}

TEST_F(HtmlDialogsTest, LinkPairsAreAddedOnceAndDeletedAfterYes)
{
    auto wizard = makeWizard();
    wizard->linkFieldBox()->setCurrentText(QStringLiteral("Cost"));
    wizard->linkTargetBox()->setCurrentText(QStringLiteral("Description"));
    // Adding the same pair twice gives one warning and keeps a single row.
    wizard->addLinkButton()->click();
    wizard->addLinkButton()->click();
    EXPECT_EQ(prompt.texts(), QStringList{QString::fromLatin1(kLinkFieldTakenMessage)});
    EXPECT_EQ(wizard->linkPairs()->topLevelItemCount(), 1);
    prompt.answer(Button::No);
    // Delete asks first; No leaves the pair in place.
    wizard->deleteLinkButton()->click();
    EXPECT_EQ(wizard->definition().links.size(), 1u);
    prompt.answer(Button::Yes);
    wizard->deleteLinkButton()->click();
    EXPECT_TRUE(wizard->definition().links.empty());
}

TEST_F(HtmlDialogsTest, DeleteRefusesTheSettingsFolderAndClearAsksFirst)
{
    auto wizard = makeWizard();
    // Emptying a protected folder is refused with a message naming that folder.
    wizard->folderEdit()->setText(settings.path());
    wizard->deleteFilesButton()->click();
    EXPECT_EQ(prompt.texts(), QStringList{QString::fromLatin1(kCannotDeleteFilesMessage).arg(settings.path())});

    wizard->allFields()->setCurrentRow(0);
    wizard->includeButton()->click();
    prompt.answer(Button::No);
    // Clear asks first and clears only on Yes.
    wizard->clearButton()->click();
    EXPECT_EQ(wizard->definition().fields.count(), 1);
    prompt.answer(Button::Yes);
    wizard->clearButton()->click();
    EXPECT_EQ(wizard->definition().fields.count(), 0);
}

TEST_F(HtmlDialogsTest, AttributesOkCopiesBackWithThePageDefinitionLast)
{
    auto wizard = makeWizard();
    // Level 1 is the second-level pages. OK copies the edited page back into that level only, and
    // the wizard is shown again.
    define(*wizard, 1, PagePart::Attributes, [](THtmlAttributesDlg &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Define Attributes - 2nd Level Pages"));
        EXPECT_EQ(dialog.shownPage(), AttributesPage::PageAttributes);
        dialog.titleEdit()->setText(QStringLiteral("Coins of one country"));
        dialog.okButton()->click();
    });
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->definition().secondLevelPages.attributes.title, QStringLiteral("Coins of one country"));
    EXPECT_TRUE(wizard->definition().mainPage.attributes.title.isEmpty());

    // Cancel keeps the title set by the earlier OK.
    define(*wizard, 1, PagePart::Attributes, [](THtmlAttributesDlg &dialog) {
        dialog.titleEdit()->setText(QStringLiteral("dropped"));
        dialog.cancelButton()->click();
    });
    EXPECT_EQ(wizard->definition().secondLevelPages.attributes.title, QStringLiteral("Coins of one country"));
}

TEST_F(HtmlDialogsTest, CancelAfterMenuEditsLeavesTheDefinitionAsItWas)
{
    auto wizard = makeWizard();
    const HtmlReportDefinition before = wizard->definition();
    define(*wizard, 0, PagePart::Attributes, [](THtmlAttributesDlg &dialog) {
        dialog.embedBox()->setChecked(true);
        dialog.pageMenuBox()->setCurrentIndex(int(PageMenuChoice::Vertical));
        ASSERT_TRUE(dialog.editMenuButton()->isEnabled());
        dialog.editMenuButton()->click();
        ASSERT_EQ(dialog.shownPage(), AttributesPage::Menu);
        EXPECT_EQ(dialog.menuChoice()->currentText(), QStringLiteral("Vertical"));
        dialog.addItemButton()->click();
        dialog.itemTextEdit()->setText(QStringLiteral("Home"));
        dialog.okButton()->click(); // the menu page's OK: back, menu kept in the copy
        EXPECT_EQ(dialog.shownPage(), AttributesPage::PageAttributes);
        ASSERT_EQ(dialog.page().verticalMenu.items.size(), 1u);
        EXPECT_EQ(dialog.page().verticalMenu.items[0].text, QStringLiteral("Home"));
        dialog.cancelButton()->click();
    });
    // The whole definition compares equal, so menu items accepted on the menu page lived only in
    // the dialog's copy.
    EXPECT_EQ(wizard->definition(), before);
}

TEST_F(HtmlDialogsTest, MenuPageCancelDropsItsEditsAndReturns)
{
    // The dialog is built directly, without the wizard, and works on a copy of the site's
    // definition for level 0.
    THtmlAttributesDlg dialog({site.definition, 0, PagePart::Attributes, settings.path()}, prompt);
    dialog.embedBox()->setChecked(true);
    dialog.pageMenuBox()->setCurrentIndex(int(PageMenuChoice::Horizontal));
    dialog.editMenuButton()->click();
    dialog.addItemButton()->click();
    dialog.addItemButton()->click();
    EXPECT_EQ(dialog.menuItems()->count(), 2);
    // Each newly added item becomes the current row.
    EXPECT_EQ(dialog.menuItems()->currentRow(), 1);
    // Cancel on the menu page returns to the attributes page and drops the two new items. The
    // dialog itself stays unaccepted.
    dialog.cancelButton()->click();
    EXPECT_EQ(dialog.shownPage(), AttributesPage::PageAttributes);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.page().horizontalMenu.items.empty());
}

TEST_F(HtmlDialogsTest, TitleStyleAndSizeResetEachOther)
{
    THtmlAttributesDlg dialog({site.definition, 0, PagePart::Header, settings.path()}, prompt);
    ASSERT_EQ(dialog.shownPage(), AttributesPage::HeaderFooter);
    LookEditor &title = *dialog.titleLook();
    // Size index 4 is chosen, then style 2. Choosing a style resets the size to Normal, and
    // choosing a size resets the style, so the two never apply together.
    title.sizeBox()->setCurrentIndex(4);
    title.sizeBox()->activated(4);
    title.styleBox()->setCurrentIndex(2);
    title.styleBox()->activated(2); // "Heading 2"
    EXPECT_EQ(title.sizeBox()->currentText(), QStringLiteral("Normal"));
    title.sizeBox()->setCurrentIndex(3);
    title.sizeBox()->activated(3); // "Size 3"
    EXPECT_EQ(title.styleBox()->currentText(), QStringLiteral("Normal"));
    dialog.okButton()->click();
    // Only the last choice survives OK: size 3 with style 0.
    EXPECT_EQ(dialog.page().header.titleLook.fontSize, 3);
    EXPECT_EQ(dialog.page().header.titleLook.style, 0);
}

TEST_F(HtmlDialogsTest, TagsGoInAtTheCaretAndTheClipboardKeepsItsText)
{
    QApplication::clipboard()->setText(QStringLiteral("the user's own"));
    THtmlAttributesDlg dialog({site.definition, 0, PagePart::Footer, settings.path()}, prompt);
    HtmlTextEdit &text = *dialog.headerText();
    text.setPlainText(QStringLiteral("Coins of Peru"));
    QTextCursor cursor = text.textCursor();
    cursor.setPosition(9);
    cursor.setPosition(13, QTextCursor::KeepAnchor); // "Peru"
    text.setTextCursor(cursor);
    // With a selection, Bold wraps it. At the start, with no selection, Bold gives only its
    // opening tag. Hyperlink at the end gives its whole pair with a starter address.
    text.insertTag(tagNamed(QStringLiteral("Bold")));
    cursor.movePosition(QTextCursor::Start);
    text.setTextCursor(cursor);
    text.insertTag(tagNamed(QStringLiteral("Bold")));
    cursor.movePosition(QTextCursor::End);
    text.setTextCursor(cursor);
    text.insertTag(tagNamed(QStringLiteral("Hyperlink")));
    EXPECT_EQ(text.toPlainText(), QStringLiteral("<B>Coins of <B>Peru</B><A HREF=\"http://www.\"></A>"));
    // Tags go in without passing through the clipboard, which still holds the user's text.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("the user's own"));

    dialog.okButton()->click();
    // The footer receives the whole text as a single line. The header stays empty because this
    // dialog was opened for the footer.
    EXPECT_EQ(dialog.page().footer.lines, QStringList{text.toPlainText()});
    EXPECT_TRUE(dialog.page().header.lines.isEmpty());
}

TEST_F(HtmlDialogsTest, SavingTheTextOnAFullDiskSaysSoAndKeepsTheOldFile)
{
    HtmlTextEdit text(prompt);
    text.setPlainText(QStringLiteral("<B>Coins of Peru</B>"));
    const QString path = QDir(settings.path()).filePath(QStringLiteral("header.htm"));
    const QByteArray old = "last year's header\n";
    // The first action rewrites the old file, queues Yes for the overwrite question and saves,
    // then reports whether only that question appeared. The second holds the checks for a failed
    // save: the old bytes are kept, and a second message names the file with the system's no-space
    // text in its detail.
    numora::test::failEachChange(path, [&] {
        numora::test::writeFileBytes(path, old);
        prompt.shown.clear();
        prompt.answer(Button::Yes); // to "File already exists"
        text.saveTo(path);
        return prompt.shown.size() == 1;
    }, [&] {
        EXPECT_EQ(numora::test::fileBytes(path), old);
        ASSERT_EQ(prompt.shown.size(), 2u);
        EXPECT_EQ(prompt.shown[1].text, QString::fromLatin1(kFileNotCreatedMessage).arg(path));
        EXPECT_TRUE(prompt.shown[1].detail.contains(QStringLiteral("No space left on device")))
            << prompt.shown[1].detail.toStdString();
    });
}

TEST_F(HtmlDialogsTest, TheExpandedTextIsTheTextItself)
{
    THtmlAttributesDlg dialog({site.definition, 0, PagePart::Header, settings.path()}, prompt);
    HtmlTextEdit &text = *dialog.headerText();
    // Opening and then closing the expanded window carries the text typed there back into the
    // edit.
    text.toggleExpanded();
    ASSERT_TRUE(text.expandedWindow());
    EXPECT_EQ(text.expandedWindow()->windowTitle(), QStringLiteral("Expanded Header"));
    auto *larger = text.expandedWindow()->findChild<QPlainTextEdit *>();
    larger->setPlainText(QStringLiteral("typed in the larger window"));
    const auto menu = text.makeMenu();
    // While the expanded window is open, the fifth action of the text menu reads Close.
    EXPECT_EQ(menu->actions().at(4)->text(), QStringLiteral("Close"));
    text.toggleExpanded();
    // The window goes away asynchronously, so QTRY waits for it.
    QTRY_VERIFY(!text.expandedWindow());
    EXPECT_EQ(text.toPlainText(), QStringLiteral("typed in the larger window"));
}

TEST_F(HtmlDialogsTest, AChangedPictureIsKeptOnYesAndUsedWhereItIsOnNo)
{
    const QString picture = QDir(site.output.path()).filePath(QStringLiteral("back.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(picture));
    // Runs once per answer, each time with a fresh dialog and cleared messages.
    for (const Button answer : {Button::Yes, Button::No}) {
        prompt.shown.clear();
        THtmlAttributesDlg dialog({site.definition, 0, PagePart::Attributes, settings.path()}, prompt);
        dialog.backgroundPicture()->choose(picture);
        prompt.answer(answer);
        dialog.okButton()->click();
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Background picture changed. Do you want to save it?")});
        // On Yes, the picture is copied under "html pictures" in the settings folder and the page
        // points at the copy. On No, the page keeps the chosen file.
        const QString kept = QDir(settings.path()).filePath(QStringLiteral("html pictures/back.png"));
        EXPECT_EQ(dialog.page().attributes.backgroundGraphic, answer == Button::Yes ? kept : picture);
    }
}

TEST_F(HtmlDialogsTest, GoHandsTheMainPageToTheBrowserAsAFileUrlAndTheSettingsAreKept)
{
    // The folder name contains a space, '#' and '%'. This checks that the page reaches the browser
    // as a file URL built by QUrl::fromLocalFile, which escapes them.
    const QString folder = QDir(site.output.path()).filePath(QStringLiteral("my #1 100% site"));
    auto wizard = makeWizard();
    wizard->folderEdit()->setText(folder);
    wizard->includeAllButton()->click();
    // The chooser names index.htm in whichever folder the wizard passes it.
    wizard->setMainPageChooser([](const QString &reportFolder) -> std::optional<QString> {
        return QDir(reportFolder).filePath(QStringLiteral("index.htm"));
    });
    wizard->viewInBrowserBox()->setChecked(true);
    EXPECT_TRUE(viewInBrowser);
    wizard->show();
    // Go writes the report and leaves the wizard open. The browser is called only after
    // kBrowserDelayMs, so QTRY waits that long plus two seconds of slack.
    wizard->go();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("index.htm"))));
    EXPECT_TRUE(opened.isEmpty()); // not before the browser's delay
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, kBrowserDelayMs + 2000);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("index.htm"))));
    EXPECT_TRUE(prompt.shown.empty()) << prompt.texts().join(u'|').toStdString();

    // Accepting stores the current definition in the settings folder, and loadCurrent reads it
    // back from there.
    wizard->accept();
    HtmlReportDefinition stored;
    ASSERT_TRUE(stored.loadCurrent(settings.path()));
    EXPECT_EQ(stored.reportFolder, folder);
    EXPECT_EQ(stored.fields.count(), 6);
    // The next wizard of the run starts with the box as it was left.
    EXPECT_TRUE(makeWizard()->viewInBrowserBox()->isChecked());
}

} // namespace
} // namespace numora::html::test
