// What a printed report shows where, in both layouts, asked of the recording surface:
// fitting columns, memos and pictures across pages, totals, one-record mode, the empty
// table, title, date and page lines, grid and centimetres.

#include "report_fixture.h"

#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace numora;
using namespace numora::test;
using reports::ReportLayout;

namespace {

// Height of one printed line in inches, 10/60 ≈ 0.1667; the custom page heights, row spacing and
// title offset checks below are built from it, so it must match the line height the layout uses
// for a 10 point body.
constexpr double kLine = 10 / 60.0; // Arial 10
// All positions are in inches and compared within this margin; isHorizontal also uses it to decide
// whether a line's ends share a height.
constexpr double kTolerance = 1e-6;
// Tests that hold for both layouts loop over this array and name each pass with nameOf in
// SCOPED_TRACE, so a failure shows which layout broke.
const ReportLayout kLayouts[] = {ReportLayout::Columns, ReportLayout::Rows};

// Any value other than Rows reads as "columns", which is enough for the two layouts in kLayouts.
const char *nameOf(ReportLayout layout)
{
    return layout == ReportLayout::Rows ? "rows" : "columns";
}

// Records D1 ... Dn costing 1.00, 2.00, ...
QList<ReportRecord> numberedRecords(int count)
{
    QList<ReportRecord> records;
    // Numbering starts at 1, so the first record is D1; a count of zero or less gives an empty
    // list. Costs are plain integer text, and the tests expect them printed with two decimals.
    for (int i = 1; i <= count; ++i)
        records << ReportRecord{.description = QStringLiteral("D%1").arg(i),
                                .cost = QString::number(i)};
    return records;
}

// Builds a memo of `lines` words, w1 to wN, one per line with no trailing break. The first and
// last words mark where the memo starts and ends, and each word is a whole text run, so an exact
// match on "w1" never matches "w10".
QString memoOfLines(int lines)
{
    QStringList words;
    for (int i = 1; i <= lines; ++i)
        words << QStringLiteral("w%1").arg(i);
    return words.join(u'\n');
}

// The page (0-based) that shows `text`, -1 when none does.
int pageOf(const PrintedReport &printed, const QString &text)
{
    // Pages are scanned in order, so a text printed on several pages reports the first. contains()
    // on the page's QStringList matches whole runs, not substrings.
    for (int page = 0; page < printed.pageCount(); ++page) {
        if (printed.texts(page).contains(text))
            return page;
    }
    return -1;
}

// Only the y of both ends is compared, so a zero-length line also counts as horizontal.
bool isHorizontal(const print::LineItem &line)
{
    return std::abs(line.from.y() - line.to.y()) < kTolerance;
}

// Looks at page 0 only and starts from 0, so a page with no lines gives 0 rather than failing.
double rightmostLine(const PrintedReport &printed)
{
    double right = 0;
    for (const print::LineItem &line : printed.lines(0))
        right = std::max({right, line.from.x(), line.to.x()});
    return right;
}

// A non-fatal check: the test goes on after a failed print, and the report's error text is
// streamed into the failure message.
void expectCompleted(const PrintedReport &printed)
{
    EXPECT_EQ(printed.result.outcome, print::PrintOutcome::Completed)
        << printed.result.error.toStdString();
}

} // namespace

// Widths are in hundredths of an inch (the grid test puts a 150 entry's edges 1.5 inches apart).
// In the first case, Description and Cost take 6 of the 6.5 inches between margins 1 and 7.5, so
// Count is narrowed to the last 0.5 and Bought is dropped. In the second, 3 + 3.5 fills all 6.5,
// so Count narrows to nothing and vanishes too.
TEST(ReportColumns, KeepsTheColumnsThatFitAndNarrowsTheFirstThatDoesNot)
{
    struct Case {
        const char *name;
        QList<int> widths; // Description, Cost, Count, Bought
        QStringList shown;
        QStringList dropped;
    };
    const Case cases[] = {
        {"narrowed", {300, 300, 300, 100}, {"Description", "Cost"}, {"Bought"}},
        {"narrowed to nothing", {300, 350, 100, 100}, {"Description", "Cost"}, {"Count", "Bought"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReportFixture fixture;
        fixture.add({.description = "D1", .cost = "1", .count = "2", .bought = QDate(2020, 3, 4)});
        const int fields[] = {report_field::Description, report_field::Cost, report_field::Count,
                              report_field::Bought};
        for (int i = 0; i < 4; ++i)
            fixture.definition.addEntry(fields[i], c.widths[i]);

        const PrintedReport printed = fixture.print();
        expectCompleted(printed);
        const QStringList texts = printed.texts(0);
        for (const QString &heading : c.shown)
            EXPECT_TRUE(texts.contains(heading)) << heading.toStdString();
        for (const QString &heading : c.dropped)
            EXPECT_FALSE(texts.contains(heading)) << heading.toStdString();
        // Bought is dropped in both cases, so its formatted value must not appear either.
        EXPECT_FALSE(texts.contains("03/04/2020"));
        EXPECT_NEAR(rightmostLine(printed), 7.5, kTolerance); // the right margin of Letter
        EXPECT_EQ(fixture.definition.entryCount(), 4);        // the dialog's definition keeps them
    }
}

// Sixty memo lines take 60 × kLine = 10 inches, more than the 9-inch body, so the memo must run
// over onto a later page.
TEST(ReportLayouts, AMemoLongerThanThePageGoesOnInItsPlaceAlone)
{
    for (const ReportLayout layout : kLayouts) {
        SCOPED_TRACE(nameOf(layout));
        ReportFixture fixture;
        fixture.addAll({{.description = "D1", .cost = "1", .notes = memoOfLines(60)},
                        {.description = "D2", .cost = "2"}});
        fixture.definition.layout = layout;
        fixture.definition.addEntry(report_field::Description, 150);
        fixture.definition.addEntry(report_field::Notes, 200);
        fixture.definition.addEntry(report_field::Cost, 100);

        const PrintedReport printed = fixture.print();
        expectCompleted(printed);
        ASSERT_GE(printed.pageCount(), 2);
        EXPECT_EQ(pageOf(printed, "w1"), 0);
        // The record's description prints once, so the continuation shows only the rest of the
        // memo, not a repeat of the row.
        EXPECT_EQ(printed.allTexts().count("D1"), 1);
        // The memo goes on at the top of the next page's body, in the same place across.
        const int second = pageOf(printed, "w60");
        ASSERT_GT(second, 0);
        const print::TextRun first = printed.run(0, "w1");
        const std::vector<print::TextRun> runs = printed.runs(second);
        // The first run starting with a lowercase w is the continued memo; no heading, label, date
        // or page text starts that way.
        const auto continued =
            std::find_if(runs.begin(), runs.end(),
                         [](const print::TextRun &run) { return run.text.startsWith(u'w'); });
        ASSERT_NE(continued, runs.end());
        if (layout == ReportLayout::Rows) { // the label is not repeated
            EXPECT_EQ(continued, runs.begin());
        }
        EXPECT_NEAR(continued->baseline.x(), first.baseline.x(), kTolerance);
        // The next record follows on the page where the memo ends, not on a fresh page.
        EXPECT_EQ(pageOf(printed, "D2"), second);
    }
}

// The picture is 100 by 500, so in a 2-inch column it would stand 10 inches tall, above the 9-inch
// body; it has to move and be scaled down.
TEST(ReportLayouts, APictureThatDoesNotFitMovesToTheNextPageAndShrinksToFitIt)
{
    for (const ReportLayout layout : kLayouts) {
        SCOPED_TRACE(nameOf(layout));
        ReportFixture fixture;
        fixture.addAll(numberedRecords(5));
        // Taller than the printable height of 9 inches in either layout.
        fixture.add({.description = "D6", .picture = storedPicture(100, 500)});
        fixture.definition.layout = layout;
        fixture.definition.addEntry(report_field::Description, 150);
        fixture.definition.addEntry(report_field::Picture, 200);

        const PrintedReport printed = fixture.print();
        expectCompleted(printed);
        ASSERT_EQ(printed.pageCount(), 2);
        EXPECT_EQ(pageOf(printed, "D5"), 0);
        // A row moves whole; a record in rows leaves what it printed.
        EXPECT_EQ(pageOf(printed, "D6"), layout == ReportLayout::Rows ? 0 : 1);
        EXPECT_TRUE(printed.pictures(0).empty());
        ASSERT_EQ(printed.pictures(1).size(), 1u);
        const QRectF picture = printed.pictures(1).front();
        // The page's body ends at 10 inches (11-inch sheet, 1-inch bottom margin); one extra line
        // of slack is allowed below it.
        EXPECT_LE(picture.bottom(), 10 + kLine + kTolerance);
        // Shrinking keeps the stored 1:5 shape within 1e-3.
        EXPECT_NEAR(picture.height() / picture.width(), 5, 1e-3);
    }
}

// Description is text and Bought is a date, so no column can be summed and the totals line is left
// out.
TEST(ReportLayouts, TotalsNeedANumericEntry)
{
    for (const ReportLayout layout : kLayouts) {
        SCOPED_TRACE(nameOf(layout));
        ReportFixture fixture;
        fixture.addAll(numberedRecords(2));
        fixture.definition.layout = layout;
        fixture.definition.addEntry(report_field::Description, 150);
        fixture.definition.addEntry(report_field::Bought, 100);

        const PrintedReport printed = fixture.print();
        expectCompleted(printed);
        EXPECT_FALSE(printed.allTexts().contains("Totals:"));
    }
}

TEST(ReportRows, TheTotalsHeadingNeedsMoreThanFourLinesLeft)
{
    // The record takes two lines; the lines left after it decide.
    for (const int pageLines : {6, 7}) {
        SCOPED_TRACE(pageLines);
        ReportFixture fixture;
        fixture.add({.description = "D1", .cost = "1.25"});
        // The page height is 2 inches of margins plus (pageLines − 1) lines and a 0.01-inch slack.
        // With 6 the two-line record leaves 4 lines, not more than 4, so the heading is left out;
        // with 7 it leaves 5 and the heading prints.
        fixture.setCustomPage(8.5, 2 + (pageLines - 1) * kLine + 0.01);
        fixture.definition.layout = ReportLayout::Rows;
        fixture.definition.addEntry(report_field::Description, 150);
        fixture.definition.addEntry(report_field::Cost, 100);

        const PrintedReport printed = fixture.print();
        expectCompleted(printed);
        ASSERT_EQ(printed.pageCount(), 1);
        EXPECT_EQ(printed.texts(0).contains("Totals:"), pageLines - 2 > 4);
        // The sum prints in both cases, on the same single page; only the "Totals:" heading
        // depends on the room left.
        EXPECT_EQ(printed.texts(0).count("1.25"), 2); // the record's and the total
    }
}

TEST(ReportLayouts, OneRecordModePrintsTheRecordTheTableStandsOnWithoutTheHooks)
{
    for (const ReportLayout layout : kLayouts) {
        SCOPED_TRACE(nameOf(layout));
        ReportFixture fixture;
        fixture.addAll(numberedRecords(3));
        // first() then next() leaves the table's cursor on the second record, which one-record
        // mode must print.
        fixture.table().first();
        fixture.table().next();
        fixture.definition.layout = layout;
        fixture.definition.addEntry(report_field::Description, 150);
        fixture.definition.addEntry(report_field::Cost, 100);

        // True selects one-record mode, as the TotalsThatDoNotFit test's print(oneRecord) also
        // shows.
        const PrintedReport printed = fixture.print(true);
        expectCompleted(printed);
        const QStringList texts = printed.allTexts();
        EXPECT_TRUE(texts.contains("D2"));
        EXPECT_FALSE(texts.contains("D1"));
        EXPECT_FALSE(texts.contains("D3"));
        // Totals cover only the printed record, so they equal its own 2.00.
        EXPECT_EQ(texts.count("2.00"), 2); // the record's and the total
        // Neither print hook runs in one-record mode; the empty-table test shows each runs once on
        // a normal print.
        EXPECT_EQ(printed.printStarts, 0);
        EXPECT_EQ(printed.printEnds, 0);
    }
}

// Even with no records the report makes one page and runs each hook once.
TEST(ReportLayouts, AnEmptyTablePrintsOnePageWithItsFrameHeadingsAndZeroTotals)
{
    for (const ReportLayout layout : kLayouts) {
        SCOPED_TRACE(nameOf(layout));
        ReportFixture fixture;
        fixture.definition.layout = layout;
        fixture.definition.title = "Coins";
        fixture.definition.pageNumberOption = reports::PageNumberOption::Bottom;
        fixture.definition.addEntry(report_field::Description, 150);
        fixture.definition.addEntry(report_field::Cost, 100);

        const PrintedReport printed = fixture.print();
        expectCompleted(printed);
        ASSERT_EQ(printed.pageCount(), 1);
        const QStringList texts = printed.texts(0);
        EXPECT_TRUE(texts.contains("Coins"));
        EXPECT_TRUE(texts.contains("Page 1"));
        // Only Columns prints a heading row without records; in Rows the field names are labels
        // printed beside each record, so with no records there are none.
        EXPECT_EQ(texts.contains("Description"), layout == ReportLayout::Columns);
        // Totals still print and add up to zero.
        EXPECT_TRUE(texts.contains("0.00"));
        EXPECT_EQ(printed.printStarts, 1);
        EXPECT_EQ(printed.printEnds, 1);
    }
}

TEST(ReportPage, TheTitleIsOnTheFirstOrOnEveryPage)
{
    for (const auto option :
         {reports::TitleOption::FirstPageOnly, reports::TitleOption::AllPages}) {
        ReportFixture fixture;
        // 120 one-line records fill at least three pages, so "every page" is checked past the
        // second.
        fixture.addAll(numberedRecords(120));
        fixture.definition.title = "Coins of the Realm, 1700 to 1900 AD";
        fixture.definition.titleOption = option;
        fixture.definition.addEntry(report_field::Description, 150);

        const PrintedReport printed = fixture.print();
        expectCompleted(printed);
        ASSERT_GE(printed.pageCount(), 3);
        for (int page = 0; page < printed.pageCount(); ++page) {
            const bool shown = page == 0 || option == reports::TitleOption::AllPages;
            // The printed title run is the definition's title cut to its first 31 characters, so
            // the checks search for that text, not the full title.
            EXPECT_EQ(printed.texts(page).contains("Coins of the Realm, 1700 to 190"), shown)
                << page;
        }
        // Centred on the sheet, above the body.
        const print::TextRun title = printed.run(0, "Coins of the Realm, 1700 to 190");
        // A centred title starts right of the 1-inch left margin and left of the sheet's middle,
        // 8.5 / 2 = 4.25 inches.
        EXPECT_GT(title.baseline.x(), 1);
        EXPECT_LT(title.baseline.x(), 4.25);
        EXPECT_TRUE(title.font.underline);
        // The title baseline must lie more than two lines above the first record's, leaving room
        // between title and body.
        EXPECT_LT(title.baseline.y(), printed.run(0, "D1").baseline.y() - 2 * kLine);
    }
}

TEST(ReportPage, DateAndPageNumberStandAboveOrBelowTheBody)
{
    struct Case {
        reports::PageNumberOption option;
        bool shown;
        bool above;
    };
    const Case cases[] = {{reports::PageNumberOption::Top, true, true},
                          {reports::PageNumberOption::Bottom, true, false},
                          {reports::PageNumberOption::None, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.option));
        ReportFixture fixture;
        // Seventy records at 10 points fill exactly two pages, so page 2's line can be checked.
        fixture.addAll(numberedRecords(70));
        fixture.definition.pageNumberOption = c.option;
        fixture.definition.addEntry(report_field::Description, 150);

        const PrintedReport printed = fixture.print();
        expectCompleted(printed);
        ASSERT_EQ(printed.pageCount(), 2);
        EXPECT_EQ(printed.texts(1).contains("Page 2"), c.shown);
        if (!c.shown) {
            // With no page number, the date line is left out too.
            EXPECT_FALSE(printed.texts(0).contains("Date 12/13/2026"));
            continue;
        }
        const print::TextRun date = printed.run(1, "Date 12/13/2026");
        const print::TextRun page = printed.run(1, "Page 2");
        // The date starts at the 1-inch left margin and the page number sits near the right
        // margin, on the same baseline, both at 8 points.
        EXPECT_NEAR(date.baseline.x(), 1, kTolerance);
        EXPECT_GT(page.baseline.x(), 6.5);
        EXPECT_NEAR(date.baseline.y(), page.baseline.y(), kTolerance);
        EXPECT_EQ(date.font.pointSize, 8);
        // Above means inside the 1-inch top margin; below means under the body's 10-inch bottom
        // edge.
        if (c.above)
            EXPECT_LT(date.baseline.y(), 1);
        else
            EXPECT_GT(date.baseline.y(), 10);
    }
}

// On a page the body fills, the last row (and its rule, with the grid) ends clear of the
// date and page line below it, in either layout and at any body size.
TEST(ReportPage, TheLastRowOfAFullPageKeepsClearOfTheFooter)
{
    constexpr double kFooterAscent = 8 / 72.0; // Arial 8, at most its em
    constexpr double kClearance = 0.05;        // inches, about a millimetre and a quarter
    for (const ReportLayout layout : kLayouts)
        for (const int size : {8, 10, 14, 20}) {
            // Each body font size is tried, since larger fonts give taller rows and a later row
            // break.
            SCOPED_TRACE(std::string(nameOf(layout)) + " " + std::to_string(size));
            ReportFixture fixture;
            fixture.addAll(numberedRecords(200));
            fixture.definition.layout = layout;
            fixture.definition.fontSize = size;
            fixture.definition.pageNumberOption = reports::PageNumberOption::Bottom;
            fixture.definition.addEntry(report_field::Description, 150);
            fixture.definition.addEntry(report_field::Cost, 100);

            const PrintedReport printed = fixture.print();
            expectCompleted(printed);
            ASSERT_GT(printed.pageCount(), 1);
            double lowestBody = 0;
            // The lowest body text is its baseline plus a quarter of its point size as a descent
            // allowance; at 20 points that is 0.25 × 20 / 72 ≈ 0.069 inches.
            for (const print::TextRun &run : printed.runs(0))
                if (!run.text.startsWith("Date ") && !run.text.startsWith("Page "))
                    lowestBody = std::max(lowestBody, run.baseline.y() + 0.25 * run.font.pointSize / 72);
            // Grid rules count as body too, so the last rule must also clear the footer.
            for (const print::LineItem &line : printed.lines(0))
                lowestBody = std::max({lowestBody, line.from.y(), line.to.y()});
            // The footer's top is estimated from the page number baseline minus the full 8-point
            // em, about 0.111 inches.
            const double footerTop = printed.run(0, "Page 1").baseline.y() - kFooterAscent;
            EXPECT_GE(footerTop - lowestBody, kClearance) << lowestBody << " " << footerTop;
            // The footer must still fall on the 11-inch sheet, not past it.
            EXPECT_LT(printed.run(0, "Page 1").baseline.y(), 11) << "on the sheet";
        }
}

TEST(ReportColumns, TheGridBoxesTheHeadingsAndEveryRow)
{
    for (const bool grid : {true, false}) {
        SCOPED_TRACE(grid);
        ReportFixture fixture;
        fixture.addAll(numberedRecords(2));
        // gridOption is inverted against the loop flag: 0 turns the grid on, 1 turns it off.
        fixture.definition.gridOption = grid ? 0 : 1;
        fixture.definition.totalsOption = 1;
        fixture.definition.addEntry(report_field::Description, 150);
        fixture.definition.addEntry(report_field::Cost, 100);

        const PrintedReport printed = fixture.print();
        expectCompleted(printed);
        const std::vector<print::LineItem> lines = printed.lines(0);
        if (!grid) {
            // Without the grid, page 0 has no lines at all, not even the frame.
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // A rule under each row across both columns, and the column edges down each row.
        const double d1 = printed.run(0, "D1").baseline.y();
        const double d2 = printed.run(0, "D2").baseline.y();
        // A rule under a row spans both columns, from the 1-inch margin to 1 + 1.5 + 1.0 = 3.5
        // inches, and lies strictly between the two given heights.
        const auto ruleBetween = [&](double above, double below) {
            return std::any_of(lines.begin(), lines.end(), [&](const print::LineItem &line) {
                return isHorizontal(line) && line.from.y() > above && line.from.y() < below
                       && std::abs(line.from.x() - 1) < kTolerance
                       && std::abs(line.to.x() - 3.5) < kTolerance;
            });
        };
        EXPECT_TRUE(ruleBetween(d1, d2));
        // The rule under the last row lies within one line below D2's baseline.
        EXPECT_TRUE(ruleBetween(d2, d2 + kLine));
        // The column edges sit at the margin, after Description (1 + 1.5 = 2.5) and after Cost
        // (3.5); each must be a vertical line crossing D2's baseline.
        for (const double x : {1.0, 2.5, 3.5}) {
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const print::LineItem &line) {
                return !isHorizontal(line) && std::abs(line.from.x() - x) < kTolerance
                       && line.from.y() < d2 && line.to.y() > d2;
            })) << x;
        }
        EXPECT_NEAR(printed.run(0, "D1").baseline.x(), 1.04, kTolerance); // the cell's inner margin
    }
}

TEST(ReportPage, CentimetresAreConvertedToInches)
{
    ReportFixture fixture;
    fixture.addAll(numberedRecords(1));
    fixture.definition.unit = reports::MeasureUnit::Centimetres;
    // The comma is the decimal mark here; 2,54 cm gives margins of exactly 1 inch.
    fixture.definition.leftMargin = fixture.definition.topMargin = "2,54";
    // The grid is off, so headings start right at the margin, not at the 1.04-inch cell inset the
    // grid test checks.
    fixture.definition.gridOption = 1;
    fixture.definition.addEntry(report_field::Description, 508); // 2 inches
    // In centimetres, 254 units make an inch (508 is 2 inches), so this is 1 inch and Cost starts
    // at 1 + 2 = 3.
    fixture.definition.addEntry(report_field::Cost, 254);

    const PrintedReport printed = fixture.print();
    expectCompleted(printed);
    EXPECT_NEAR(printed.run(0, "Description").baseline.x(), 1, kTolerance);
    EXPECT_NEAR(printed.run(0, "Cost").baseline.x(), 3, kTolerance);
    // The heading row is the first body line, so its baseline lies within one line of the top
    // margin.
    EXPECT_LT(printed.run(0, "Description").baseline.y(), 1 + kLine);
}

// Each fault the text of the layouts has, mended.

TEST(ReportFaults, PicturesTallerThanAPageUnderATitleOnEveryPageEnd)
{
    struct Case {
        ReportLayout layout;
        reports::PaperChoice paper;
        print::Orientation orientation;
    };
    const Case cases[] = {
        {ReportLayout::Columns, reports::PaperChoice::Letter, print::Orientation::Portrait},
        {ReportLayout::Rows, reports::PaperChoice::Envelope10, print::Orientation::Landscape},
        {ReportLayout::Columns, reports::PaperChoice::Envelope10, print::Orientation::Landscape},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(nameOf(c.layout));
        ReportFixture fixture;
        // Each picture is 100 by 600, so at 2 inches wide it would be 12 inches tall, taller than
        // any of the paper and orientation choices tried.
        for (int i = 1; i <= 3; ++i)
            fixture.add(
                {.description = QStringLiteral("D%1").arg(i), .picture = storedPicture(100, 600)});
        fixture.definition.layout = c.layout;
        fixture.definition.paper = c.paper;
        fixture.definition.orientation = c.orientation;
        fixture.definition.title = "Coins";
        fixture.definition.titleOption = reports::TitleOption::AllPages;
        fixture.definition.addEntry(report_field::Description, 150);
        fixture.definition.addEntry(report_field::Picture, 200);

        // The second argument is passed along with one-record mode off; every record's picture
        // must still print.
        const PrintedReport printed = fixture.print(false, 20);
        expectCompleted(printed);
        int pictures = 0;
        for (int page = 0; page < printed.pageCount(); ++page)
            pictures += int(printed.pictures(page).size());
        // Each picture prints exactly once across all pages, none lost and none repeated.
        EXPECT_EQ(pictures, 3);
        // With the title on every page, its count must equal the page count.
        EXPECT_EQ(printed.allTexts().count("Coins"), printed.pageCount());
    }
}

TEST(ReportFaults, TotalsThatDoNotFitGetAPageOfTheirOwn)
{
    // A page of two lines holds the record (with headings, or in two lines) and nothing more.
    for (const ReportLayout layout : kLayouts) {
        for (const bool oneRecord : {true, false}) {
            SCOPED_TRACE(testing::Message() << nameOf(layout) << (oneRecord ? " one record" : ""));
            ReportFixture fixture;
            fixture.add({.description = "D1", .cost = "1.25"});
            // The cursor is set on the only record so one-record mode has a record to print.
            fixture.table().first();
            // The body holds one line plus 0.01 inch of slack, so the totals cannot share the
            // record's page.
            fixture.setCustomPage(8.5, 2 + kLine + 0.01);
            fixture.definition.layout = layout;
            fixture.definition.addEntry(report_field::Description, 150);
            fixture.definition.addEntry(report_field::Cost, 100);

            const PrintedReport printed = fixture.print(oneRecord);
            expectCompleted(printed);
            ASSERT_EQ(printed.pageCount(), 2);
            // The record's cost prints on page 0 and the total on page 1, once each, in every
            // layout and mode.
            EXPECT_EQ(printed.texts(0).count("1.25"), 1);
            EXPECT_EQ(printed.texts(1).count("1.25"), 1);
        }
    }
}

// numberedRecords leaves Notes empty, so each row has one line and consecutive baselines differ by
// exactly kLine.
TEST(ReportFaults, ARowWithEmptyMemosEndsALineBelowItsTop)
{
    ReportFixture fixture;
    fixture.addAll(numberedRecords(2));
    fixture.definition.addEntry(report_field::Description, 150);
    fixture.definition.addEntry(report_field::Notes, 200);

    const PrintedReport printed = fixture.print();
    expectCompleted(printed);
    EXPECT_NEAR(printed.run(0, "D2").baseline.y() - printed.run(0, "D1").baseline.y(), kLine,
                kTolerance);
}

TEST(ReportFaults, AColumnOfNoWidthPrintsNothingAndEnds)
{
    ReportFixture fixture;
    fixture.add(
        {.description = "D1", .cost = "1", .notes = "a memo", .picture = storedPicture(10, 10)});
    // Zero-width entries print no heading or value, and a 0.2-inch picture column draws no
    // picture, while Cost after them still prints.
    fixture.definition.addEntry(report_field::Description, 0);
    fixture.definition.addEntry(report_field::Notes, 0);
    fixture.definition.addEntry(report_field::Picture, 20); // room for no picture
    fixture.definition.addEntry(report_field::Cost, 100);

    // The second argument is passed as in the tall-picture test; the print must still complete.
    const PrintedReport printed = fixture.print(false, 5);
    expectCompleted(printed);
    const QStringList texts = printed.texts(0);
    EXPECT_TRUE(texts.contains("Cost"));
    EXPECT_FALSE(texts.contains("D1"));
    EXPECT_FALSE(texts.contains("a memo"));
    EXPECT_TRUE(printed.pictures(0).empty());
    EXPECT_TRUE(texts.contains("1.00"));
}

TEST(ReportFaults, EmptyAndUndecodablePicturesPrintAsEmptyValues)
{
    for (const ReportLayout layout : kLayouts) {
        SCOPED_TRACE(nameOf(layout));
        ReportFixture fixture;
        // D1 has no picture bytes and D2 has bytes that do not decode as an image; both still
        // print their descriptions, and only D3's picture is drawn.
        fixture.addAll({{.description = "D1"},
                        {.description = "D2", .picture = QByteArray("BM not a picture at all")},
                        {.description = "D3", .picture = storedPicture(20, 10)}});
        fixture.definition.layout = layout;
        fixture.definition.addEntry(report_field::Description, 150);
        fixture.definition.addEntry(report_field::Picture, 200);

        const PrintedReport printed = fixture.print();
        expectCompleted(printed);
        const QStringList texts = printed.allTexts();
        EXPECT_TRUE(texts.contains("D1") && texts.contains("D2") && texts.contains("D3"));
        ASSERT_EQ(printed.pictures(0).size(), 1u);
        // The drawn picture's width is 2.2 inches in Rows and 1.8 in Columns for the same 200
        // entry.
        EXPECT_NEAR(printed.pictures(0).front().width(), layout == ReportLayout::Rows ? 2.2 : 1.8,
                    kTolerance);
    }
}

TEST(ReportFaults, TabsAndLineBreaksInValuesPrintAsBlanks)
{
    for (const ReportLayout layout : kLayouts) {
        SCOPED_TRACE(nameOf(layout));
        ReportFixture fixture;
        // The tab and the line break each print as one blank, giving one run "A B C".
        fixture.add({.description = "A\tB\nC", .cost = "1"});
        fixture.definition.layout = layout;
        fixture.definition.addEntry(report_field::Description, 150);
        fixture.definition.addEntry(report_field::Cost, 100);

        const PrintedReport printed = fixture.print();
        expectCompleted(printed);
        EXPECT_TRUE(printed.texts(0).contains("A B C"));
    }
}

// A number cut to its column would read as another number ("1,234,5" for 1,234,567.00),
// in its cell and in the totals: it shows as marks instead; text is still cut.
TEST(ReportFaults, ANumberTooWideForItsColumnShowsMarksNotAnotherNumber)
{
    ReportFixture fixture;
    // Both columns are 0.6 inches wide, too narrow for either value.
    fixture.add({.description = "A very long description indeed", .cost = "1234567"});
    fixture.definition.addEntry(report_field::Description, 60);
    fixture.definition.addEntry(report_field::Cost, 60);

    const PrintedReport printed = fixture.print();
    expectCompleted(printed);
    const QStringList texts = printed.texts(0);
    const QString description = QStringLiteral("A very long description indeed");
    // The description shows as a proper prefix of itself longer than two characters, so text is
    // cut rather than replaced.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString &text) {
        return text.size() > 2 && text.size() < description.size() && description.startsWith(text);
    })) << texts.join(u'|').toStdString();
    QStringList numbers;
    // Runs holding a mark or the digit 1 are taken as the printed numbers; exactly two must be
    // found, and each must be marks only.
    for (const QString &text : texts) {
        if (text.contains(u'#') || text.contains(u'1'))
            numbers << text;
    }
    ASSERT_EQ(numbers.size(), 2) << texts.join(u'|').toStdString(); // the cell and the total
    for (const QString &number : numbers)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^#+$")).match(number).hasMatch())
            << number.toStdString();
}

// A weight or a metal content has four decimals: rounded to two, 0.9675 would print as
// 0.97, in the cells and in the totals, in either layout.
TEST(ReportFaults, EachNumberPrintsWithItsOwnColumnsDecimals)
{
    for (const ReportLayout layout : kLayouts) {
        SCOPED_TRACE(nameOf(layout));
        ReportFixture fixture;
        fixture.definition.layout = layout;
        // Cost keeps two decimals, Count none with thousands separators, Weight four. Totals:
        // 1234.5 + 0.07 = 1,234.57, 3 + 1200 = 1,203, 33.9305 + 0.9675 = 34.8980; the Blank record
        // adds nothing.
        fixture.addAll({{.description = "Krugerrand", .cost = "1234.5", .count = "3", .weight = "33.9305"},
                        {.description = "Vreneli", .cost = "0.07", .count = "1200", .weight = "0.9675"},
                        {.description = "Blank"}});
        for (const int field : {report_field::Description, report_field::Cost, report_field::Count,
                                report_field::Weight})
            fixture.definition.addEntry(field, 150);

        const PrintedReport printed = fixture.print();
        expectCompleted(printed);
        const QStringList texts = printed.allTexts();
        for (const char *shown : {"1,234.50", "3", "33.9305", "0.07", "1,200", "0.9675", // cells
                                  "1,234.57", "1,203", "34.8980"})                         // totals
            EXPECT_TRUE(texts.contains(QLatin1String(shown))) << shown << ": " << texts.join(u'|').toStdString();
        // The 0.9675 weight must never be rounded to two decimals anywhere.
        EXPECT_FALSE(texts.contains("0.97"));
    }
}

TEST(ReportFaults, NumbersJoinedToAnotherEntryAreAddedUpInTheRowsTotals)
{
    ReportFixture fixture;
    fixture.addAll({{.description = "D1", .count = "3"}, {.description = "D2", .count = "4"}});
    fixture.definition.layout = ReportLayout::Rows;
    fixture.definition.addEntry(report_field::Description, 150);
    // Count has no width of its own and is joined to the entry before it, so each value prints
    // after the description, separated by two spaces.
    fixture.definition.addEntry(report_field::Count, 0);
    fixture.definition.setJoined(1, true);

    const PrintedReport printed = fixture.print();
    expectCompleted(printed);
    const QStringList texts = printed.texts(0);
    EXPECT_TRUE(texts.contains("D1  3"));
    // The last "Count" label is the one in the totals, and the next run is the sum 3 + 4 = 7.
    const qsizetype label = texts.lastIndexOf("Count");
    ASSERT_GE(label, 0);
    EXPECT_EQ(texts.value(label + 1), "7");
}

TEST(ReportFaults, ADamagedDefinitionPrintsWhatItCan)
{
    for (const ReportLayout layout : kLayouts) {
        SCOPED_TRACE(nameOf(layout));
        ReportFixture fixture;
        fixture.addAll(numberedRecords(1));
        // An extra field name gives entry 6 a name but no table column, so its text must not
        // print.
        fixture.fieldNames << "Beyond the table";
        fixture.definition.layout = layout;
        // The first entry is marked joined although there is nothing before it to join to; it must
        // still print.
        fixture.definition.addEntry(report_field::Description, 150); // joined, but first
        fixture.definition.setJoined(0, true);
        fixture.definition.addEntry(40, 100); // past the field names
        fixture.definition.addEntry(6, 100);  // past the table's columns
        fixture.definition.addEntry(report_field::Cost, 100);
        // Font size 0, an unknown paper, orientation and page number option must fall back to 10
        // points, an 8.5 by 11 sheet, and the page number at the bottom.
        fixture.definition.fontSize = 0;
        fixture.definition.paper = reports::PaperChoice(99);
        fixture.definition.orientation = print::Orientation(5);
        fixture.definition.pageNumberOption = reports::PageNumberOption(9);

        const PrintedReport printed = fixture.print();
        expectCompleted(printed);
        ASSERT_EQ(printed.pageCount(), 1);
        EXPECT_EQ(printed.pages[0].sheet, QSizeF(8.5, 11));
        EXPECT_EQ(printed.run(0, "D1").font.pointSize, 10);
        EXPECT_TRUE(printed.texts(0).contains("1.00"));
        EXPECT_FALSE(printed.texts(0).contains("Beyond the table"));
        EXPECT_TRUE(printed.texts(0).contains("Page 1")); // at the bottom, the default
    }
}

TEST(ReportFaults, EachDateIsFormattedInItsOwnOrderLeavingTheProcessFormatAlone)
{
    using settings::DateFormat;
    // The process's short date format is saved to prove, after the loop, that per-report
    // formatting never changes it.
    const QString shortFormat = QLocale().dateFormat(QLocale::ShortFormat);
    const std::pair<DateFormat, const char *> cases[] = {{DateFormat::MonthDayYear, "03-04-2020"},
                                                         {DateFormat::DayMonthYear, "04-03-2020"},
                                                         {DateFormat::YearMonthDay, "2020-03-04"},
                                                         {DateFormat::Year, "2020"}};
    for (const auto &[format, shown] : cases) {
        ReportFixture fixture;
        fixture.add({.description = "D1", .bought = QDate(2020, 3, 4)});
        fixture.dateFormat = format;
        // Each date order is tried with a '-' separator, so the printed value shows both order and
        // separator.
        fixture.dateSeparator = u'-';
        fixture.definition.addEntry(report_field::Bought, 150);
        fixture.definition.pageNumberOption = reports::PageNumberOption::Top;

        const PrintedReport printed = fixture.print();
        expectCompleted(printed);
        EXPECT_TRUE(printed.texts(0).contains(shown)) << shown;
        // The date in the page line is unaffected by the report's date order and separator.
        EXPECT_TRUE(printed.texts(0).contains("Date 12/13/2026"));
    }
    EXPECT_EQ(QLocale().dateFormat(QLocale::ShortFormat), shortFormat);
}
