// hints.txt and the walk through its tips, over real files: how many tips a first line
// gives, which lines make a tip, and what the user sees when the file goes missing.

#include "mainwin/tip_browser.h"

#include "support/file_bytes.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace numora::mainwin {
namespace {

const QString kCannotOpen = QStringLiteral("Cannot open the Hints file.");

TEST(TipFileTest, TheFirstLineGivesTheNumberOfTips)
{
    struct Case {
        QStringList lines;
        int count;
    };
    const Case cases[] = {
        {{"3"}, 3},
        {{" 12 ", "[1]"}, 12},
        {{"0"}, 0},
        {{}, 0},
        {{""}, 0},
        {{"three"}, 0},
        {{"4 tips"}, 0},
        // Neither leaves a number from 1 to N to pick.
        {{"-5"}, 0},
        {{"99999999999999999999"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join('|').toStdString());
        EXPECT_EQ(tipCount(c.lines), c.count);
    }
}

TEST(TipFileTest, ATipRunsFromItsMarkerToTheNextLineThatBeginsWithABracket)
{
    const QStringList lines{"[2]", "intro", "[1]", "First line", "", "second paragraph",
                            "[2]", "Second tip", "[not a marker, but ends the tip]", "[3]", "Last",
                            "to the end"};
    struct Case {
        int count;
        int number;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {3, 1, "First line\n\nsecond paragraph"},
        {3, 2, "Second tip"}, // the first line is never a marker
        {3, 3, "Last\nto the end"},
        {3, 7, "Last\nto the end"}, // never beyond the last tip
        {2, 3, "Second tip"},
        {3, 0, std::nullopt},
        {0, 2, std::nullopt},
        {5, 4, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(tipText(lines, c.count, c.number), c.text);
    }
}

class TipBrowserTest : public ::testing::Test {
protected:
    void writeHints(const QByteArray &text) { test::writeFileBytes(folder.file("hints.txt"), text); }

    TipBrowser browser(int first)
    {
        return TipBrowser(folder.file("hints.txt"), prompt, [first](int) { return first; });
    }

    test::TempFolder folder;
    test::ScriptedPrompt prompt;
};

TEST_F(TipBrowserTest, WalksFromThePickedTipWithinTheFirstAndTheLast)
{
    writeHints("3\r\n[1]\r\nOne\r\n[2]\r\nTwo\r\n[3]\r\nThree\r\n");
    TipBrowser tips = browser(2);
    tips.open();
    EXPECT_EQ(tips.text(), "Two");
    EXPECT_TRUE(tips.hasPrevious());
    EXPECT_TRUE(tips.hasNext());
    tips.next();
    EXPECT_EQ(tips.text(), "Three");
    EXPECT_FALSE(tips.hasNext());
    tips.previous();
    tips.previous();
    EXPECT_EQ(tips.text(), "One");
    EXPECT_FALSE(tips.hasPrevious());
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(TipBrowserTest, NoTipsLeaveTheTextEmptyAndNowhereToGo)
{
    for (const QByteArray &hints : {QByteArray("0\n[0]\nnot shown\n"), QByteArray("-1\n[1]\nnot shown\n")}) {
        SCOPED_TRACE(hints.toStdString());
        writeHints(hints);
        TipBrowser tips = browser(1);
        tips.open();
        EXPECT_EQ(tips.number(), 0);
        EXPECT_EQ(tips.text(), "");
        EXPECT_FALSE(tips.hasPrevious());
        EXPECT_FALSE(tips.hasNext());
    }
}

TEST_F(TipBrowserTest, AMissingTipKeepsTheTextShown)
{
    writeHints("3\n[1]\nOne\n[3]\nThree\n");
    TipBrowser tips = browser(1);
    tips.open();
    tips.next();
    EXPECT_EQ(tips.number(), 2);
    EXPECT_EQ(tips.text(), "One");
    EXPECT_TRUE(tips.hasNext());
}

TEST_F(TipBrowserTest, AFileThatCannotBeOpenedIsReportedAtOpeningAndAtEveryChange)
{
    TipBrowser missing = browser(1);
    missing.open();
    ASSERT_EQ(prompt.texts(), QStringList{kCannotOpen});
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    EXPECT_FALSE(missing.hasNext());

    writeHints("2\n[1]\nOne\n[2]\nTwo\n");
    TipBrowser tips = browser(1);
    tips.open();
    ASSERT_TRUE(QFile::remove(folder.file("hints.txt")));
    tips.next();
    tips.previous();
    EXPECT_EQ(prompt.texts(), QStringList({kCannotOpen, kCannotOpen, kCannotOpen}));
    EXPECT_EQ(tips.text(), "One");
}

} // namespace
} // namespace numora::mainwin
