// "Set Filter", the field condition window and the template chooser, offscreen, over a
// filter for the coin table: the rules of their buttons and of OK.

#include "mainwin/coin_layout.h"
#include "search/widgets/field_filter_dialog.h"
#include "search/widgets/filter_dialog.h"
#include "search/widgets/load_filters_dialog.h"
#include "database/record_schema.h"
#include "editors/widgets/currency_edit.h"
#include "editors/widgets/date_edit.h"
#include "editors/widgets/editor_events.h"
#include "editors/widgets/filter_edit.h"
#include "search/filter_templates.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QLocale>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTimer>
#include <gtest/gtest.h>

namespace numora::search {
namespace {

using search::FilterOperator;
namespace column = database::record_column;

// fieldColumn turns a one-based field number into its table column, while coinFieldLabels is
// indexed from zero, so field 2's label is coinFieldLabels()[1], as the tests below use it.
constexpr int kCountry = column::fieldColumn(2);
constexpr int kCost = column::fieldColumn(8);
constexpr int kCustom2 = column::fieldColumn(20); // a date column
constexpr int kCategory = column::fieldColumn(12);

// Each test gets a fresh filter over the record table's fields, a template list tied to that
// filter whose settings live in a temporary folder, and a scripted prompt that records the texts
// shown and gives back the answers queued on it.
class FilterWindowsTest : public testing::Test {
protected:
    FilterWindowsTest()
    {
        filter.setRecordFields(database::recordTableFields());
        templates.setSettingsFolder(settingsFolder.path());
    }

    // A new context is built for each window from the shared members, so every window in a test
    // acts on the one filter and template list; the last three members are left at their defaults.
    FilterDialogContext context() { return {filter, templates, prompt, mainwin::coinFieldLabels(), {}, {}}; }

    static QStringList texts(const QListWidget &list)
    {
        QStringList result;
        for (int row = 0; row < list.count(); ++row)
            result << list.item(row)->text();
        return result;
    }

    // Sets the condition at `position` as its OK would, without the window.
    void editCondition(int position, FilterOperator op, const QString &value)
    {
        // The Text kind is used for whatever column sits at the position. An ASSERT inside a
        // helper only returns from the helper, so a refused edit is reported but the calling test
        // goes on.
        ASSERT_TRUE(filter.edit(position, search::field_kind::Text, op, value, {}, {}));
    }

    test::TempFolder settingsFolder;
    test::ScriptedPrompt prompt;
    // Members are built in declaration order: the filter must exist before templates takes it, and
    // the folder before the constructor reads its path.
    search::FilterList filter;
    search::FilterTemplateList templates{filter};
};

// Rows are matched by the column kept under Qt::UserRole, not by label; if no row matches, the
// current row stays as it was.
void selectField(TFilterDlg &dialog, int fieldColumn)
{
    QListWidget *all = dialog.allFields();
    for (int row = 0; row < all->count(); ++row)
        if (all->item(row)->data(Qt::UserRole).toInt() == fieldColumn)
            all->setCurrentRow(row);
}

// Fields 10, 25 and 26 are absent from All Fields, so the list is three shorter than the labels.
// Its first row starts selected, yet Edit stays off while there is no condition.
TEST_F(FilterWindowsTest, AllFieldsLeaveOutNotesAndPictures)
{
    TFilterDlg dialog(context(), database::FilterState::AllRecords);
    const QStringList all = texts(*dialog.allFields());
    const QStringList labels = mainwin::coinFieldLabels();
    EXPECT_EQ(all.size(), labels.size() - 3);
    for (const int field : {10, 25, 26})
        EXPECT_FALSE(all.contains(labels[field - 1])) << labels[field - 1].toStdString();
    EXPECT_EQ(dialog.allFields()->currentRow(), 0);
    EXPECT_FALSE(dialog.editButton()->isEnabled()) << "nothing to edit yet";
}

// Country, Cost, Country: the third add finds the existing condition, so the filter holds two and
// the used list keeps the order of the first adds.
TEST_F(FilterWindowsTest, AddingAFieldTwiceKeepsOneCondition)
{
    TFilterDlg dialog(context(), database::FilterState::AllRecords);
    selectField(dialog, kCountry);
    dialog.addSelectedField();
    selectField(dialog, kCost);
    dialog.addSelectedField();
    selectField(dialog, kCountry);
    dialog.addSelectedField();
    EXPECT_EQ(filter.count(), 2);
    EXPECT_EQ(texts(*dialog.usedFields()), (QStringList{mainwin::coinFieldLabels()[1], mainwin::coinFieldLabels()[7]}));
    EXPECT_EQ(dialog.usedFields()->currentRow(), 0) << "the field's condition is selected again";
    EXPECT_TRUE(dialog.editButton()->isEnabled());
}

TEST_F(FilterWindowsTest, ApplyWaitsForAnEditedCondition)
{
    filter.add(kCountry);
    {
        // The first window is destroyed at the end of this block, before the condition is edited,
        // so the second one is built from the edited filter.
        TFilterDlg dialog(context(), database::FilterState::AllRecords);
        EXPECT_FALSE(dialog.applyButton()->isEnabled()) << "a pass with unset conditions only marks every record";
    }
    editCondition(0, FilterOperator::Equal, QStringLiteral("Rome"));
    TFilterDlg dialog(context(), database::FilterState::AllRecords);
    EXPECT_TRUE(dialog.applyButton()->isEnabled());
    // UserRole + 1 on a used row carries whether its condition is set.
    EXPECT_TRUE(dialog.usedFields()->item(0)->data(Qt::UserRole + 1).toBool()) << "drawn with its check mark";
    // Removing every condition leaves nothing to apply or edit, and it empties the shared filter
    // without waiting for OK.
    dialog.removeAllConditions();
    EXPECT_FALSE(dialog.applyButton()->isEnabled());
    EXPECT_FALSE(dialog.editButton()->isEnabled());
    EXPECT_TRUE(filter.isEmpty()) << "the session's filter changes at once";
}

// Three conditions with the middle one selected: removing Cost keeps row 1 (now Category);
// removing that leaves one row, so the selection falls back to row 0; removing the last empties
// the filter and turns Edit off.
TEST_F(FilterWindowsTest, RemovingKeepsTheSelectionInPlaceOrOnTheLastCondition)
{
    for (const int fieldColumn : {kCountry, kCost, kCategory})
        filter.add(fieldColumn);
    TFilterDlg dialog(context(), database::FilterState::AllRecords);
    dialog.usedFields()->setCurrentRow(1);
    dialog.removeSelectedCondition();
    EXPECT_EQ(filter.find(kCost), -1);
    EXPECT_EQ(dialog.usedFields()->currentRow(), 1);
    dialog.removeSelectedCondition();
    EXPECT_EQ(dialog.usedFields()->currentRow(), 0) << "past the end: the last one";
    dialog.removeSelectedCondition();
    EXPECT_TRUE(filter.isEmpty());
    EXPECT_FALSE(dialog.editButton()->isEnabled());
}

TEST_F(FilterWindowsTest, TheScopeStartsAtTheCurrentStateAndApplyClosesWithItsOwnResult)
{
    filter.add(kCountry);
    editCondition(0, FilterOperator::Equal, QStringLiteral("Rome"));
    // Built with Reversed, so that radio button starts checked; checking AllRecords changes
    // scope() before the window runs.
    TFilterDlg dialog(context(), database::FilterState::Reversed);
    EXPECT_TRUE(dialog.scopeButton(database::FilterState::Reversed)->isChecked());
    dialog.scopeButton(database::FilterState::AllRecords)->setChecked(true);
    EXPECT_EQ(dialog.scope(), database::FilterState::AllRecords);
    // exec blocks in its own event loop, so the Apply click is queued with a zero timer and fires
    // inside it; exec then returns Applied, not a plain accept code.
    QTimer::singleShot(0, dialog.applyButton(), &QPushButton::click);
    EXPECT_EQ(dialog.exec(), TFilterDlg::Applied);
}

TEST_F(FilterWindowsTest, EditingThroughTheFieldWindowSetsTheConditionAndItsMark)
{
    filter.add(kCountry);
    TFilterDlg dialog(context(), database::FilterState::AllRecords);
    // The field window opened by Edit is modal too, so the steps are queued to run inside its loop
    // and find it as the active modal widget; its title names the Country label,
    // coinFieldLabels()[1].
    QTimer::singleShot(0, [] {
        auto *field = qobject_cast<TFieldFilterDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->windowTitle(), QStringLiteral("Filter For ") + mainwin::coinFieldLabels()[1]);
        field->operatorButton(FilterOperator::Equal)->click();
        static_cast<QLineEdit *>(field->firstEditor())->setText(QStringLiteral("Rome"));
        field->accept();
    });
    dialog.editSelectedCondition();
    EXPECT_FALSE(filter.at(0)->isUnset());
    EXPECT_EQ(filter.at(0)->op(), FilterOperator::Equal);
    EXPECT_EQ(filter.at(0)->value1(), QStringLiteral("ROME")) << "kept upper-cased, as it compares";
    EXPECT_TRUE(dialog.applyButton()->isEnabled());
    EXPECT_TRUE(dialog.usedFields()->item(0)->data(Qt::UserRole + 1).toBool());
}

TEST_F(FilterWindowsTest, TheFieldWindowGivesEachColumnTypeItsEditor)
{
    for (const int fieldColumn : {kCountry, kCost, kCustom2})
        filter.add(fieldColumn);
    // Each window is destroyed as the lambda returns; the class name comes from the class's static
    // meta-object, so it outlives the window.
    const auto editorOf = [&](int position) {
        TFieldFilterDlg dialog(filter, position, {}, prompt);
        return dialog.firstEditor()->metaObject()->className();
    };
    // Country gets the plain filter edit, Cost the currency edit and the date column the date
    // edit.
    EXPECT_STREQ(editorOf(0), editors::TFilterEdit::staticMetaObject.className());
    EXPECT_STREQ(editorOf(1), editors::TCurrencyEdit::staticMetaObject.className());
    EXPECT_STREQ(editorOf(2), editors::TDateEdit::staticMetaObject.className());
}

// A number condition keeps the column's decimals under the system's separators: the
// filter compares what was typed, and opening the window again and pressing OK keeps it.
TEST_F(FilterWindowsTest, NumberConditionsKeepTheColumnsDecimals)
{
    // Each case sets the default locale and then a filter format read from it, so the editors take
    // that locale's decimal separator; value1 and value2 are the stored values read back. With
    // four decimals, "1234.56789" is kept as 1234.5679, and the German "0,774" as 0.774.
    constexpr int kSilver = column::fieldColumn(17); // four decimals
    struct Case {
        QLocale locale;
        FilterOperator op;
        QString first, second;
        const char *value1, *value2;
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany),
        fr(QLocale::French, QLocale::France);
    const Case cases[] = {
        {us, FilterOperator::Equal, "0.7734", "", "0.7734", "0"},
        {us, FilterOperator::Between, "0.773", "0.7740", "0.773", "0.774"},
        {us, FilterOperator::Equal, "1234.56789", "", "1234.5679", "0"},
        {de, FilterOperator::Equal, "0,7734", "", "0.7734", "0"},
        {de, FilterOperator::Between, "0,7730", "0,774", "0.773", "0.774"},
        {fr, FilterOperator::Greater, "31,1035", "", "31.1035", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.locale.name() + " " + c.first).toStdString());
        QLocale::setDefault(c.locale);
        // The filter is emptied and its format set before the condition is added, so each case
        // starts from an unset condition under the current locale.
        filter.clear();
        filter.setFormat(search::systemFilterFormat(QLocale()));
        filter.add(kSilver);
        // Stored text is read back with the filter's own format; text that cannot be read becomes
        // a default Decimal, so the comparison fails instead of dereferencing an empty optional.
        const auto typed = [&](const QString &value) {
            return search::readFilterNumber(value, filter.format()).value_or(store::Decimal());
        };
        {
            TFieldFilterDlg dialog(filter, 0, {}, prompt);
            dialog.show();
            dialog.operatorButton(c.op)->click();
            // The second editor is typed into for every operator, but its value is only checked
            // for Between.
            for (auto [editor, text] : {std::pair{dialog.firstEditor(), c.first}, {dialog.secondEditor(), c.second}}) {
                test::enterField(editor);
                test::pressKey(editor, Qt::Key_A, {}, Qt::ControlModifier); // over the "0.0000" shown
                test::typeText(editor, text);
                test::leaveField(editor);
            }
            dialog.accept();
        }
        // The first round checks what OK wrote; a new window is then opened and accepted
        // unchanged, and the second round checks the value came through that unchanged.
        for (int opening = 0; opening < 2; ++opening) {
            EXPECT_EQ(typed(filter.at(0)->value1()), *store::Decimal::parse(c.value1)) << opening;
            if (c.op == FilterOperator::Between) {
                EXPECT_EQ(typed(filter.at(0)->value2()), *store::Decimal::parse(c.value2)) << opening;
            }
            TFieldFilterDlg again(filter, 0, {}, prompt);
            again.show();
            again.accept();
        }
    }
    // The default locale is reset so later tests do not run under the last case's locale.
    QLocale::setDefault(QLocale::system());
}

TEST_F(FilterWindowsTest, TheSentenceFollowsTheOperator)
{
    filter.add(kCountry);
    FieldFilterSetup setup;
    // Populate later fills the value list from these lookup values, one per line.
    setup.lookupValues = QStringList{QStringLiteral("Gaul"), QStringLiteral("Rome")};
    TFieldFilterDlg dialog(filter, 0, setup, prompt);
    dialog.show();
    struct Case {
        FilterOperator op;
        const char *word; // empty: hidden
        bool secondEditor;
        bool list;
    };
    const Case cases[] = {
        {FilterOperator::Less, "THAN", false, false},   {FilterOperator::LessOrEqual, "TO", false, false},
        {FilterOperator::Equal, "TO", false, false},    {FilterOperator::Greater, "THAN", false, false},
        {FilterOperator::Between, "", true, false},     {FilterOperator::OneOf, "", false, true},
    };
    for (const Case &c : cases) {
        dialog.operatorButton(c.op)->click();
        // This tests only the first character, so an empty word means the word is hidden.
        const bool wordShown = *c.word != 0;
        EXPECT_EQ(dialog.operatorWord()->isVisible(), wordShown) << int(c.op);
        if (wordShown) {
            EXPECT_EQ(dialog.operatorWord()->text(), QString::fromLatin1(c.word));
        }
        EXPECT_EQ(dialog.firstEditor()->isVisible(), !c.list) << int(c.op);
        EXPECT_EQ(dialog.andWord()->isVisible(), c.secondEditor) << int(c.op);
        EXPECT_EQ(dialog.secondEditor()->isVisible(), c.secondEditor) << int(c.op);
        EXPECT_EQ(dialog.valueList()->isVisible(), c.list) << int(c.op);
    }
    EXPECT_EQ(dialog.fillButton()->text(), QStringLiteral("&Populate"));
    dialog.fillButton()->click();
    EXPECT_EQ(dialog.valueList()->toPlainText(), QStringLiteral("Gaul\nRome"));
}

TEST_F(FilterWindowsTest, DatesAreWrittenInTheFilterOrderAndAnotherOrderChangesBothEditorsAndTheFilter)
{
    // The date order is set before the condition is added and the window opened, so both editors
    // start day-month-year and the stored text follows it: 5 July 1999 is kept as "05/07/1999".
    search::FilterTextFormat format = filter.format();
    format.dateOrder = settings::DateFormat::DayMonthYear;
    filter.setFormat(format);
    filter.add(kCustom2);
    std::optional<settings::DateFormat> told;
    FieldFilterSetup setup;
    setup.dateOrderChanged = [&](settings::DateFormat order) { told = order; };
    TFieldFilterDlg dialog(filter, 0, setup, prompt);
    auto *first = static_cast<editors::TDateEdit *>(dialog.firstEditor());
    auto *second = static_cast<editors::TDateEdit *>(dialog.secondEditor());
    EXPECT_EQ(first->dateFormat(), settings::DateFormat::DayMonthYear);
    dialog.operatorButton(FilterOperator::Between)->click();
    first->setDate(QDate(1999, 7, 5));
    second->setDate(QDate(2001, 1, 31));
    dialog.accept();
    EXPECT_EQ(filter.at(0)->value1(), QStringLiteral("05/07/1999"));
    EXPECT_EQ(filter.at(0)->value2(), QStringLiteral("31/01/2001"));

    TFieldFilterDlg again(filter, 0, setup, prompt);
    auto *againFirst = static_cast<editors::TDateEdit *>(again.firstEditor());
    EXPECT_EQ(againFirst->date(), QDate(1999, 7, 5)) << "the condition's dates come back as the same days";
    // The emitted signal is what the first editor sends when another order is chosen in it; the
    // window must then switch the second editor, change the filter's format, report the order
    // through dateOrderChanged and rewrite the stored text, "05/07/1999" becoming "07/05/1999",
    // the same day.
    emit againFirst->OnSetFormat(settings::DateFormat::MonthDayYear);
    EXPECT_EQ(static_cast<editors::TDateEdit *>(again.secondEditor())->dateFormat(), settings::DateFormat::MonthDayYear);
    EXPECT_EQ(filter.format().dateOrder, settings::DateFormat::MonthDayYear);
    EXPECT_EQ(told, settings::DateFormat::MonthDayYear) << "the option is kept with the database's options";
    EXPECT_EQ(filter.at(0)->value1(), QStringLiteral("07/05/1999")) << "the condition keeps meaning the same day";
    EXPECT_EQ(againFirst->date(), QDate(1999, 7, 5));
}

TEST_F(FilterWindowsTest, OkRefusesAnEmptyExpressionAndKeepsTheConditionForAnEmptyValue)
{
    struct Case {
        const char *name;
        FilterOperator op;
        const char *value1;
        const char *value2;
        const char *lines;
        bool message;  // "The Field expression cannot be Empty!", the window stays
        bool set;      // the condition was set
        QStringList values;
    };
    const Case cases[] = {
        {"one of, no lines", FilterOperator::OneOf, "", "", "", true, false, {}},
        {"one of, blank lines only", FilterOperator::OneOf, "", "", "\n  \n", true, false, {}},
        {"one of, blank lines dropped", FilterOperator::OneOf, "", "", "Rome\n\nGaul", false, true,
         {QStringLiteral("Rome"), QStringLiteral("Gaul")}},
        {"nothing typed", FilterOperator::Equal, "", "", "", false, false, {}},
        {"between without its end", FilterOperator::Between, "A", "", "", true, false, {}},
        {"equal", FilterOperator::Equal, "Rome", "", "", false, true, {}},
        {"between", FilterOperator::Between, "A", "M", "", false, true, {}},
    };
    // Each case starts from one fresh unset condition with the recorded prompts cleared; both
    // editors and the list are filled every time, even those hidden under the chosen operator.
    for (const Case &c : cases) {
        filter.clear();
        filter.add(kCountry);
        prompt.shown.clear();
        TFieldFilterDlg dialog(filter, 0, {}, prompt);
        dialog.show();
        dialog.operatorButton(c.op)->click();
        static_cast<QLineEdit *>(dialog.firstEditor())->setText(QString::fromLatin1(c.value1));
        static_cast<QLineEdit *>(dialog.secondEditor())->setText(QString::fromLatin1(c.value2));
        dialog.valueList()->setPlainText(QString::fromLatin1(c.lines));
        dialog.accept();
        // A refused OK shows exactly that one message and leaves the window open; "nothing typed"
        // under Equal closes without a message but leaves the condition unset.
        EXPECT_EQ(prompt.texts(), c.message ? QStringList{kEmptyFilterExpression} : QStringList{}) << c.name;
        EXPECT_EQ(dialog.isVisible(), c.message) << c.name;
        EXPECT_EQ(!filter.at(0)->isUnset(), c.set) << c.name;
        if (c.set) {
            EXPECT_EQ(filter.at(0)->op(), c.op) << c.name;
            // values() holds the one-of lines with the blank ones dropped; under the other
            // operators it is expected empty.
            EXPECT_EQ(filter.at(0)->values(), c.values) << c.name;
        }
    }
}

TEST_F(FilterWindowsTest, RemoveTakesTheLineOfTheCaret)
{
    filter.add(kCountry);
    TFieldFilterDlg dialog(filter, 0, {}, prompt);
    dialog.show();
    dialog.operatorButton(FilterOperator::OneOf)->click();
    dialog.valueList()->setPlainText(QStringLiteral("Gaul\nRome\nSyria"));
    // The caret is put on block 1, the "Rome" line, which is the one Remove must take.
    QTextCursor caret(dialog.valueList()->document()->findBlockByNumber(1));
    dialog.valueList()->setTextCursor(caret);
    EXPECT_FALSE(dialog.removeLineButton()->isEnabled()) << "only while the list has the focus";
    // Offscreen, the window is activated and pending events are handled so the list's new focus
    // reaches the button's state before it is checked.
    dialog.activateWindow();
    dialog.valueList()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(dialog.removeLineButton()->isEnabled());
    dialog.removeLineButton()->click();
    EXPECT_EQ(dialog.valueList()->toPlainText(), QStringLiteral("Gaul\nSyria"));
}

TEST_F(FilterWindowsTest, DeletingATemplateAsksFirst)
{
    filter.add(kCountry);
    ASSERT_TRUE(templates.add(QStringLiteral("Rome")));
    ASSERT_TRUE(templates.add(QStringLiteral("Gaul")));
    TLoadFiltersDlg dialog(templates, prompt);
    EXPECT_EQ(texts(*dialog.names()), (QStringList{QStringLiteral("Rome"), QStringLiteral("Gaul")}));
    // The queued No refuses the first confirmation and both templates stay; after Yes the selected
    // one, the first row "Rome", is deleted and "Gaul" becomes the chosen name.
    prompt.answer(Button::No);
    dialog.deleteSelected();
    EXPECT_EQ(templates.count(), 2);
    prompt.answer(Button::Yes);
    dialog.deleteSelected();
    EXPECT_EQ(prompt.texts(), QStringList(2, QStringLiteral("Delete Selected Template?")));
    EXPECT_EQ(templates.count(), 1);
    EXPECT_EQ(dialog.chosenName(), QStringLiteral("Gaul"));
    // A second template list reading the file from the settings folder sees one template, so the
    // deletion is saved without any OK.
    search::FilterTemplateList reread(filter);
    reread.loadList(settingsFolder.file(QString::fromLatin1(settings::kFilterTemplatesFile)));
    EXPECT_EQ(reread.count(), 1) << "the list file is written at once";
}

} // namespace
} // namespace numora::search
