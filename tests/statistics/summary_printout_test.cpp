#include "print/missing_glyphs.h"
#include "print/pdf_surface.h"
#include "print/recording_surface.h"
#include "statistics/summary_printout.h"
#include "support/pdf_reading.h"
#include "support/temp_folder.h"
#include "support/writing_scripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace numora::statistics {
namespace {

using print::TextRun;
using store::Decimal;

constexpr double kMargin = 0.07; // the cells' inner margin, 5 points
constexpr double kTolerance = 1e-6;

SummaryTable tableOf(int groups, qint64 firstCount = 3)
{
    std::vector<SummaryGroup> rows;
    for (int n = 0; n < groups; ++n)
        rows.push_back({QStringLiteral("Group %1").arg(n, 3, 10, QChar(u'0')), n == 0 ? firstCount : 1,
                        Decimal::fromInteger(n + 1)});
    return summaryTable(rows, QStringLiteral("Country"), QStringLiteral("Market Value"));
}

class SummaryPrintoutTest : public ::testing::Test {
protected:
    void print(const SummaryTable &table)
    {
        print::PageWriter writer(surface, summaryPageSetup());
        SummaryPrintout printout(writer, table);
        result = writer.run(printout.events());
        widths = printout.columnWidths();
        // Each text's printed width, measured by the writer in the run's own font.
        for (int page = 0; page < surface.pageCount(); ++page)
            for (const TextRun &run : surface.textRuns(page)) {
                writer.setFont(run.font);
                runWidth[run.text] = writer.textWidth(run.text);
            }
    }

    std::optional<TextRun> find(int page, const QString &text) const
    {
        for (const TextRun &run : surface.textRuns(page))
            if (run.text == text)
                return run;
        return std::nullopt;
    }

    double columnLeft(int column) const
    {
        double left = 1.0;
        for (int n = 0; n < column; ++n)
            left += widths[size_t(n)];
        return left;
    }

    print::RecordingSurface surface;
    print::PrintResult result;
    SummaryColumnWidths widths{};
    std::map<QString, double> runWidth;
};

TEST_F(SummaryPrintoutTest, TitleHeaderRowsAndTotalsStandInTheirColumns)
{
    print(tableOf(2, 10000));
    ASSERT_EQ(result.outcome, print::PrintOutcome::Completed);
    ASSERT_EQ(surface.pageCount(), 1);

    const std::optional<TextRun> title = find(0, QStringLiteral("Summary By Country"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font.pointSize, 14);
    EXPECT_TRUE(title->font.bold && title->font.underline);
    EXPECT_NEAR(title->baseline.x() + runWidth[title->text] / 2, 8.5 / 2, kTolerance);

    // The count column gave way to "10000" and the bold italic "Count": nothing is cut,
    // and the table keeps its width.
    EXPECT_GT(widths[1], 0.5);
    EXPECT_NEAR(widths[0] + widths[1] + widths[2] + widths[3], 6.5, kTolerance);
    for (const TextRun &run : surface.textRuns(0))
        EXPECT_FALSE(run.clip.isValid()) << run.text.toStdString();

    const std::optional<TextRun> header = find(0, QStringLiteral("Count"));
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->font.bold && header->font.italic);
    EXPECT_NEAR(header->baseline.x() + runWidth[header->text] / 2, columnLeft(1) + widths[1] / 2, kTolerance);

    const std::optional<TextRun> name = find(0, QStringLiteral("Group 000"));
    const std::optional<TextRun> count = find(0, QStringLiteral("10000"));
    const std::optional<TextRun> share = find(0, QStringLiteral("33.3"));
    ASSERT_TRUE(name && count && share);
    EXPECT_FALSE(name->font.bold || name->font.italic);
    EXPECT_EQ(name->font.pointSize, 10);
    EXPECT_NEAR(name->baseline.x(), columnLeft(0) + kMargin, kTolerance);
    EXPECT_NEAR(count->baseline.x() + runWidth[count->text], columnLeft(2) - kMargin, kTolerance);
    EXPECT_NEAR(share->baseline.x() + runWidth[share->text], columnLeft(4) - kMargin, kTolerance);

    const std::optional<TextRun> total = find(0, QStringLiteral("Total :"));
    const std::optional<TextRun> totalCount = find(0, QStringLiteral("10001"));
    const std::optional<TextRun> grandTotal = find(0, QStringLiteral("3.00"));
    ASSERT_TRUE(total && totalCount && grandTotal);
    EXPECT_TRUE(total->font.bold && totalCount->font.bold && grandTotal->font.bold);
    EXPECT_NEAR(total->baseline.x() + runWidth[total->text], columnLeft(1) - kMargin, kTolerance);
    EXPECT_GT(total->baseline.y(), name->baseline.y());

    // Every cell is boxed: the table's left and right edges run from the header down.
    const auto lines = surface.lines(0);
    const auto vertical = [&](double x) {
        return std::any_of(lines.begin(), lines.end(), [x](const print::LineItem &line) {
            return std::abs(line.from.x() - x) < kTolerance && std::abs(line.to.x() - x) < kTolerance;
        });
    };
    EXPECT_TRUE(vertical(1.0));
    EXPECT_TRUE(vertical(columnLeft(4)));
}

TEST_F(SummaryPrintoutTest, ALongTableGoesOnOverPagesWithTheHeaderOnEachAndTotalsOnce)
{
    const SummaryTable table = tableOf(130);
    print(table);
    ASSERT_EQ(result.outcome, print::PrintOutcome::Completed);
    ASSERT_GE(surface.pageCount(), 3);

    QStringList names;
    int totals = 0;
    for (int page = 0; page < surface.pageCount(); ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(find(page, QStringLiteral("Summary By Country")).has_value(), page == 0);
        EXPECT_TRUE(find(page, QStringLiteral("Market Value")).has_value());
        for (const TextRun &run : surface.textRuns(page)) {
            if (run.text.startsWith(QStringLiteral("Group ")))
                names << run.text;
            totals += run.text == QStringLiteral("Total :");
            // Top and bottom margins of an inch: every line ends above the bottom one.
            EXPECT_LE(run.baseline.y(), 10.0);
            EXPECT_GE(run.baseline.y(), 1.0);
        }
    }
    QStringList expected;
    for (const QStringList &row : table.rows)
        expected << row[0];
    EXPECT_EQ(names, expected);
    EXPECT_EQ(totals, 1);
    EXPECT_TRUE(find(surface.pageCount() - 1, QStringLiteral("Total :")).has_value());
}

// Groups named in every script print as they are; a character no installed font has is
// told once, naming the first line that holds it, or the printout when only its title
// (the field name) does.
TEST(SummaryPrintoutScripts, EveryScriptPrintsAndACharacterNoFontHasIsTold)
{
    std::vector<SummaryGroup> groups;
    for (const test::ScriptWord &word : test::kScriptWords)
        groups.push_back({word.word, 1, Decimal::fromInteger(1)});
    if (const QString missing = test::missingScriptFont(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    if (test::popplerInstalled()) {
        test::TempFolder folder;
        const QString pdf = folder.file(QStringLiteral("summary.pdf"));
        print::PdfSurface surface(pdf);
        print::PageWriter writer(surface, summaryPageSetup());
        const SummaryTable table = summaryTable(groups, QStringLiteral("Country"), QStringLiteral("Market Value"));
        SummaryPrintout printout(writer, table);
        const print::PrintResult result = writer.run(printout.events());
        ASSERT_EQ(result.outcome, print::PrintOutcome::Completed);
        EXPECT_EQ(result.notice, QString());
        const QString printed = test::pdfTypedText(pdf);
        for (const test::ScriptWord &word : test::kScriptWords)
            EXPECT_TRUE(printed.contains(word.word)) << word.script << " is missing from:\n"
                                                    << printed.toStdString();
    }

    if (const QString drawn = test::uncoveredCharacterDrawn(); !drawn.isEmpty())
        GTEST_SKIP() << drawn.toStdString();
    const QString uncovered = test::uncoveredCharacter();
    const auto noticeOf = [](const QString &groupField, std::vector<SummaryGroup> rows) {
        print::RecordingSurface surface;
        print::PageWriter writer(surface, summaryPageSetup());
        const SummaryTable table = summaryTable(rows, groupField, QStringLiteral("Market Value"));
        SummaryPrintout printout(writer, table);
        return writer.run(printout.events()).notice;
    };
    const QString notice = QString::fromLatin1(print::kMissingGlyphsNotice);
    groups.push_back({QStringLiteral("Atlantis ") + uncovered, 1, Decimal::fromInteger(1)});
    EXPECT_EQ(noticeOf(QStringLiteral("Country"), groups),
              notice.arg(QStringLiteral("summary line %1 (Atlantis %2)").arg(groups.size()).arg(uncovered)));
    EXPECT_EQ(noticeOf(QStringLiteral("Country ") + uncovered, {{QStringLiteral("Peru"), 1, Decimal::fromInteger(1)}}),
              notice.arg(QString::fromLatin1(print::kThisPrintout)));
}

} // namespace
} // namespace numora::statistics
