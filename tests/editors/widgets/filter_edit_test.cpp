// The filter edit: which typed keys, pasted texts and sets of characters reach its text.

#include "editors/widgets/filter_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace numora::editors {
namespace {

TEST(FilterEditTest, KeysOutsideTheSetNeverReachTheText)
{
    struct Case {
        const char *validChars;
        const char *typed;
        const char *text;
    };
    const Case cases[] = {
        {"[]", "aB3,]", "aB3,]"},             // the empty set takes everything
        {"['0'..'9']", "1a2-3", "123"},        // digits only
        {"['a','b',',']", "abc,d", "ab,"},     // a quoted comma is an entry
        {"[x..z,'.']", "wxyz.", "xyz."},       // a range of plain characters
    };
    for (const Case &c : cases) {
        TFilterEdit edit;
        edit.setValidChars(QString::fromLatin1(c.validChars));
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.text)) << c.validChars;
    }
}

TEST(FilterEditTest, BackspaceAndShortcutsStillWorkUnderALimitedSet)
{
    TFilterEdit edit;
    edit.setValidChars(QStringLiteral("['0'..'9']"));
    QTest::keyClicks(&edit, QStringLiteral("123"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("12")) << "Ctrl+A is no character to refuse";
}

TEST(FilterEditTest, EnterIsLeftToTheWindow)
{
    TFilterEdit edit;
    edit.setText(QStringLiteral("abc"));
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent enter(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&edit, &enter);
        EXPECT_FALSE(enter.isAccepted()) << "the default button must get Enter";
        EXPECT_EQ(edit.text(), QStringLiteral("abc"));
    }
}

TEST(FilterEditTest, PastedAndSetTextsKeepOnlyAllowedCharacters)
{
    TFilterEdit edit;
    edit.setValidChars(QStringLiteral("['0'..'9']"));
    QApplication::clipboard()->setText(QStringLiteral("a1b2c3"));
    edit.paste();
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
    edit.setText(QStringLiteral("x9y"));
    EXPECT_EQ(edit.text(), QStringLiteral("9"));
}

TEST(FilterEditTest, ANewSetCleansTheTextAndABadOneIsIgnored)
{
    TFilterEdit edit;
    edit.setText(QStringLiteral("ab12"));
    edit.setValidChars(QStringLiteral("['0'..'9']"));
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    edit.setValidChars(QStringLiteral("'a'..'z'")); // no brackets: the digits stay the set
    EXPECT_EQ(edit.validChars(), QStringLiteral("['0'..'9']"));
    QTest::keyClicks(&edit, QStringLiteral("a3"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
}

} // namespace
} // namespace numora::editors
