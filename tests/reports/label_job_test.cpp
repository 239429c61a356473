// Label sheets printed from small tables through the recording surface: which record
// lands on which label, what a label shows and where, and the sheets that are refused.

#include "report_fixture.h"

#include "editors/picture_files.h"
#include "print/label_sheet.h"
#include "print/recording_surface.h"
#include "reports/label_printer.h"
#include "reports/label_run.h"
#include "reports/label_settings.h"
#include "reports/natural_size.h"
#include "support/file_bytes.h"
#include "support/pdf_reading.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

namespace numora::reports {
namespace {

using test::ReportFixture;
using test::ReportRecord;
namespace field = test::report_field;

// Geometry is compared in inches; this tolerance absorbs floating-point rounding only, not any
// difference in layout.
constexpr double kTolerance = 1e-9;
// A line takes pointSize / 60 inches, the same rule the tests apply to run.font.pointSize, so 10
// points give 1/6 inch.
constexpr double kBodyLineHeight = 10 / 60.0; // 10 points

// One label as printed: the sheet (0-based), the label's rectangle and its texts in order.
struct PrintedLabel {
    int page = 0;
    QRectF rect;
    QStringList texts;
};

// Holds what one print() call leaves behind: the printer's result, the pages the recording surface
// kept, and how often the table's printStart and printEnd callbacks ran.
struct PrintedLabels {
    print::PrintResult result;
    std::vector<print::RecordedPage> pages;
    int printStarts = 0;
    int printEnds = 0;

    // Labels in printing order; a label is told by the clip band of its runs, which is the
    // label's rectangle.
    std::vector<PrintedLabel> labels() const
    {
        std::vector<PrintedLabel> found;
        for (int page = 0; page < int(pages.size()); ++page) {
            for (const print::PageItem &item : pages[size_t(page)].items) {
                const auto *run = std::get_if<print::TextRun>(&item);
                if (!run)
                    continue;
                // A new label begins on a new sheet, or when this run's baseline lies outside the
                // current label's rectangle. That rectangle is copied from the clip of the label's
                // first run, so runs of one label must come one after another.
                if (found.empty() || found.back().page != page
                    || !found.back().rect.contains(run->baseline))
                    found.push_back({page, run->clip, {}});
                found.back().texts << run->text;
            }
        }
        return found;
    }

    // Returns every item of one variant alternative from one sheet, in recorded order. pages.at
    // throws if that sheet was never printed.
    template <typename Item>
    std::vector<Item> items(int page) const
    {
        std::vector<Item> found;
        for (const print::PageItem &item : pages.at(size_t(page)).items) {
            if (const auto *wanted = std::get_if<Item>(&item))
                found.push_back(*wanted);
        }
        return found;
    }
};

// A Letter sheet of 3 x 10 labels of 2.5 x 1 inches, 0.25 apart across, showing the
// description 0.1 inch inside each label.
LabelDefinition threeAcross()
{
    // Across: 0.375 + 2 x 2.75 + 2.5 = 8.375 of 8.5 inches. Down: 0.5 + 9 x 1 + 1 = 10.5 of 11
    // inches. The full sheet therefore fits, and the refusal cases push it past these edges.
    LabelDefinition definition;
    definition.labelType = LabelType::Custom;
    definition.labelWidth = QStringLiteral("2.5");
    definition.labelHeight = QStringLiteral("1");
    definition.horizontalPitch = QStringLiteral("2.75");
    definition.verticalPitch = QStringLiteral("1");
    definition.leftPageMargin = QStringLiteral("0.375");
    definition.topPageMargin = QStringLiteral("0.5");
    definition.labelsAcross = QStringLiteral("3");
    definition.labelsDown = QStringLiteral("10");
    definition.bodyLeftMargin = QStringLiteral("0.1");
    definition.bodyTopMargin = QStringLiteral("0.1");
    definition.bodyFontStyle = 0;
    definition.entries = {{field::Description, false}};
    return definition;
}

// Position 5 is index 4, which is column 1 and row 1, so its rectangle starts at 0.375 + 2.75 =
// 3.125 across and 0.5 + 1 = 1.5 down.
QRectF labelRect(int position) // 1-based, on threeAcross()
{
    const int index = position - 1;
    return QRectF(0.375 + (index % 3) * 2.75, 0.5 + (index / 3) * 1.0, 2.5, 1);
}

class LabelJobTest : public ::testing::Test {
protected:
    void addRecords(const QStringList &descriptions)
    {
        // Each description becomes one record, with every other field left at its default.
        for (const QString &description : descriptions)
            fixture.add({.description = description});
    }

    LabelSources sources(PrintedLabels &printed)
    {
        // The callbacks count into printed by reference, so printed must outlive both the sources
        // and any printer built from them.
        return {.table = fixture.table(),
                .fieldNames = fixture.fieldNames,
                .dateFormatOf = [](int) { return settings::DateFormat::MonthDayYear; },
                .today = {},
                .printStart = [&printed] { ++printed.printStarts; },
                .printEnd = [&printed] { ++printed.printEnds; }};
    }

    // Runs the job; one that passes `sheetCap` sheets is stopped and fails the test.
    PrintedLabels print(int copies = 1, bool oneRecord = false, int sheetCap = 50)
    {
        PrintedLabels printed;
        // Each call builds a fresh printer from the current definition, so a test may change the
        // definition between calls.
        LabelPrinter printer({.definition = definition, .copies = copies, .oneRecord = oneRecord},
                             sources(printed));
        print::RecordingSurface surface;
        print::PageWriter writer(surface, printer.pageSetup());
        print::RunControl control;
        // Once the writer passes sheetCap, this aborts it, so a runaway job stops instead of
        // hanging the test; the check below then fails the test.
        control.statusChanged = [&](const QString &) {
            if (writer.pageNumber() > sheetCap)
                writer.abort();
        };
        printed.result = printer.print(writer, control);
        printed.pages = surface.pages();
        EXPECT_LE(int(printed.pages.size()), sheetCap) << "the job did not come to an end";
        return printed;
    }

    ReportFixture fixture;
    LabelDefinition definition = threeAcross();
};

TEST_F(LabelJobTest, RecordsFillTheSheetsRowByRowFromTheFirstLabelAsked)
{
    // Seven records on a sheet of 30 labels.
    addRecords({"A", "B", "C", "D", "E", "F", "G"});
    struct Case {
        const char *printFrom;
        int firstPosition;
    };
    // From 5 on 3 across: the first row and the first label of the second row stay blank.
    for (const Case &c :
         {Case{"1", 1}, Case{"5", 5}, Case{"", 1}, Case{"0", 1}, Case{"abc", 1}, Case{"28", 28}}) {
        SCOPED_TRACE(c.printFrom);
        // Empty, zero and unreadable text all start at label 1. Starting at 28 leaves only three
        // labels on the first sheet.
        definition.printFromLabel = QString::fromLatin1(c.printFrom);
        const PrintedLabels printed = print();
        ASSERT_EQ(printed.result.outcome, print::PrintOutcome::Completed);
        const std::vector<PrintedLabel> labels = printed.labels();
        ASSERT_EQ(labels.size(), 7u);
        for (int i = 0; i < 7; ++i) {
            // Later sheets start at their first label.
            const int onSheet = c.firstPosition + i - 1;
            EXPECT_EQ(labels[size_t(i)].page, onSheet / 30) << i;
            EXPECT_EQ(labels[size_t(i)].rect, labelRect(onSheet % 30 + 1)) << i;
            EXPECT_EQ(labels[size_t(i)].texts, QStringList{QString(QChar(u'A' + i))}) << i;
        }
        // Starting at 28 gives (28 + 6) / 30 + 1 = 2 sheets; starting at 5 gives 11 / 30 + 1 = 1
        // sheet.
        EXPECT_EQ(int(printed.pages.size()), (c.firstPosition + 6) / 30 + 1);
    }
}

TEST_F(LabelJobTest, CopiesRepeatTheSameRecordsAndSkippedLabelsAreNoCopies)
{
    addRecords({"A", "B", "C", "D", "E"});
    struct Case {
        const char *name;
        int copies;
        int recordsPerLabel;
        const char *printFrom;
        std::vector<QStringList> labels;
    };
    // All copies of one label come before the next label. Five records at two a label make A B, C
    // D and E, each three times, nine labels in all. From label 3, positions 1 and 2 stay blank
    // and are not counted as copies, so the ten labels sit at positions 3 to 12.
    const Case cases[] = {
        {"one each", 1, 1, "1", {{"A"}, {"B"}, {"C"}, {"D"}, {"E"}}},
        {"three copies, two records a label",
         3,
         2,
         "1",
         {{"A", "B"},
          {"A", "B"},
          {"A", "B"},
          {"C", "D"},
          {"C", "D"},
          {"C", "D"},
          {"E"},
          {"E"},
          {"E"}}},
        {"copies after blank labels",
         2,
         1,
         "3",
         {{"A"}, {"A"}, {"B"}, {"B"}, {"C"}, {"C"}, {"D"}, {"D"}, {"E"}, {"E"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        definition.recordsPerLabel = c.recordsPerLabel;
        definition.printFromLabel = QString::fromLatin1(c.printFrom);
        const PrintedLabels printed = print(c.copies);
        const std::vector<PrintedLabel> labels = printed.labels();
        ASSERT_EQ(labels.size(), c.labels.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i].texts, c.labels[i]) << i;
            // Labels fill consecutive positions from the first one asked, copies included.
            EXPECT_EQ(labels[i].rect, labelRect(int(i) + QString::fromLatin1(c.printFrom).toInt()))
                << i;
        }
    }

    // Half a line between two records of one label.
    definition.recordsPerLabel = 2;
    definition.printFromLabel = QStringLiteral("1");
    const PrintedLabels printed = print();
    const auto runs = printed.items<print::TextRun>(0);
    ASSERT_GE(runs.size(), 2u);
    // The second record's baseline is 1.5 lines, 0.25 inch, below the first.
    EXPECT_NEAR(runs[1].baseline.y() - runs[0].baseline.y(), 1.5 * kBodyLineHeight, kTolerance);
}

TEST_F(LabelJobTest, OneRecordModePrintsOnlyTheCurrentRecord)
{
    addRecords({"A", "B", "C"});
    // The table's cursor marks the current record that one-record mode prints.
    fixture.table().first();
    fixture.table().next(); // on "B"
    definition.recordsPerLabel = 2;
    // Two copies are asked. recordsPerLabel of 2 does not pull in a second record, so each label
    // holds B alone.
    const PrintedLabels printed = print(2, true);
    const std::vector<PrintedLabel> labels = printed.labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].texts, QStringList{"B"});
    EXPECT_EQ(labels[1].texts, QStringList{"B"});
    // One-record mode leaves the table's print callbacks uncalled.
    EXPECT_EQ(printed.printStarts, 0);
    EXPECT_EQ(printed.printEnds, 0);

    // A full run with the same definition brackets the whole table with one start and one end.
    // Three records at two a label give two labels.
    const PrintedLabels all = print();
    EXPECT_EQ(all.printStarts, 1);
    EXPECT_EQ(all.printEnds, 1);
    EXPECT_EQ(all.labels().size(), 2u); // A+B, C
}

TEST_F(LabelJobTest, TextIsCutToTheLabelAndLinesBelowItAreLeftOut)
{
    const QString longText =
        QStringLiteral("A description far too long for a label of two and a half inches");
    fixture.add({.description = longText, .cost = "1234.5", .count = "7"});
    // With the count joined to the cost before it, the eight entries make seven lines, of which
    // six fit. The eight header lines include an empty one.
    definition.entries = {{field::Description, false}, {field::Cost, false},
                          {field::Count, true},        {field::Description, false},
                          {field::Cost, false},        {field::Description, false},
                          {field::Description, false}, {field::Cost, false}};
    definition.headerLines = {QStringLiteral("From: A. Collector, 12 Long Street, Springfield"),
                              QString(),
                              QStringLiteral("3"),
                              QStringLiteral("4"),
                              QStringLiteral("5"),
                              QStringLiteral("6"),
                              QStringLiteral("7"),
                              QStringLiteral("8")};
    definition.headerTopMargin = QStringLiteral("0.2");
    definition.headerLeftMargin = QStringLiteral("2.4");
    const PrintedLabels printed = print();
    const auto runs = printed.items<print::TextRun>(0);
    print::TextMeasure measure;
    QStringList header, body;
    for (const print::TextRun &run : runs) {
        // How far the baseline sits below the top of label 1, where the only record is printed.
        const double top = run.baseline.y() - labelRect(1).top();
        // No run may reach past the label's right edge.
        EXPECT_LT(run.baseline.x() + measure.textWidth(run.font, run.text),
                  labelRect(1).right() + kTolerance)
            << run.text.toStdString();
        (run.font.pointSize == 8 ? header : body) << run.text;
        // pointSize / 60 less the descent is the part of a line above its baseline, so this gives
        // where the line starts, and it must start inside the 1-inch label. Body line tops fall at
        // 0.1 + k/6, and k = 6 gives 1.1.
        EXPECT_LT(top - (run.font.pointSize / 60.0 - measure.descent(run.font)), 1.0)
            << run.text.toStdString();
    }
    // 8-point lines from 0.2 inch: six start inside a label of 1 inch; a margin of 2.4 on
    // a label of 2.5 leaves room for a character or none.
    EXPECT_LE(header.size(), 6);
    // 10-point lines from 0.1 inch: six start inside; the cost has two decimals and the
    // joined count follows it after a space.
    ASSERT_EQ(body.size(), 6);
    // The long description is cut to the label's width, keeping its start.
    EXPECT_TRUE(longText.startsWith(body[0]));
    EXPECT_LT(body[0].size(), longText.size());
    // 1234.5 is written with a thousands separator and two decimals, followed by the joined count
    // 7.
    EXPECT_EQ(body[1], QStringLiteral("1,234.50 7"));
}

TEST_F(LabelJobTest, AMemoWrapsInsideTheLabelAndStopsAtItsBottom)
{
    QStringList words;
    // Two hundred words, far more than one label can hold.
    for (int i = 0; i < 200; ++i)
        words << QStringLiteral("word%1").arg(i);
    fixture.add({.description = "Memo", .notes = words.join(u' ')});
    definition.entries = {{field::Description, false}, {field::Notes, false}};
    const PrintedLabels printed = print();
    const auto runs = printed.items<print::TextRun>(0);
    // From 0.1 inch, 10-point lines: six start inside a label of 1 inch.
    ASSERT_EQ(runs.size(), 6u);
    print::TextMeasure measure;
    const QRectF label = labelRect(1);
    // Runs from index 1 on are the memo's wrapped lines. Each starts at the body margin and ends
    // at least 0.1 inch inside the right edge, leaving 2.3 of the label's 2.5 inches.
    for (size_t i = 1; i < runs.size(); ++i) {
        EXPECT_NEAR(runs[i].baseline.x(), label.left() + 0.1, kTolerance);
        EXPECT_LE(runs[i].baseline.x() + measure.textWidth(runs[i].font, runs[i].text),
                  label.right() - 0.1 + kTolerance);
    }
    // The first memo line begins with the memo's first words, in order.
    EXPECT_TRUE(runs[1].text.startsWith(QStringLiteral("word0 word1")));
}

TEST_F(LabelJobTest, SheetsThatWouldNeverEndOrStayBlankAreRefused)
{
    addRecords({"A"});
    struct Case {
        const char *name;
        std::function<void(LabelDefinition &)> change;
        QString refusal;
    };
    // The expected refusal texts; an empty QString marks a definition that is accepted.
    const QString counts = QString::fromLatin1(kLabelCountsRefused);
    const QString size = QString::fromLatin1(kLabelSizeRefused);
    // Traced on threeAcross: 31 is past its 3 x 10 = 30 labels, and 1,000 reads as 1000, not as
    // unreadable text that would fall back to label 1. A horizontal pitch of 2.4 is shorter than
    // the 2.5 width. A left margin of 0.5 ends the third column at 0.5 + 5.5 + 2.5 = 8.5, exactly
    // the paper's edge, while 0.52 reaches 8.52.
    const Case cases[] = {
        {"across not whole", [](LabelDefinition &d) { d.labelsAcross = QStringLiteral("2.5"); },
         counts},
        {"down empty", [](LabelDefinition &d) { d.labelsDown.clear(); }, counts},
        {"down negative", [](LabelDefinition &d) { d.labelsDown = QStringLiteral("-2"); }, counts},
        {"width 0", [](LabelDefinition &d) { d.labelWidth = QStringLiteral("0"); }, size},
        {"height no number", [](LabelDefinition &d) { d.labelHeight = QStringLiteral("x"); }, size},
        {"past the sheet", [](LabelDefinition &d) { d.printFromLabel = QStringLiteral("31"); },
         QString::fromLatin1(kPrintFromRefused).arg(30)},
        {"thousands separators ignored",
         [](LabelDefinition &d) { d.printFromLabel = QStringLiteral("1,000"); },
         QString::fromLatin1(kPrintFromRefused).arg(30)},
        {"last label", [](LabelDefinition &d) { d.printFromLabel = QStringLiteral("30"); },
         QString()},
        {"labels over each other across", [](LabelDefinition &d) { d.horizontalPitch = QStringLiteral("2.4"); },
         QString::fromLatin1(kLabelsOverlapAcross)},
        {"every label on the same spot", [](LabelDefinition &d) { d.verticalPitch = QStringLiteral("0"); },
         QString::fromLatin1(kLabelsOverlapDown)},
        {"one column takes any pitch",
         [](LabelDefinition &d) {
             // With a single column, the horizontal pitch has no neighbour to overlap.
             d.labelsAcross = QStringLiteral("1");
             d.horizontalPitch = QStringLiteral("0");
         },
         QString()},
        {"25 across on A4",
         [](LabelDefinition &d) {
             // Across: 1 + 24 x 9 + 8 = 225 cm against A4's 21. Ten rows of 2 cm starting at 1 end
             // at 21, well within A4's height.
             d.paper = LabelPaper::A4;
             d.unit = MeasureUnit::Centimetres;
             d.labelWidth = QStringLiteral("8");
             d.horizontalPitch = QStringLiteral("9");
             d.labelsAcross = QStringLiteral("25");
             d.labelHeight = d.verticalPitch = QStringLiteral("2");
             d.leftPageMargin = d.topPageMargin = QStringLiteral("1");
         },
         QString::fromLatin1(kLabelsWiderThanPaper)},
        {"a row too many", [](LabelDefinition &d) { d.labelsDown = QStringLiteral("11"); },
         QString::fromLatin1(kLabelsTallerThanPaper)},
        {"landscape: 8 rows fit the shorter side",
         [](LabelDefinition &d) {
             // Turned, Letter is 8.5 inches high. Eight rows end at 0.5 + 7 + 1 = 8.5, exactly the
             // edge, and nine end at 9.5. The 8.375 inches across fit in the 11 of width.
             d.orientation = print::Orientation::Landscape;
             d.labelsDown = QStringLiteral("8");
         },
         QString()},
        {"landscape: 9 rows do not",
         [](LabelDefinition &d) {
             d.orientation = print::Orientation::Landscape;
             d.labelsDown = QStringLiteral("9");
         },
         QString::fromLatin1(kLabelsTallerThanPaper)},
        {"a margin of 1.2.3.4", [](LabelDefinition &d) { d.topPageMargin = QStringLiteral("1.2.3.4"); },
         QString::fromLatin1(kLabelLengthNotANumber)},
        {"custom paper beyond any page",
         [](LabelDefinition &d) {
             d.paper = LabelPaper::Custom;
             d.pageWidth = d.pageHeight = QStringLiteral("99999");
         },
         QString::fromLatin1(kLabelPaperTooLarge)},
        {"to the paper's edge", [](LabelDefinition &d) { d.leftPageMargin = QStringLiteral("0.5"); }, QString()},
        {"past the paper's edge", [](LabelDefinition &d) { d.leftPageMargin = QStringLiteral("0.52"); },
         QString::fromLatin1(kLabelsWiderThanPaper)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the unchanged sheet, so one case's change never carries into the
        // next.
        definition = threeAcross();
        c.change(definition);
        PrintedLabels unused;
        const LabelPrinter printer({.definition = definition}, sources(unused));
        // The refusal is known as soon as the printer is built, before anything prints.
        EXPECT_EQ(printer.refusal(), c.refusal);
        test::ScriptedPrompt prompt;
        // confirmReady either shows the refusal once and returns false, or shows nothing and
        // returns true.
        EXPECT_EQ(printer.confirmReady(prompt), c.refusal.isEmpty());
        EXPECT_EQ(prompt.texts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        // print() builds its own printer from the same changed definition and runs it to the
        // recording surface.
        const PrintedLabels printed = print();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(printed.result.outcome, print::PrintOutcome::Completed);
        } else {
            // Refused before any sheet, and not as a success.
            EXPECT_EQ(printed.result.outcome, print::PrintOutcome::Failed);
            EXPECT_EQ(printed.result.error, c.refusal);
            EXPECT_TRUE(printed.pages.empty());
        }
    }
}

// Builds a solid image of the given pixel size whose header records the given resolution, stored
// the way the editors store pictures.
QByteArray bitmap(int width, int height, int dotsPerInch)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    // The header keeps whole dots per metre, so 100 per inch becomes qRound(3937.007...) = 3937.
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    return editors::toStoredBitmap(image);
}

// The same bitmap with no resolution in its header.
QByteArray withoutResolution(QByteArray bmp)
{
    // Zeroing these eight bytes leaves the stored bitmap with no resolution, which the tests rely
    // on for the 96-per-inch fallback.
    bmp.replace(38, 8, QByteArray(8, '\0'));
    return bmp;
}

TEST(LabelNaturalSize, IsTheBitmapsOwnResolutionElse96)
{
    // 254 pixels per inch are exactly 10000 per metre.
    const QByteArray recorded = bitmap(254, 127, 254);
    // 254 x 127 pixels at 254 per inch are 1 x 0.5 inches.
    EXPECT_EQ(naturalSize(editors::fromStoredBitmap(recorded), recorded), QSizeF(1, 0.5));
    const QByteArray unrecorded = withoutResolution(recorded);
    // With no resolution recorded, the size is the pixel count / 96.
    EXPECT_EQ(naturalSize(editors::fromStoredBitmap(unrecorded), unrecorded),
              QSizeF(254 / 96.0, 127 / 96.0));
    // A null image with no bytes has an empty size.
    EXPECT_EQ(naturalSize(QImage(), QByteArray()), QSizeF());
}

TEST_F(LabelJobTest, PicturesAndTheLogoPrintAtNaturalSizeClippedToTheirLabel)
{
    // 508 per inch halves 254 x 127 pixels. 100 per inch makes 600 pixels about 6 inches, far past
    // a 2.5 x 1 label.
    fixture.add({.description = "Small", .picture = bitmap(254, 127, 508)}); // 0.5 x 0.25 in
    fixture.add({.description = "Large", .picture = bitmap(600, 600, 100)}); // 6 x 6 in
    definition.entries = {
        {field::Description, false}, {field::Picture, false}, {field::Description, false}};
    test::TempFolder folder;
    // At the 96-per-inch fallback, 48 x 24 pixels are 0.5 x 0.25 inches, whatever the 300 asked
    // for.
    test::writeFileBytes(folder.file("logo.bmp"),
                         withoutResolution(bitmap(48, 24, 300))); // 0.5 x 0.25 in
    definition.logoFile = folder.file("logo.bmp");
    // The logo sits 1.8 across and 0.2 down from each label's corner, so it ends at 2.3 and 0.45,
    // inside the label.
    definition.logoLeft = QStringLiteral("1.8");
    definition.logoTop = QStringLiteral("0.2");

    const PrintedLabels printed = print();
    const auto pictures = printed.items<print::PictureItem>(0);
    // Each label draws its picture entry and then the logo.
    ASSERT_EQ(pictures.size(), 4u); // picture, logo, picture, logo
    // At 10 points half a line rounds to no inch: the picture starts where the line does.
    const double pictureTop = labelRect(1).top() + 0.1 + kBodyLineHeight;
    // The picture sits one description line below the 0.1 body margin, so its top is 0.5 + 0.1 +
    // 1/6.
    EXPECT_EQ(pictures[0].target, QRectF(labelRect(1).left() + 0.1, pictureTop, 0.5, 0.25));
    EXPECT_EQ(pictures[1].target,
              QRectF(labelRect(1).topLeft() + QPointF(1.8, 0.2), QSizeF(0.5, 0.25)));
    // The large picture stops at its label's edges instead of covering its neighbours.
    EXPECT_EQ(pictures[2].target,
              QRectF(QPointF(labelRect(2).left() + 0.1, pictureTop), labelRect(2).bottomRight()));
    // Nothing drawn crosses into a neighbouring label.
    for (const auto &picture : pictures)
        EXPECT_TRUE(labelRect(1).contains(picture.target) || labelRect(2).contains(picture.target));
    // The line after the small picture: its height, a new line.
    const std::vector<PrintedLabel> labels = printed.labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].texts, (QStringList{"Small", "Small"}));
    EXPECT_EQ(labels[1].texts, QStringList{"Large"}); // the second line starts below the label
    const auto runs = printed.items<print::TextRun>(0);
    // From one description baseline to the next there is a line, the 0.25-inch picture and another
    // line: 1/6 + 0.25 + 1/6 ≈ 0.583 inch.
    EXPECT_NEAR(runs[1].baseline.y() - runs[0].baseline.y(),
                kBodyLineHeight + 0.25 + kBodyLineHeight, kTolerance);
    // No outlines on paper.
    EXPECT_TRUE(printed.items<print::LineItem>(0).empty());
}

TEST_F(LabelJobTest, ALogoThatIsNoPictureIsLeftOutWithAWarning)
{
    addRecords({"A"});
    test::TempFolder folder;
    const QString fifo = folder.file("logo.bmp");
    // A named pipe at the logo path. Opening one for reading blocks until a writer appears, so the
    // 2-second limit below catches a printer that reads it.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    test::writeFileBytes(folder.file("text.bmp"), "not a bitmap");
    struct Case {
        QString path;
        bool warned;
    };
    // A pipe, a file of text and a folder draw the warning; a path with nothing at it is left out
    // without one.
    for (const Case &c : {Case{fifo, true}, Case{folder.file("text.bmp"), true},
                          Case{folder.file("none.bmp"), false}, Case{folder.path(), true}}) {
        SCOPED_TRACE(c.path.toStdString());
        definition.logoFile = c.path;
        QElapsedTimer timer;
        timer.start();
        PrintedLabels unused;
        const LabelPrinter printer({.definition = definition}, sources(unused));
        EXPECT_LT(timer.elapsed(), 2000); // a FIFO is never waited for
        test::ScriptedPrompt prompt;
        // A bad logo never stops the job: confirmReady returns true after the warning, and the
        // label prints without any picture.
        EXPECT_TRUE(printer.confirmReady(prompt));
        EXPECT_EQ(prompt.texts(), c.warned
                                      ? QStringList{QString::fromLatin1(kLogoLeftOut).arg(c.path)}
                                      : QStringList());
        const PrintedLabels printed = print();
        EXPECT_EQ(printed.result.outcome, print::PrintOutcome::Completed);
        EXPECT_EQ(printed.labels().size(), 1u);
        EXPECT_TRUE(printed.items<print::PictureItem>(0).empty());
    }
}

TEST_F(LabelJobTest, AnEmptyTableGivesOneBlankSheet)
{
    // No records still give one sheet, printed without labels, and the job counts as completed.
    const PrintedLabels printed = print();
    EXPECT_EQ(printed.result.outcome, print::PrintOutcome::Completed);
    EXPECT_EQ(printed.pages.size(), 1u);
    EXPECT_TRUE(printed.labels().empty());
}

// A collector in Germany who never chose a paper prints on A4, and a weight keeps its
// four decimals in the German way of writing them; read back from the PDF file.
TEST_F(LabelJobTest, ANewDefinitionPrintsOnTheUsersPaperAndNumbersWithTheirDecimals)
{
    if (!test::popplerInstalled())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const QLocale german(QLocale::German, QLocale::Germany);
    // A German locale gives a fresh definition A4 paper, checked below as 595 x 842 points. Its
    // lengths are then written with a comma.
    LabelDefinition fresh = LabelDefinition::forLocale(german);
    for (QString *length : {&fresh.labelWidth, &fresh.horizontalPitch})
        *length = QStringLiteral("2,5");
    fresh.labelHeight = fresh.verticalPitch = QStringLiteral("1");
    fresh.leftPageMargin = fresh.topPageMargin = QStringLiteral("0,5");
    fresh.labelsAcross = fresh.labelsDown = QStringLiteral("3");
    fresh.bodyLeftMargin = fresh.bodyTopMargin = QStringLiteral("0,1");
    fresh.entries = {{field::Description, false}, {field::Weight, false}, {field::Cost, false}};
    fixture.add({.description = "Vreneli", .cost = "1234.5", .weight = "0.9675"});

    test::TempFolder folder;
    const QString pdf = folder.file(QStringLiteral("labels.pdf"));
    PrintedLabels unused;
    LabelSources writtenTheGermanWay = sources(unused);
    // These separators decide how numbers are written on the label: 1234.5 becomes 1.234,50, and
    // 0.9675 keeps all four decimals as 0,9675.
    writtenTheGermanWay.decimalSeparator = u',';
    writtenTheGermanWay.thousandsSeparator = u'.';
    // This run writes to a PDF file instead of the recording surface.
    const std::unique_ptr<LabelRun> run = LabelRun::toPdf({.definition = fresh}, writtenTheGermanWay, pdf);
    ASSERT_EQ(run->run({}).outcome, print::PrintOutcome::Completed);
    EXPECT_EQ(test::pdfPageSize(pdf), "595 x 842 pts (A4)");
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("0,9675"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1.234,50"))) << text.toStdString();

    // A United States locale gives Letter instead.
    EXPECT_EQ(LabelDefinition::forLocale(QLocale(QLocale::English, QLocale::UnitedStates)).paper,
              LabelPaper::Letter);
}

TEST(LabelOutlineTest, ShapesOfThePreviewOutline)
{
    const QRectF label(1, 1, 2, 1);
    // This point is 0.01 inch in from the top-left corner: inside a plain rectangle but outside
    // any rounded corner.
    const QPointF nearCorner = label.topLeft() + QPointF(0.01, 0.01);
    // This point is 0.3 inch along the top edge, past the 0.2 corner radius but outside the
    // ellipse. At 0.7 inch left of its centre, the ellipse's top is at 1.5 - 0.5 x sqrt(1 - 0.49)
    // ≈ 1.143, below this point's 1.01.
    const QPointF nearEdge = QPointF(label.left() + 0.3, label.top() + 0.01);
    struct Case {
        print::LabelOutline outline;
        bool cornerInside;
        bool edgeInside;
    };
    for (const Case &c : {Case{print::LabelOutline::Rectangle, true, true},
                          Case{print::LabelOutline::RoundRect, false, true},
                          Case{print::LabelOutline::Ellipse, false, false}}) {
        const QPainterPath path = print::labelOutline(c.outline, label);
        // Every shape spans the label's rectangle exactly, whatever cuts its corners.
        EXPECT_EQ(path.boundingRect(), label);
        EXPECT_EQ(path.contains(nearCorner), c.cornerInside) << int(c.outline);
        EXPECT_EQ(path.contains(nearEdge), c.edgeInside) << int(c.outline);
    }
    // The round rectangle's corners have a radius of 0.2 inch.
    const QPainterPath round = print::labelOutline(print::LabelOutline::RoundRect, label);
    // The corner circle's centre is 0.2 inch from each edge. A point 0.07 in from the corner lies
    // 0.13 x √2 ≈ 0.184 from that centre, inside; one 0.05 in lies 0.15 x √2 ≈ 0.212 away,
    // outside.
    EXPECT_TRUE(round.contains(label.topLeft() + QPointF(0.07, 0.07)));
    EXPECT_FALSE(round.contains(label.topLeft() + QPointF(0.05, 0.05)));
}

TEST(LabelOutlineTest, ThePreviewPaintsTheOutlinesOnTheSheetOnly)
{
    print::LabelSheet sheet{.labelSize = {2.5, 1},
                            .pitch = {2.75, 1},
                            .firstLabel = {0.375, 0.5},
                            .across = 3,
                            .down = 10,
                            .outline = print::LabelOutline::Rectangle};
    const QSizeF letter(8.5, 11);
    constexpr double dotsPerInch = 40;
    // 340 x 440 pixels are Letter's 8.5 x 11 inches at 40 per inch.
    QImage page(QSize(340, 440), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        print::paintLabelOutlines(painter, sheet, letter, dotsPerInch);
    }
    const QRgb white = QColor(Qt::white).rgb();
    // The left edge of the first label and the bottom edge of the last one; not inside.
    EXPECT_NE(page.pixel(QPoint(qRound(0.375 * dotsPerInch), qRound(1.0 * dotsPerInch))), white);
    EXPECT_NE(page.pixel(QPoint(qRound(7.0 * dotsPerInch), qRound(10.5 * dotsPerInch))), white);
    EXPECT_EQ(page.pixel(QPoint(qRound(1.5 * dotsPerInch), qRound(1.0 * dotsPerInch))), white);

    // A damaged definition asking for ten billion labels paints the few on the sheet.
    sheet.across = sheet.down = 100000;
    QElapsedTimer timer;
    timer.start();
    // A second painter on the same image, opened after the first one's scope ended.
    QPainter painter(&page);
    print::paintLabelOutlines(painter, sheet, letter, dotsPerInch);
    EXPECT_LT(timer.elapsed(), 5000);
}

} // namespace
} // namespace numora::reports
