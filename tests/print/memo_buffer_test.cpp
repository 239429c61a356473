/*
 * Checks MemoBuffer, the word wrapper a PageWriter hands out through memo(), by printing generated
 * notes into a two-inch column on RecordingSurface pages. printOverPages imitates a multi-page
 * layout: on each page the memo is reloaded with the whole text, moved to the position the
 * previous page returned, and printed into the lines left, and a returned position of 0 ends the
 * run. The tests then rejoin the recorded lines and compare their words with the source, and also
 * check page counts, the breaking of over-long words, line-break handling and that linesNeeded
 * agrees with what print prints.
 */
#include "print/page_writer.h"
#include "print/recording_surface.h"
#include "support/qt_printers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace numora::print;

namespace {

const QRegularExpression kSpaces(QStringLiteral("\\s+"));

// Word i is vocabulary[(i × 7 + i / 5) % 12]: word 0 is "obverse", word 1 is "head", word 2 is
// "reverse", giving a repeatable mix of long and short words with punctuation and quotes.
QString notes(int words)
{
    // Words of varied lengths, as collectors write them.
    const QStringList vocabulary{
        QStringLiteral("obverse"),      QStringLiteral("a"),          QStringLiteral("reverse"),
        QStringLiteral("uncirculated"), QStringLiteral("of"),         QStringLiteral("1883"),
        QStringLiteral("Liberty"),      QStringLiteral("head"),       QStringLiteral("nickel,"),
        QStringLiteral("without"),      QStringLiteral("\"CENTS\";"), QStringLiteral("toned")};
    QStringList text;
    for (int i = 0; i < words; ++i)
        text << vocabulary[(i * 7 + i / 5) % vocabulary.size()];
    return text.join(u' ');
}

// A column two inches wide on pages whose section is `lines` lines high.
class MemoTest : public testing::Test {
protected:
    // The column runs from 3 to 5 inches, so every printed line must fit in two inches.
    static constexpr double kLeft = 3;
    static constexpr double kRight = 5;

    PageSetup pageOfLines(int lines)
    {
        // 12 points: 0.2 inch a line; the section holds trunc(height / 0.2) + 1 lines.
        const double height = 1 + (lines - 1) * 0.2 + 1 + 0.05;
        return PageSetup{PaperCode::Custom, QSizeF(8.5, height), Orientation::Portrait, Margins{}};
    }

    // Prints the memo the way a layout does across pages: reloaded on each page and
    // resumed at the position the previous page returned.
    std::vector<QStringList> printOverPages(const QString &text, int linesPerPage)
    {
        PageWriter writer(surface, pageOfLines(linesPerPage));
        qsizetype resume = 0;
        const PrintResult result =
            writer.run(PageEvents{[&] {
                                      FontSpec font;
                                      font.pointSize = 12;
                                      writer.setFont(font);
                                  },
                                  {},
                                  {},
                                  [&] {
                                      // Confirms that pageOfLines gave each page exactly the
                                      // requested number of lines.
                                      EXPECT_EQ(writer.linesLeft(), linesPerPage);
                                      MemoBuffer &memo = writer.memo();
                                      // Reloading the whole text on every page means the memo must
                                      // resume correctly from a position alone, with no state kept
                                      // from the page before.
                                      memo.load(text);
                                      memo.setPosition(resume);
                                      memo.setBounds(kLeft, kRight);
                                      resume = memo.print(writer.linesLeft());
                                      // A returned position of 0 and finished() must always agree.
                                      EXPECT_EQ(resume == 0, memo.finished());
                                      // Returning true asks the writer for another page.
                                      return resume != 0;
                                  },
                                  {}});
        EXPECT_EQ(result.outcome, PrintOutcome::Completed);
        std::vector<QStringList> pages;
        for (int page = 0; page < surface.pageCount(); ++page) {
            pages.push_back(surface.texts(page));
            for (const TextRun &run : surface.textRuns(page)) {
                // Every run must start at the left bound, and its measured width must fit between
                // the bounds.
                EXPECT_DOUBLE_EQ(run.baseline.x(), kLeft);
                EXPECT_LE(writer.measure().textWidth(run.font, run.text), kRight - kLeft)
                    << run.text.toStdString();
            }
        }
        return pages;
    }

    RecordingSurface surface;
};

TEST_F(MemoTest, WrappedTextResumedOnEachPageKeepsEveryWordInOrder)
{
    // One-line pages force a resume after every line, while 30-line pages put many lines on each
    // page.
    for (int linesPerPage : {1, 2, 7, 30}) {
        SCOPED_TRACE(linesPerPage);
        const QString text = notes(400);
        const std::vector<QStringList> pages = printOverPages(text, linesPerPage);
        QStringList lines;
        for (const QStringList &page : pages) {
            EXPECT_LE(page.size(), linesPerPage);
            lines += page;
        }
        // The page count must be the line count divided by the lines per page, rounded up, so only
        // the last page can be short; for example, 45 lines at 7 a page gives 7 pages.
        EXPECT_EQ(int(pages.size()), (int(lines.size()) + linesPerPage - 1) / linesPerPage);
        // Splitting both sides on whitespace checks that every word survives in order, wherever
        // the breaks fell.
        EXPECT_EQ(lines.join(u' ').split(kSpaces), text.split(kSpaces));
        for (const QString &line : lines)
            EXPECT_FALSE(line.startsWith(u' ') || line.endsWith(u' ')) << line.toStdString();
    }
}

// One paragraph of about 300,000 characters: each line must cost about the line, or the
// printout would take minutes.
TEST_F(MemoTest, AVeryLongParagraphPrintsWhole)
{
    // 40,000 words make about 300,000 characters in one paragraph, since the generated notes
    // contain no line breaks.
    const QString text = notes(40000);
    QStringList lines;
    for (const QStringList &page : printOverPages(text, 200))
        lines += page;
    EXPECT_EQ(lines.join(u' ').split(kSpaces), text.split(kSpaces));
}

TEST_F(MemoTest, AWordLongerThanTheBoundsIsBroken)
{
    // "Numismatic", sixty x's, an e with a combining accent and two é form a word far wider than
    // two inches.
    const QString word =
        QStringLiteral("Numismatic") + QString(60, u'x') + QStringLiteral("e\u0301\u00e9\u00e9");
    const std::vector<QStringList> pages =
        printOverPages(QStringLiteral("a ") + word + QStringLiteral(" b"), 3);
    QStringList lines;
    for (const QStringList &page : pages)
        lines += page;
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("a"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Numismatic")))
        << "the long word starts a line of its own";
    // Joining the lines with nothing between them must give back the word exactly, so the broken
    // pieces neither lose nor add a character. Only the space after "a", which ended a line,
    // disappears.
    EXPECT_EQ(lines.join(QString()), QStringLiteral("a") + word + QStringLiteral(" b"));
}

TEST_F(MemoTest, LineBreaksEndLinesAndEmptyTextPrintsNothing)
{
    struct Case {
        QString text;
        int lines;
        QStringList printed;
    };
    // In the second case the blank line takes a line of height but records no text, a trailing
    // line feed adds no line, and "\r\n" counts as one break. In the third case a tab becomes a
    // space and a lone "\r" breaks the line.
    const Case cases[] = {
        {QString(), 0, {}},
        {QStringLiteral("one\n\ntwo\r\nthree\n"),
         4,
         {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}},
        {QStringLiteral("tab\tin\rnotes"), 2, {QStringLiteral("tab in"), QStringLiteral("notes")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        RecordingSurface page;
        PageWriter writer(page, pageOfLines(40));
        // The page is begun by hand, without run, so the memo prints straight onto one page.
        page.beginPage();
        MemoBuffer &memo = writer.memo();
        memo.load(c.text);
        memo.setBounds(kLeft, kRight);
        EXPECT_EQ(memo.linesNeeded(), c.lines);
        const double top = writer.linePosition();
        // A line limit of 0 prints all that remains and returns 0. The line position must advance
        // by one line height for each counted line, blank ones included.
        EXPECT_EQ(memo.print(0), 0);
        EXPECT_TRUE(memo.finished());
        EXPECT_EQ(memo.linesNeeded(), 0);
        EXPECT_DOUBLE_EQ(writer.linePosition(), top + c.lines * writer.lineHeight());
        ASSERT_TRUE(page.endPage());
        EXPECT_EQ(page.texts(0), c.printed);
    }
}

TEST_F(MemoTest, LinesNeededCountsWhatPrintPrintsFromAnyPosition)
{
    RecordingSurface page;
    PageWriter writer(page, pageOfLines(200));
    page.beginPage();
    MemoBuffer &memo = writer.memo();
    memo.load(notes(150));
    memo.setBounds(kLeft, kRight);
    const int all = memo.linesNeeded();
    ASSERT_GT(all, 10);
    // Printing three lines returns the position after them, and linesNeeded must then count
    // exactly the lines still to print.
    const qsizetype afterThree = memo.print(3);
    EXPECT_GT(afterThree, 0);
    EXPECT_EQ(memo.position(), afterThree);
    EXPECT_EQ(memo.linesNeeded(), all - 3);
    memo.setPosition(afterThree);
    EXPECT_EQ(memo.print(0), 0);
    ASSERT_TRUE(page.endPage());
    // Three lines and then the rest must add up to the line count that linesNeeded gave at the
    // start.
    EXPECT_EQ(page.texts(0).size(), all);
}

} // namespace
