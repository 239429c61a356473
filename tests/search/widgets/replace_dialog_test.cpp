// The Replace window offscreen over a real record table: its controls, how it fits itself
// to the field and the mode, when Replace can start, what it does with its controls and
// the cursor while a run runs, and a close during a run. What a run does to the records
// is the engine's test.

#include "search/widgets/replace_dialog.h"

#include "database/record_schema.h"
#include "editors/widgets/date_edit.h"
#include "platform/help_window.h"
#include "support/open_catalogue.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace numora::search {
namespace {

using database::record_column::fieldColumn;

// Field numbers, not combo indexes: chooseField turns each through fieldColumn and looks it up
// among the engine's choices, so the tests hold whatever order the choices come in.
constexpr int Descr = 1, Country = 2, Cost = 8, Custom2 = 20, Notes = 25; // Custom2 is a date
// The confirmation every run shows first; the tests compare whole prompt texts, so the \r
// separator belongs to the expected text.
const QString kWarning =
    "This function is very Dangerous!\rMake sure you selected the desired set of records using a "
    "Filter. Click on Help for more information. Are you sure you want to use Replace function?";

// Each test gets a fresh catalogue of three records that have a description but an empty Country,
// and a shown dialog over it. Runs change those stored records, and every message lands in
// catalogue.prompt.
class ReplaceDialogTest : public testing::Test {
protected:
    ReplaceDialogTest()
    {
        // The dialog works on the catalogue's own record table, change list, state, prompt and
        // log. Its field list is built from that table's fields.
        dialog = std::make_unique<TReplaceDlg>(
            search::ReplaceContext{catalogue.manager.recordTable(),
                                   catalogue.manager.changes(),
                                   catalogue.state,
                                   catalogue.prompt,
                                   catalogue.log,
                                   "Coins",
                                   {},
                                   {},
                                   {}},
            search::fieldChoices(catalogue.manager.recordTable().fields(), {}, false), guard);
        // Shown because most checks use isVisible, which stays false for every child of a hidden
        // window.
        dialog->show();
    }

    // findChild searches the whole tree, so controls inside the group boxes are found by object
    // name too. A miss is reported with the name.
    template <class Control>
    Control *control(const char *name) const
    {
        Control *found = dialog->findChild<Control *>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QPushButton *button(const char *name) const { return control<QPushButton>(name); }

    // The combo lists the engine's choices in their order (the controls test checks the counts
    // match), so a choice's position is its combo index.
    void chooseField(int field) const
    {
        const auto &choices = dialog->engine().choices();
        const auto entry = std::find_if(choices.begin(), choices.end(),
                                        [field](const search::FieldChoice &choice) {
                                            return choice.column == fieldColumn(field);
                                        });
        control<QComboBox>("ComboBox1")->setCurrentIndex(int(entry - choices.begin()));
    }

    // The index follows findChildren order, which the captions test pins down: in RadioGroup1, 0
    // is Entire Field, 1 Substring, 2 Auto-Increment, 3 Auto-Decrement.
    QRadioButton *item(const char *group, int index) const
    {
        return control<QGroupBox>(group)->findChildren<QRadioButton *>().at(index);
    }
    // click rather than setChecked, so the dialog's click handling runs and refits its controls.
    void chooseMode(int mode) const { item("RadioGroup1", mode)->click(); }

    // Runs `during` in the run's first turn of the window system.
    void replaceWith(const QString &value, const std::function<void()> &during) const
    {
        chooseField(Country);
        control<QLineEdit>("Edit2")->setText(value);
        // Second button of RadioGroup2, First Record, so the run covers all three records.
        item("RadioGroup2", 1)->click();
        // Queued before the click, because the click returns only when the run is over. A zero
        // timer fires at the first point the run lets events through.
        QTimer::singleShot(0, during);
        button("BitBtn1")->click();
    }

    QStringList countries() const { return catalogue.storedTexts(fieldColumn(Country)); }

    // Only descriptions are written, so every Country starts empty; the stop and close tests
    // expect three empty texts back.
    test::OpenCatalogue catalogue{{{{Descr, "a"}}, {{Descr, "b"}}, {{Descr, "c"}}}};
    mainwin::PassGuard guard;
    std::unique_ptr<TReplaceDlg> dialog;
};

// The checked marker lets one list comparison check the captions, their order and the default
// choice together.
QStringList captions(const QGroupBox *group)
{
    QStringList result;
    for (const QRadioButton *button : group->findChildren<QRadioButton *>())
        result << button->text() + (button->isChecked() ? " (checked)" : "");
    return result;
}

TEST_F(ReplaceDialogTest, ShowsItsControlsUnderTheirCaptionsAndHints)
{
    EXPECT_EQ(dialog->windowTitle(), "Replace");
    EXPECT_EQ(dialog->windowType(), Qt::Tool);
    EXPECT_FALSE(dialog->isModal());

    const auto *fields = control<QComboBox>("ComboBox1");
    EXPECT_EQ(fields->count(), int(dialog->engine().choices().size()));
    EXPECT_EQ(fields->currentIndex(), 0);
    EXPECT_EQ(fields->toolTip(), "Select Which Fields Should Be Replaced");
    EXPECT_EQ(control<QGroupBox>("RadioGroup1")->title(), "Replace Mode");
    EXPECT_EQ(captions(control<QGroupBox>("RadioGroup1")),
              QStringList({"Replace Entire Field Contents (checked)", "Replace Substring Only",
                           "Auto-Increment", "Auto-Decrement"}));
    EXPECT_EQ(control<QGroupBox>("RadioGroup2")->title(), "Start Replacing From");
    EXPECT_EQ(captions(control<QGroupBox>("RadioGroup2")),
              QStringList({"Current Record (checked)", "First Record"}));
    // Only visible labels are listed. The trailing empty text is the idle counter Label5.
    QStringList labels;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        if (label->isVisible())
            labels << label->text();
    EXPECT_EQ(labels,
              QStringList({"Field To Be Replaced:", "Replace With:", "Current Record:", ""}));
    EXPECT_EQ(control<QLabel>("Label5")->text(), "");

    const auto *date = control<editors::TDateEdit>("DateEdit1");
    // The mask shows an empty date: 2 + 1 + 2 + 1 + 4 = 10 characters, matching maxLength.
    EXPECT_EQ(date->text(), "__/__/____");
    EXPECT_EQ(date->maxLength(), 10);

    struct Button {
        const char *name;
        QString caption;
        QString hint;
        bool enabled;
    };
    // Replace starts disabled because Edit2 is still empty. Stop is disabled while no run is
    // going.
    const Button buttons[] = {
        {"BitBtn1", "&Replace", "Start Replacing", false},
        {"BitBtn2", "&Stop", "Stop Replacing", false},
        {"OKBtn", "&Close", "Close Search Window", true},
    };
    for (const Button &b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(button(b.name)->text(), b.caption);
        EXPECT_EQ(button(b.name)->toolTip(), b.hint);
        EXPECT_EQ(button(b.name)->isEnabled(), b.enabled);
    }
}

TEST_F(ReplaceDialogTest, FitsItselfToTheFieldAndTheMode)
{
    struct Case {
        const char *what;
        int field;
        int chosen;           // the mode clicked
        bool fieldChanged;    // after the mode was clicked
        int mode;             // the mode shown
        const char *editor;   // the one value editor shown, or none
        QString edit1Caption; // empty: Label2 and Edit1 hidden
    };
    // The last four cases show refused modes falling back to mode 0. For example, a memo (Notes)
    // with Auto-Increment (2) clicked shows Entire Field with only Memo1.
    const Case cases[] = {
        {"a piece of text", Descr, 1, false, 1, "Edit2", "Substring To Replace:"},
        {"numbers down into a number field", Cost, 3, false, 3, nullptr, "Start From:"},
        {"a memo", Notes, 0, false, 0, "Memo1", ""},
        {"numbers chosen for a memo", Notes, 2, false, 0, "Memo1", ""},
        {"a piece of a date chosen", Custom2, 1, false, 0, "DateEdit1", ""},
        {"a date field chosen under a piece of text", Custom2, 1, true, 0, "DateEdit1", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from Descr in mode 0, so the case before cannot leave a mode or editor
        // behind.
        chooseField(Descr);
        chooseMode(0);
        // The mode is clicked before the field, to check that a field change alone refits an
        // already chosen mode.
        if (c.fieldChanged) {
            chooseMode(c.chosen);
            chooseField(c.field);
        } else {
            chooseField(c.field);
            chooseMode(c.chosen);
        }
        EXPECT_TRUE(item("RadioGroup1", c.mode)->isChecked());
        for (const char *editor : {"Edit2", "Memo1", "DateEdit1"})
            EXPECT_EQ(control<QWidget>(editor)->isVisible(),
                      c.editor && QByteArray(editor) == c.editor)
                << editor;
        const auto *label2 = control<QLabel>("Label2");
        EXPECT_EQ(label2->isVisible(), !c.edit1Caption.isEmpty());
        EXPECT_EQ(label2->text(), c.edit1Caption);
        EXPECT_EQ(control<QLineEdit>("Edit1")->isVisible(), !c.edit1Caption.isEmpty());
    }
}

TEST_F(ReplaceDialogTest, ReplaceWaitsForAValueInTheShownEditor)
{
    struct Case {
        int field;
        int mode;
        const char *editor; // typed into
        const char *typed;
        bool enabled;
    };
    // A date needs all eight digits: "0506" leaves Replace disabled, "05062021" enables it.
    // Auto-Increment on Cost enables Replace even with Start From empty.
    const Case cases[] = {
        {Descr, 0, "Edit2", "", false},
        {Descr, 1, "Edit2", "x", true},
        {Notes, 0, "Memo1", "", false},
        {Notes, 0, "Memo1", "x", true},
        {Custom2, 0, "DateEdit1", "0506", false},
        {Custom2, 0, "DateEdit1", "05062021", true},
        {Cost, 2, "Edit1", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.editor << " '" << c.typed << "'");
        // All three editors are cleared, so text left over from an earlier case cannot keep
        // Replace enabled.
        control<QLineEdit>("Edit2")->clear();
        control<QPlainTextEdit>("Memo1")->clear();
        control<editors::TDateEdit>("DateEdit1")->setDate({});
        chooseField(c.field);
        chooseMode(c.mode);
        QWidget *editor = control<QWidget>(c.editor);
        QTest::keyClick(editor,
                        Qt::Key_Home); // the date edit's caret stays where the last date ended
        QTest::keyClicks(editor, c.typed);
        EXPECT_EQ(button("BitBtn1")->isEnabled(), c.enabled);
    }
}

TEST_F(ReplaceDialogTest, StartFromTakesDigitsOnly)
{
    auto *edit1 = control<QLineEdit>("Edit1");
    // Edit1 serves as "Substring To Replace" in mode 1 and "Start From" in modes 2 and 3. It is
    // filtered only in the number modes.
    chooseMode(1);
    QTest::keyClicks(edit1, "ab1");
    EXPECT_EQ(edit1->text(), "ab1") << "a substring is any text";
    chooseMode(2);
    // Switching to a number mode drops "ab1" whole, rather than keeping its digit.
    EXPECT_EQ(edit1->text(), "") << "no number to start from";
    // The non-digits are dropped one by one: "1a2-" leaves "12".
    QTest::keyClicks(edit1, "1a2-");
    EXPECT_EQ(edit1->text(), "12");
    chooseMode(3);
    EXPECT_EQ(edit1->text(), "12");
    chooseMode(1);
    QTest::keyClicks(edit1, "b");
    EXPECT_EQ(edit1->text(), "12b");
}

// Only Stop and the counter answer while the run runs, under the hourglass; afterwards
// every control is as it was.
TEST_F(ReplaceDialogTest, ARunHoldsTheControlsAndGivesThemBack)
{
    // Controls the run must disable and then enable again.
    const QStringList held = {"ComboBox1",   "RadioGroup1", "Edit2",
                              "RadioGroup2", "BitBtn1",     "OKBtn"};
    QStringList enabledDuringRun;
    QString counterDuringRun;
    Qt::CursorShape cursorDuringRun = Qt::ArrowCursor;
    replaceWith("Peru", [&] {
        // Only direct children that are visible and enabled are collected. The empty name is the
        // counter's unnamed caption label.
        for (const QWidget *widget : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (widget->isVisible() && widget->isEnabled())
                enabledDuringRun << widget->objectName();
        counterDuringRun = control<QLabel>("Label5")->text();
        if (const QCursor *cursor = QApplication::overrideCursor())
            cursorDuringRun = cursor->shape();
    });
    EXPECT_EQ(cursorDuringRun, Qt::WaitCursor);
    EXPECT_EQ(enabledDuringRun, QStringList({"", "Label5", "BitBtn2"}))
        << "the counter's caption, counter, Stop";
    // One record is counted by the time the run first lets events through.
    EXPECT_EQ(counterDuringRun, "1");
    EXPECT_EQ(countries(), QStringList({"Peru", "Peru", "Peru"}));
    EXPECT_EQ(catalogue.prompt.texts(),
              QStringList({kWarning, "3 records were Replaced.\r0 records failed the Replace."}));
    for (const QString &name : held)
        EXPECT_TRUE(control<QWidget>(name.toLatin1())->isEnabled()) << name.toStdString();
    EXPECT_FALSE(button("BitBtn2")->isEnabled());
    EXPECT_EQ(control<QLabel>("Label5")->text(), "");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Stop pressed at the run's first turn: no record was stored, yet the counter keeps its "1". No
// summary follows the warning.
TEST_F(ReplaceDialogTest, StopEndsTheRunAndLeavesItsCountStanding)
{
    replaceWith("Peru", [this] { button("BitBtn2")->click(); });
    EXPECT_EQ(countries(), QStringList({"", "", ""}));
    EXPECT_EQ(catalogue.prompt.texts(), QStringList{kWarning}) << "a stopped run says nothing";
    EXPECT_EQ(control<QLabel>("Label5")->text(), "1");
    EXPECT_FALSE(button("BitBtn2")->isEnabled());
    EXPECT_TRUE(button("BitBtn1")->isEnabled());
}

TEST_F(ReplaceDialogTest, ACloseDuringARunStopsItAndHidesTheWindowAfterIt)
{
    // Both ways a user closes a tool window: the close box, and Escape.
    const std::pair<const char *, std::function<void()>> closes[] = {
        {"the close box", [this] { dialog->close(); }},
        {"Escape", [this] { QTest::keyClick(dialog.get(), Qt::Key_Escape); }},
    };
    for (const auto &[how, close] : closes) {
        SCOPED_TRACE(how);
        // Shown again because the previous case ended with the window hidden.
        dialog->show();
        bool visibleAfterClose = false;
        replaceWith("Peru", [&] {
            close();
            visibleAfterClose = dialog->isVisible();
        });
        // The window is still visible inside the handler, so the close was deferred, not carried
        // out.
        EXPECT_TRUE(visibleAfterClose);
        EXPECT_EQ(countries(), QStringList({"", "", ""}));
        EXPECT_TRUE(dialog->isVisible()) << "the close waits until the run's handler has returned";
        // The deferred hide needs one more pass of the event loop.
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(button("BitBtn1")->isEnabled());
    }
}

// Settings of all three kinds are set, so reopening can show that the field, mode and start value
// all survived.
TEST_F(ReplaceDialogTest, ClosingOnlyHidesAndKeepsTheSettings)
{
    chooseField(Cost);
    chooseMode(2);
    QTest::keyClicks(control<QLineEdit>("Edit1"), "7");
    // OKBtn is the Close button; it hides the dialog without destroying it.
    button("OKBtn")->click();
    EXPECT_FALSE(dialog->isVisible());
    dialog->show();
    const int entry = control<QComboBox>("ComboBox1")->currentIndex();
    EXPECT_EQ(dialog->engine().choices().at(size_t(entry)).column, fieldColumn(Cost));
    EXPECT_TRUE(item("RadioGroup1", 2)->isChecked());
    EXPECT_EQ(control<QLineEdit>("Edit1")->text(), "7");
}

TEST_F(ReplaceDialogTest, HelpOpensTheReplacePage)
{
    // The Help button is found by its caption, not by an object name.
    QPushButton *help = nullptr;
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == "&Help")
            help = b;
    ASSERT_NE(help, nullptr);
    help->click();
    // The help window is looked up as a child of the dialog, and its page is identified by its
    // document title.
    auto *window = dialog->findChild<platform::HelpWindow *>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->findChild<QTextBrowser *>()->documentTitle(),
              "Replacing a field in many records");
}

} // namespace
} // namespace numora::search
