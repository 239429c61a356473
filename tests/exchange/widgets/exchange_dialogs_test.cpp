// The export and import windows: the options window's control rules, the kind chooser and
// the table name chooser.
#include "exchange/widgets/exp_imp_dialog.h"
#include "exchange/widgets/import_source_dialog.h"
#include "exchange/widgets/select_file_dialog.h"

#include "support/temp_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace numora::exchange;

namespace {

// Each field's second value is what columns() reports for it: the later tests expect 2, 9 and 3
// for Coin Description, Cost and Country.
QList<ExchangeField> someFields()
{
    return {{"Coin Description", 2, "DESCR"}, {"Country", 3, "COUNTRY"}, {"Cost", 9, "COST"}, {"Notes", 26, "NOTES"}};
}

// Collects the item texts in list order so a whole list can be compared with one QStringList.
QStringList texts(const QListWidget &list)
{
    QStringList result;
    for (int i = 0; i < list.count(); ++i)
        result << list.item(i)->text();
    return result;
}

// The included list starts empty, so OK stays disabled. Only the two include buttons are enabled,
// because excluding and moving need included entries. Export offers two encodings and import
// three, with Automatic preselected. The option box changes its meaning with the direction.
TEST(ExpImpDlgTest, OpensWithTabsNothingAndNoFields)
{
    TExpImpDlg dialog(TExpImpDlg::Direction::Export, someFields());
    EXPECT_EQ(dialog.windowTitle(), "Export Options");
    EXPECT_TRUE(dialog.tabsButton()->isChecked());
    EXPECT_TRUE(dialog.nothingButton()->isChecked());
    EXPECT_EQ(dialog.includedFields()->count(), 0);
    EXPECT_EQ(dialog.allFields()->currentRow(), 0);
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_TRUE(dialog.includeButton()->isEnabled());
    EXPECT_TRUE(dialog.includeAllButton()->isEnabled());
    for (QToolButton *button : {dialog.excludeButton(), dialog.excludeAllButton(), dialog.moveUpButton(),
                                dialog.moveDownButton()})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(dialog.includeButton()->toolTip(), "Click to include selected");
    EXPECT_EQ(dialog.allFields()->toolTip(), "List Of All Data Fields");
    EXPECT_EQ(dialog.includedFields()->toolTip(), "Data Fields Selected For Export/Import");
    EXPECT_EQ(dialog.encodingBox()->count(), 2);
    EXPECT_EQ(dialog.optionBox()->text(), "Mark Memo Fields The Old Way (byte 3)");
    EXPECT_FALSE(dialog.optionBox()->isChecked());

    TExpImpDlg import(TExpImpDlg::Direction::Import, someFields());
    EXPECT_EQ(import.windowTitle(), "Import Options");
    EXPECT_EQ(import.encodingBox()->count(), 3);
    EXPECT_EQ(import.encoding(), ImportEncoding::Automatic);
    EXPECT_EQ(import.optionBox()->text(), "Add Imported Values To Lookup Lists");
    EXPECT_FALSE(import.learnLookups());
}

// Including copies the current row of the full list and moves that list's selection down one row.
TEST(ExpImpDlgTest, IncludeExcludeAndMoveFollowTheirRules)
{
    TExpImpDlg dialog(TExpImpDlg::Direction::Export, someFields());
    QTest::mouseClick(dialog.includeButton(), Qt::LeftButton);
    EXPECT_EQ(texts(*dialog.includedFields()), QStringList{"Coin Description"});
    EXPECT_EQ(dialog.allFields()->currentRow(), 1); // moved one down
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    // Including a field already there only selects it.
    dialog.allFields()->setCurrentRow(0);
    // Re-including row 0 adds nothing, yet it still moves the selection to row 1. That is why the
    // next two clicks add Country and then Cost.
    QTest::mouseClick(dialog.includeButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.includedFields()->count(), 1);
    QTest::mouseClick(dialog.includeButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.includeButton(), Qt::LeftButton);
    EXPECT_EQ(texts(*dialog.includedFields()), (QStringList{"Coin Description", "Country", "Cost"}));
    EXPECT_EQ(dialog.includedFields()->currentRow(), 2);
    // Moving up swaps Cost above Country, and the selection follows it to row 1. columns() and
    // chosenNames() both report entries in included order.
    QTest::mouseClick(dialog.moveUpButton(), Qt::LeftButton);
    EXPECT_EQ(texts(*dialog.includedFields()), (QStringList{"Coin Description", "Cost", "Country"}));
    EXPECT_EQ(dialog.includedFields()->currentRow(), 1);
    EXPECT_EQ(dialog.columns(), (ColumnList{2, 9, 3}));
    EXPECT_EQ(dialog.chosenNames(), (QStringList{"Coin Description", "Cost", "Country"}));
    // Moving down puts Cost back last and leaves it selected. The exclude that follows therefore
    // removes Cost, the last entry.
    QTest::mouseClick(dialog.moveDownButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.columns(), (ColumnList{2, 3, 9}));
    // Excluding the last entry selects the new last.
    QTest::mouseClick(dialog.excludeButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.columns(), (ColumnList{2, 3}));
    EXPECT_EQ(dialog.includedFields()->currentRow(), 1);
    // Emptying the list disables OK again. Include-all then adds the fields in full-list order,
    // not in the order they had before.
    QTest::mouseClick(dialog.excludeAllButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.includedFields()->count(), 0);
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    QTest::mouseClick(dialog.includeAllButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.columns(), (ColumnList{2, 3, 9, 26}));
}

// OK needs included fields as well as a usable separator and delimiter. An "Other" choice with an
// empty edit, a delimiter equal to the separator, or a non-ASCII character each keep OK disabled.
// layout() reports the characters finally chosen.
TEST(ExpImpDlgTest, OtherCharactersChooseTheirButtonAndOkWaitsForAUsableOne)
{
    TExpImpDlg dialog(TExpImpDlg::Direction::Export, someFields());
    QTest::mouseClick(dialog.includeAllButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog.okButton()->isEnabled());

    dialog.otherSeparatorButton()->setChecked(true);
    EXPECT_FALSE(dialog.okButton()->isEnabled()); // "Other:" empty
    QTest::keyClicks(dialog.otherSeparatorEdit(), ";");
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.layout()->separator, ';');

    QTest::keyClicks(dialog.otherDelimiterEdit(), ";");
    EXPECT_TRUE(dialog.otherDelimiterButton()->isChecked()); // typing chose it
    EXPECT_FALSE(dialog.okButton()->isEnabled());            // the same as the separator
    dialog.otherDelimiterEdit()->clear();
    // A key event carrying the text puts é straight into the edit. The ASSERT confirms it arrived,
    // so the following OK check really tests the non-ASCII rule.
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u00E9"));
    QApplication::sendEvent(dialog.otherDelimiterEdit(), &accented);
    ASSERT_EQ(dialog.otherDelimiterEdit()->text(), QStringLiteral("\u00E9"));
    EXPECT_FALSE(dialog.okButton()->isEnabled()); // not ASCII
    dialog.otherDelimiterEdit()->clear();
    QTest::keyClicks(dialog.otherDelimiterEdit(), "'");
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.layout()->delimiter, '\'');

    // The fixed choices empty the edits.
    dialog.commasButton()->setChecked(true);
    EXPECT_TRUE(dialog.otherSeparatorEdit()->text().isEmpty());
    dialog.quotesButton()->setChecked(true);
    EXPECT_TRUE(dialog.otherDelimiterEdit()->text().isEmpty());
    EXPECT_EQ(dialog.layout()->separator, ',');
    EXPECT_EQ(dialog.layout()->delimiter, '"');

    // For export, the second encoding entry turns on byteOrderMark(), and the option box controls
    // memoMarkers().
    dialog.encodingBox()->setCurrentIndex(1);
    EXPECT_TRUE(dialog.byteOrderMark());
    dialog.optionBox()->setChecked(true);
    EXPECT_TRUE(dialog.memoMarkers());
}

// The guess follows the separator and the encoding chosen, until the user ticks or
// unticks the box himself; the preview shows the file in the encoding chosen.
TEST(ExpImpDlgTest, TheHeaderGuessFollowsTheChoicesUntilTheUserDecides)
{
    // The head holds single-byte accented letters. The automatic encoding decodes them, so the
    // preview shows "País". The second field is renamed to match that header item.
    const QByteArray head = "coin description;Pa\xEDs\r\nAureus;Espa\xF1" "a\r\n";
    QList<ExchangeField> fields = someFields();
    fields[1].name = QStringLiteral("Pa\u00EDs");
    // The third argument gives the file path and its first bytes, which feed both the preview and
    // the header guess.
    TExpImpDlg dialog(TExpImpDlg::Direction::Import, fields, {QStringLiteral("/tmp/coins.csv"), head});
    EXPECT_EQ(dialog.preview()->toPlainText(), QStringLiteral("coin description;Pa\u00EDs\nAureus;Espa\u00F1a"));
    EXPECT_FALSE(dialog.headerBox()->isChecked()); // TABs: one item, no name
    // Once ';' splits the line into two items that can match field names, the guess ticks the box.
    dialog.otherSeparatorButton()->setChecked(true);
    QTest::keyClicks(dialog.otherSeparatorEdit(), ";");
    EXPECT_TRUE(dialog.headerBox()->isChecked());
    // Under UTF-8 the lone accented bytes decode to no letters, so "País" matches nothing and the
    // box unticks. Index 2 brings the match back.
    dialog.encodingBox()->setCurrentIndex(1); // UTF-8: the accented bytes are no letters
    EXPECT_FALSE(dialog.preview()->toPlainText().contains(QStringLiteral("Pa\u00EDs")));
    EXPECT_FALSE(dialog.headerBox()->isChecked());
    dialog.encodingBox()->setCurrentIndex(2);
    EXPECT_TRUE(dialog.headerBox()->isChecked());

    // After this click, changing the separator back to ';' no longer ticks the box. The value only
    // changes when the user clicks again.
    dialog.headerBox()->click(); // the user's word stands from now on
    dialog.tabsButton()->setChecked(true);
    dialog.otherSeparatorButton()->setChecked(true);
    QTest::keyClicks(dialog.otherSeparatorEdit(), ";");
    EXPECT_FALSE(dialog.firstLineIsHeader());
    dialog.headerBox()->click();
    EXPECT_TRUE(dialog.firstLineIsHeader());

    // An export dialog builds no header box, and firstLineIsHeader() is then always false.
    TExpImpDlg exporting(TExpImpDlg::Direction::Export, fields);
    EXPECT_EQ(exporting.headerBox(), nullptr);
    EXPECT_FALSE(exporting.firstLineIsHeader());
}

// The title and label come from the constructor. Text is checked until the table button is chosen.
TEST(ImportSourceDlgTest, OffersTextAndTableWithTextFirst)
{
    TImportSourceDlg dialog("Export Target", "Export To:");
    EXPECT_EQ(dialog.windowTitle(), "Export Target");
    EXPECT_EQ(dialog.textButton()->text(), "Text File");
    EXPECT_EQ(dialog.tableButton()->text(), "DBF File");
    EXPECT_EQ(dialog.kind(), FileKind::Text);
    dialog.tableButton()->setChecked(true);
    EXPECT_EQ(dialog.kind(), FileKind::Table);
}

// The EXPIMP folder does not exist yet, and constructing the dialog creates it. With no table
// chosen, the name stays "*.*". The learn box is hidden in the first dialog and shown in the
// second, which differs both by its Import title and by having tables to list.
TEST(SelectFileDlgTest, ListsTheTablesOfTheFolderWhateverTheirCase)
{
    numora::test::TempFolder root;
    const QString folder = root.file("EXPIMP");
    TSelectFileDlg first("Enter/Select Export File Name", folder);
    EXPECT_TRUE(QDir(folder).exists()); // made on the way
    EXPECT_EQ(first.fileName(), "*.*");
    EXPECT_FALSE(first.learnLookups());
    EXPECT_FALSE(first.learnBox()->isVisibleTo(&first));
    // Each file is created empty and closed when its QFile leaves scope. The list then shows only
    // the .dbf names, whatever their case, sorted ignoring case. notes.txt is left out.
    for (const char *name : {"b.dbf", "A.DBF", "notes.txt", "c.Dbf"}) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TSelectFileDlg dialog("Enter/Select Import File Name", folder);
    EXPECT_EQ(texts(*dialog.fileList()), (QStringList{"A.DBF", "b.dbf", "c.Dbf"}));
    dialog.fileList()->setCurrentRow(1);
    EXPECT_EQ(dialog.fileName(), "b.dbf");
    EXPECT_TRUE(dialog.learnBox()->isVisibleTo(&dialog));
    dialog.learnBox()->setChecked(true);
    EXPECT_TRUE(dialog.learnLookups());
}

} // namespace
