// The main window offers a command only where it can act, and every way to reach one
// agrees: the Move menu with the paging buttons and the record speed bar, the record form
// popup and the keys with the speed bar's buttons. Through the real window offscreen,
// as the user presses its keys and buttons.

#include "core/progress.h"
#include "mainwin/widgets/main_window.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/record_speed_bar.h"
#include "mainwin/widgets/speed_bar.h"
#include "support/catalogue_folders.h"
#include "support/scripted_prompt.h"
#include "support/started_window.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyCombination>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace numora::mainwin {
namespace {

constexpr int Description = 1;

QKeyCombination ctrl(Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); }
QKeyCombination alt(Qt::Key key) { return QKeyCombination(Qt::AltModifier, key); }

class CommandEnablingTest : public testing::Test {
protected:
    CommandEnablingTest()
    {
        QStringList coins;
        for (const char *prefix : {"Aureus", "Bracteate"})
            for (int i = 0; i < 30; ++i)
                coins << QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(i, 2, 10, QChar(u'0'));
        collection.writeDescriptions(coins);
        settings.folders = collection.folders();
    }

    void open(settings::LetterTabs letterTabs, int sortColumn)
    {
        window = test::startedWindow(settings, prompt, progress, letterTabs, sortColumn);
    }

    // The window sees every key before the focused control.
    void press(QKeyCombination key)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window->listPane();
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
        QApplication::processEvents();
    }

    QToolButton *speedButton(const QString &caption) const
    {
        for (const QList<QToolButton *> &page : window->speedBar()->buttons())
            for (QToolButton *button : page)
                if (button->text() == caption)
                    return button;
        return nullptr;
    }

    bool recordButton(RecordButton which) const { return window->recordSpeedBar()->button(which)->isEnabled(); }

    // The record form popup's item, as it opens now.
    bool formMenuItem(const QString &caption) const
    {
        const std::unique_ptr<QMenu> menu = window->createRecordFormMenu();
        for (const QAction *item : menu->actions())
            if (item->text() == caption)
                return item->isEnabled();
        ADD_FAILURE() << "no item " << caption.toStdString();
        return false;
    }

    QWidget *descriptionBox() const
    {
        QWidget *control = window->findChild<RecordFormPages *>()->fieldControl(Description - 1);
        if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
            return combo->lineEdit();
        return control;
    }

    QStringList stored() const { return test::storedFields(collection.databaseFolder(), {Description}); }

    test::CatalogueFolders collection;
    settings::RunSettings settings;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    std::unique_ptr<TForm3> window;
};

// New shows a blank record: nothing to delete, undo, print or synchronize, by button,
// popup or key, until the user types something; Undo then blanks it again.
TEST_F(CommandEnablingTest, ABlankNewRecordOffersOnlyWhatCanAct)
{
    open(settings::LetterTabs::DontUse, 0);
    const QStringList before = stored();
    QTest::mouseClick(speedButton("New"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(window->session().isNewRecord());

    struct Command {
        RecordButton button;
        QString formMenuItem; // empty: the popup has no such item
    };
    const Command acting[] = {
        {RecordButton::Delete, "&Delete Record"},
        {RecordButton::Undo, "&Undo Changes"},
        {RecordButton::Print, "P&rint Record"},
    };
    const auto expectOffered = [&](bool offered) {
        for (const Command &command : acting) {
            SCOPED_TRACE(command.formMenuItem.toStdString());
            EXPECT_EQ(recordButton(command.button), offered);
            EXPECT_EQ(formMenuItem(command.formMenuItem), offered);
        }
        EXPECT_FALSE(recordButton(RecordButton::Synchronize)) << "a new record has no place in the list yet";
        EXPECT_FALSE(formMenuItem("S&ynchronize"));
    };
    {
        SCOPED_TRACE("blank");
        expectOffered(false);
        press(alt(Qt::Key_Delete));
        press(alt(Qt::Key_U));
        EXPECT_TRUE(window->session().isNewRecord());
        EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
    }
    {
        SCOPED_TRACE("typed into");
        QTest::keyClicks(descriptionBox(), "Quinarius");
        expectOffered(true);
    }
    {
        SCOPED_TRACE("undone");
        QTest::mouseClick(window->recordSpeedBar()->button(RecordButton::Undo), Qt::LeftButton);
        QApplication::processEvents();
        expectOffered(false);
    }
    press(alt(Qt::Key_PageUp));
    EXPECT_EQ(stored(), before) << "the blank record left nothing behind";
}

// The Move menu's items, and so their keys, follow the paging buttons and the record
// speed bar's Previous and Next on every page, with and without letter tabs.
TEST_F(CommandEnablingTest, TheMoveMenuAndTheButtonsAgreeOnEveryPage)
{
    struct Paging {
        bool first, pageUp, pageDown, last;
    };
    struct Step {
        const char *where;
        QKeyCombination key;
        Paging expected;
    };
    struct Case {
        const char *order;
        settings::LetterTabs letterTabs;
        int sortColumn;
        QList<Step> steps;
    };
    const Case cases[] = {
        {"entry order", settings::LetterTabs::DontUse, 0,
         {{"first page", ctrl(Qt::Key_Home), {false, false, true, true}},
          {"second page", ctrl(Qt::Key_PageDown), {true, true, true, true}},
          {"last page", ctrl(Qt::Key_End), {true, true, false, false}},
          {"last page, Page Down refused", ctrl(Qt::Key_PageDown), {true, true, false, false}}}},
        {"under letter tabs", settings::LetterTabs::Use, 2,
         {{"first page of A", ctrl(Qt::Key_Home), {false, false, true, true}},
          {"first page of A, Page Up refused", ctrl(Qt::Key_PageUp), {false, false, true, true}},
          {"last page of A", ctrl(Qt::Key_End), {true, true, true, false}}}},
    };
    const std::pair<Command, QPushButton *(RecordListPane::*)() const> paging[] = {
        {Command::First, &RecordListPane::firstButton},
        {Command::PageUp, &RecordListPane::pageUpButton},
        {Command::PageDown, &RecordListPane::pageDownButton},
        {Command::Last, &RecordListPane::lastButton},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        open(c.letterTabs, c.sortColumn);
        RecordListPane &list = *window->recordList();
        ASSERT_LT(list.rowsPerPage(), 30) << "the letter A fills more than a page";
        for (const Step &step : c.steps) {
            SCOPED_TRACE(step.where);
            const int offset = list.pageOffset();
            press(step.key);
            if (QString(step.where).endsWith("refused")) {
                EXPECT_EQ(list.pageOffset(), offset);
            }
            const bool expected[] = {step.expected.first, step.expected.pageUp, step.expected.pageDown,
                                     step.expected.last};
            for (size_t i = 0; i < std::size(paging); ++i) {
                const auto &[command, button] = paging[i];
                EXPECT_EQ(window->action(command)->isEnabled(), expected[i]) << "Move menu item " << i;
                EXPECT_EQ((list.*button)()->isEnabled(), expected[i]) << "paging button " << i;
            }
        }
        // The first record is shown: nothing before it, something after it.
        EXPECT_EQ(window->session().position(), 1);
        EXPECT_FALSE(window->action(Command::Previous)->isEnabled());
        EXPECT_FALSE(recordButton(RecordButton::Previous));
        press(alt(Qt::Key_PageUp));
        EXPECT_EQ(window->session().position(), 1) << "the key of a disabled item does nothing";
        EXPECT_TRUE(window->action(Command::Next)->isEnabled());
        EXPECT_TRUE(recordButton(RecordButton::Next));
        press(alt(Qt::Key_PageDown));
        EXPECT_EQ(window->session().position(), 2);
        EXPECT_TRUE(window->action(Command::Previous)->isEnabled());
        EXPECT_TRUE(recordButton(RecordButton::Previous));
        window.reset();
    }
}

} // namespace
} // namespace numora::mainwin
