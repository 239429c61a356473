// Page breaks in every place a report can meet them: pages of 1 to 30 lines, both
// layouts, memos from none to three pages, totals on and off. Whatever breaks where,
// each record prints once and in order, each memo's words come out whole and in order,
// the totals add up exactly the records printed, and the job ends.

#include "report_fixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::test;
using reports::ReportLayout;

namespace {

constexpr double kLineHeight = 10 / 60.0; // Arial 10

QString descriptionOf(int record)
{
    return QStringLiteral("D%1").arg(record, 2, 10, QLatin1Char('0'));
}

// A memo of `lines` one-word lines, or, wrapped, of `words` words on one line.
QStringList memoWords(int record, int count)
{
    QStringList words;
    for (int word = 1; word <= count; ++word)
        words << QStringLiteral("m%1w%2").arg(record).arg(word);
    return words;
}

struct Collection {
    QList<ReportRecord> records;
    QStringList descriptions;
    QStringList words; // of every memo, in record order
    QString total;     // of the costs
};

// Memos of 0 lines, 1 and 2 lines, a page less a line, a page, a page and a line, three
// pages, and a paragraph wrapped over several pages.
Collection collectionFor(int pageLines)
{
    const QList<int> memoLines{
        0, 1, 2, std::max(pageLines - 1, 0), pageLines, pageLines + 1, 3 * pageLines};
    Collection collection;
    int record = 0;
    int cents = 0;
    const auto add = [&](const QStringList &words, const QString &separator) {
        ++record;
        collection.records << ReportRecord{.description = descriptionOf(record),
                                           .cost = QStringLiteral("%1.25").arg(record),
                                           .notes = words.join(separator)};
        collection.descriptions << descriptionOf(record);
        collection.words << words;
        cents += record * 100 + 25;
    };
    for (int lines : memoLines)
        add(memoWords(record + 1, lines), QStringLiteral("\n"));
    add(memoWords(record + 1, 8 * pageLines), QStringLiteral(" "));
    collection.total =
        QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
    return collection;
}

// The words of the printed texts that match, in printing order, joined by blanks.
std::string matching(const QStringList &texts, const QRegularExpression &pattern)
{
    QStringList found;
    for (const QString &text : texts) {
        for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
            if (pattern.match(word).hasMatch())
                found << word;
        }
    }
    return found.join(u' ').toStdString();
}

std::string joined(const QStringList &words) { return words.join(u' ').toStdString(); }

} // namespace

TEST(ReportPageBreaks, EveryRecordOnceEveryMemoWholeTotalsExact)
{
    const QRegularExpression description(QStringLiteral("^D\\d\\d$"));
    const QRegularExpression word(QStringLiteral("^m\\d+w\\d+$"));
    for (int pageLines = 1; pageLines <= 30; ++pageLines) {
        const Collection collection = collectionFor(pageLines);
        for (const ReportLayout layout : {ReportLayout::Columns, ReportLayout::Rows}) {
            for (const bool totals : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << pageLines << " lines, "
                             << (layout == ReportLayout::Rows ? "rows" : "columns")
                             << (totals ? ", totals" : ""));
                ReportFixture fixture;
                fixture.addAll(collection.records);
                // The section holds exactly `pageLines` lines of the body font.
                fixture.setCustomPage(8.5, 2 + (pageLines - 1) * kLineHeight + 0.01);
                fixture.definition.layout = layout;
                fixture.definition.totalsOption = totals ? 0 : 1;
                fixture.definition.addEntry(report_field::Description, 150);
                fixture.definition.addEntry(report_field::Cost, 100);
                fixture.definition.addEntry(report_field::Notes, 250);

                const PrintedReport printed = fixture.print(false, 50 * pageLines + 100);
                ASSERT_EQ(printed.result.outcome, print::PrintOutcome::Completed)
                    << printed.result.error.toStdString();
                const QStringList texts = printed.allTexts();
                EXPECT_EQ(matching(texts, description), joined(collection.descriptions));
                EXPECT_EQ(matching(texts, word), joined(collection.words));
                const qsizetype totalAt = texts.lastIndexOf(collection.total);
                if (totals) {
                    EXPECT_EQ(texts.count(collection.total), 1);
                    EXPECT_GT(totalAt, texts.lastIndexOf(collection.descriptions.back()));
                } else {
                    EXPECT_EQ(totalAt, -1);
                }
                if (layout == ReportLayout::Rows) { // a memo going on has an empty label
                    EXPECT_EQ(texts.count(QStringLiteral("Notes")), collection.records.size());
                }
            }
        }
    }
}

// The table's range stands for the letter tab and for a filter: a range the print-start
// hook lifts (a letter tab) prints every record and is put back afterwards; a range the
// hook leaves (a filter) prints only its records; the totals are those of the printed.
TEST(ReportPageBreaks, PrintsTheRecordsOfTheRangeTheHooksLeave)
{
    struct Case {
        const char *name;
        bool liftRange;
        QStringList printed;
        QString total;
    };
    const Case cases[] = {
        {"letter tab", true, {"A1", "A2", "B1", "B2"}, "24.00"},
        {"filter", false, {"A1", "A2"}, "3.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const ReportLayout layout : {ReportLayout::Columns, ReportLayout::Rows}) {
            ReportFixture fixture;
            fixture.addAll({{.description = "B2", .cost = "12"},
                            {.description = "A2", .cost = "2"},
                            {.description = "B1", .cost = "9"},
                            {.description = "A1", .cost = "1"}});
            fixture.orderByDescription();
            store::Table &table = fixture.table();
            table.setRangeKeys("A", "A");
            bool rangeDuringJob = true;
            fixture.onPrintStart = [&] {
                if (c.liftRange)
                    table.cancelRange();
            };
            fixture.onPrintEnd = [&] {
                rangeDuringJob = table.hasRange();
                if (c.liftRange)
                    table.setRangeKeys("A", "A");
            };
            fixture.definition.layout = layout;
            fixture.definition.addEntry(report_field::Description, 150);
            fixture.definition.addEntry(report_field::Cost, 100);

            const PrintedReport printed = fixture.print();
            ASSERT_EQ(printed.result.outcome, print::PrintOutcome::Completed);
            EXPECT_EQ(printed.printStarts, 1);
            EXPECT_EQ(printed.printEnds, 1);
            EXPECT_EQ(rangeDuringJob, !c.liftRange);
            const QStringList texts = printed.allTexts();
            EXPECT_EQ(matching(texts, QRegularExpression("^[AB]\\d$")), joined(c.printed));
            EXPECT_TRUE(texts.contains(c.total)) << texts.join(' ').toStdString();
            EXPECT_TRUE(table.hasRange());
        }
    }
}

// Between pages the window system has its turn, and the record list may page or resize
// on the very handle the report walks. Whatever moved it, the next page goes on where the
// last one stopped.
TEST(ReportPageBreaks, GoesOnWhereItStoppedWhenTheTableWasMovedBetweenPages)
{
    const QRegularExpression description(QStringLiteral("^D\\d\\d$"));
    const Collection collection = collectionFor(4);
    for (const ReportLayout layout : {ReportLayout::Columns, ReportLayout::Rows}) {
        SCOPED_TRACE(layout == ReportLayout::Rows ? "rows" : "columns");
        ReportFixture fixture;
        fixture.addAll(collection.records);
        fixture.setCustomPage(8.5, 2 + 3 * kLineHeight + 0.01);
        fixture.definition.layout = layout;
        fixture.definition.addEntry(report_field::Description, 150);
        fixture.definition.addEntry(report_field::Notes, 250);
        fixture.onPageStart = [&fixture] { fixture.table().first(); };

        const PrintedReport printed = fixture.print(false, 400);
        ASSERT_EQ(printed.result.outcome, print::PrintOutcome::Completed)
            << printed.result.error.toStdString();
        EXPECT_EQ(matching(printed.allTexts(), description), joined(collection.descriptions));
    }
}
