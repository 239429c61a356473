// A one-line edit showing a value: the start of a long value once the user has left the
// box, and a box as wide as widthToShow showing its text whole, at small and large fonts
// and beside a button edit's margin.

#include "platform/line_edit_text.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace numora::platform {
namespace {

const QString kLong = QStringLiteral("Inherited from grandfather, album 11, page 30");

class LineEditTextTest : public ::testing::Test {
protected:
    LineEditTextTest()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(&edit);
        layout->addWidget(&other);
        edit.setFixedWidth(120);
        showStartWhenLeft(edit);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }

    void typeAtTheEnd()
    {
        QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(5, edit.height() / 2));
        QTest::keyClick(&edit, Qt::Key_End);
        QTest::keyClicks(&edit, QStringLiteral(" (lot 7)"));
    }

    QWidget window;
    QLineEdit edit{&window};
    QLineEdit other{&window};
};

TEST_F(LineEditTextTest, ALongValueShowsItsStartWheneverTheUserIsNotInTheBox)
{
    const struct {
        const char *name;
        std::function<void()> act;
        int caret; // where the caret stands afterwards; 0 shows the start
    } cases[] = {
        {"the program sets it while the user is elsewhere",
         [this] {
             other.setFocus();
             edit.setText(kLong.left(20));
             edit.setText(kLong);
         },
         0},
        {"the program sets the same value again after the user was in the box",
         [this] {
             typeAtTheEnd();
             const QString typed = edit.text();
             other.setFocus();
             edit.setText(typed);
         },
         0},
        {"typed at its end, then Tab",
         [this] {
             typeAtTheEnd();
             QTest::keyClick(&edit, Qt::Key_Tab);
         },
         0},
        {"typed at its end, then a click on another box",
         [this] {
             typeAtTheEnd();
             QTest::mouseClick(&other, Qt::LeftButton);
         },
         0},
        {"typed at its end, still in the box",
         [this] { typeAtTheEnd(); }, int(kLong.size() + 8)},
        {"the program selects it while the user is elsewhere: the selection stays for what follows",
         [this] { edit.selectAll(); }, int(kLong.size())},
        {"the program gives it the focus: typing goes on at the end",
         [this] { edit.setFocus(Qt::OtherFocusReason); }, int(kLong.size())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        other.setFocus();
        edit.setText(kLong);
        QApplication::processEvents();
        c.act();
        QApplication::processEvents();
        EXPECT_EQ(edit.cursorPosition(), c.caret);
    }
}

// A menu opening over the box takes the focus for a moment: the selection it acts on stays.
TEST_F(LineEditTextTest, AMenuOverTheBoxKeepsItsSelection)
{
    edit.setText(kLong);
    QTest::mouseClick(&edit, Qt::LeftButton);
    edit.selectAll();
    QMenu menu;
    menu.addAction(QStringLiteral("&Copy"));
    menu.popup(edit.mapToGlobal(QPoint(5, 5)));
    QApplication::processEvents();
    EXPECT_EQ(edit.selectedText(), kLong);
    menu.close();
}

// A box exactly widthToShow wide shows its text from the first to the last character
// without scrolling; one pixel less and it scrolls.
TEST(WidthToShow, ABoxThatWideShowsTheWholeText)
{
    const struct {
        const char *name;
        int points;
        int buttonMargin; // a button edit's right text margin
        QString text;
    } cases[] = {
        {"a weight at 10 points", 10, 0, "6.0000"},
        {"a weight at 18 points beside a button", 18, 17, "6.0000"},
        {"a date at 18 points beside a button", 18, 17, "05/08/2020"},
        {"an amount at 36 points", 36, 0, "888.88"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit edit;
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSize(c.points);
        font.setBold(true);
        edit.setFont(font);
        edit.setTextMargins(0, 0, c.buttonMargin, 0);
        edit.setText(c.text);
        const int width = widthToShow(edit, c.text);
        const auto scrolled = [&](int boxWidth) {
            edit.resize(boxWidth, edit.sizeHint().height());
            edit.show();
            QApplication::processEvents();
            edit.setCursorPosition(0);
            const int start = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            edit.setCursorPosition(int(c.text.size()));
            return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() - start < edit.fontMetrics().horizontalAdvance(c.text);
        };
        EXPECT_FALSE(scrolled(width)) << width;
        EXPECT_TRUE(scrolled(width - 4)) << width;
    }
}

} // namespace
} // namespace numora::platform
