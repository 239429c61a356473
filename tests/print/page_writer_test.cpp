#include "print/missing_glyphs.h"
#include "print/page_writer.h"
#include "print/recording_surface.h"
#include "support/qt_printers.h"
#include "support/writing_scripts.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace numora::print;

namespace {

constexpr double kTolerance = 1e-9;

// Letter portrait with one-inch margins: the section runs from 1 to 10 inches. At 12
// points a line is 0.2 inch high, so a page holds trunc(9 / 0.2) + 1 = 46 lines.
PageSetup letter()
{
    return PageSetup{PaperCode::Letter, QSizeF(), Orientation::Portrait, Margins{}};
}

FontSpec arial(double points)
{
    FontSpec font;
    font.pointSize = points;
    return font;
}

TEST(PageSizes, PaperCodesAndOrientation)
{
    struct Case {
        PaperCode code;
        QSizeF custom;
        QSizeF inches;
    };
    const Case cases[] = {
        {PaperCode::Letter, {}, {8.5, 11}},
        {PaperCode::Legal, {}, {8.5, 14}},
        {PaperCode::A4, {}, {210 / 25.4, 297 / 25.4}},
        {PaperCode::Envelope10, {}, {4.125, 9.5}},
        {PaperCode::Custom, {5, 7.25}, {5, 7.25}},
        {PaperCode::Custom, {8.5, 11.01}, {8.5, 11.01}}, // near Letter, yet not Letter
        {PaperCode::Custom, {}, {8.5, 11}},              // no size: Letter
        {PaperCode::Custom, {99999, 3}, {200, 3}},       // no larger than a PDF page
        {PaperCode(77), {}, {8.5, 11}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.code));
        const QSizeF size = pageSizeOf(c.code, c.custom).size(QPageSize::Inch);
        EXPECT_NEAR(size.width(), c.inches.width(), 0.01);
        EXPECT_NEAR(size.height(), c.inches.height(), 0.01);

        RecordingSurface surface;
        PageWriter landscape(surface,
                             PageSetup{c.code, c.custom, Orientation::Landscape, Margins{}});
        EXPECT_NEAR(landscape.pageWidth(), c.inches.height(), 0.01);
        EXPECT_NEAR(landscape.pageHeight(), c.inches.width(), 0.01);
    }
}

TEST(PageWriter, LinesLeftFollowsTheFormula)
{
    struct Case {
        double position;
        double points;
        int lines;
    };
    // bottom 10; trunc((bottom - position) / (points / 60)) + 1, 0 past the bottom.
    const Case cases[] = {
        {1, 12, 46}, {9.8, 12, 2}, {9.81, 12, 1}, {10, 12, 1},  {10.0001, 12, 0}, {11, 12, 0},
        {1, 10, 55}, {9.9, 6, 2},  {9.95, 6, 1},  {-5, 12, 76}, {1, 0.2, 541}, // below one point:
                                                                               // one point
    };
    RecordingSurface surface;
    PageWriter writer(surface, letter());
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << ", " << c.points << "pt");
        writer.setFont(arial(c.points));
        writer.setLinePosition(c.position);
        EXPECT_EQ(writer.linesLeft(), c.lines);
    }
}

// Positions reached by adding line heights carry rounding; the last line must still count.
TEST(PageWriter, EveryLineOfAFullPageIsCountedAndThenNoneIsLeft)
{
    RecordingSurface surface;
    PageWriter writer(surface, letter());
    for (double points : {12.0, 10.0, 7.0, 9.5}) {
        writer.setFont(arial(points));
        writer.gotoFirstLine();
        const int lines = writer.linesLeft();
        for (int left = lines; left > 0; --left) {
            ASSERT_EQ(writer.linesLeft(), left) << points << "pt";
            writer.newLine();
        }
        EXPECT_EQ(writer.linesLeft(), 0) << points << "pt";
        EXPECT_GT(writer.linePosition(), writer.sectionBottom());
    }
}

TEST(PageWriter, LinesFillPagesInOrderAndEachPageStartsAtTheTopMargin)
{
    RecordingSurface surface;
    PageWriter writer(surface, letter());
    int next = 0;
    const PrintResult result =
        writer.run(PageEvents{[&] { writer.setFont(arial(12)); },
                              {},
                              {},
                              [&] {
                                  EXPECT_DOUBLE_EQ(writer.linePosition(), 1);
                                  EXPECT_DOUBLE_EQ(writer.sectionBottom(), 10);
                                  while (writer.linesLeft() > 0 && next < 100)
                                      writer.printLine(QString::number(next++));
                                  return next < 100;
                              },
                              {}});
    EXPECT_EQ(result.outcome, PrintOutcome::Completed);
    ASSERT_EQ(surface.pageCount(), 3);
    EXPECT_EQ(result.pages, 3);
    QStringList printed;
    for (int page = 0; page < 3; ++page)
        printed += surface.texts(page);
    QStringList expected;
    for (int i = 0; i < 100; ++i)
        expected.append(QString::number(i));
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(surface.texts(0).size(), 46);
    const std::vector<TextRun> runs = surface.textRuns(0);
    const double descent = writer.descent();
    EXPECT_NEAR(runs.front().baseline.y(), 1 + 0.2 - descent, kTolerance);
    EXPECT_NEAR(runs.back().baseline.y(), 10 + 0.2 - descent, kTolerance);
    EXPECT_DOUBLE_EQ(runs.front().baseline.x(), 1);
}

TEST(PageWriter, HeaderAndFooterLinesSitOutsideTheSectionAtTheMargins)
{
    RecordingSurface surface;
    PageWriter writer(surface, PageSetup{PaperCode::Letter, QSizeF(), Orientation::Landscape,
                                         Margins{0.5, 1, 0.75, 1.25}});
    const auto header = [&] {
        writer.setFont(arial(8));
        writer.setSectionTop(1 - writer.lineHeight());
        writer.printHeaderLine(QStringLiteral("Date"), Side::Left);
        writer.printHeaderLine(QStringLiteral("Page 1"), Side::Right);
        writer.setSectionTop(1);
    };
    const auto footer = [&] {
        writer.setFont(arial(8));
        writer.setSectionBottom(writer.sectionBottom() + writer.lineHeight());
        writer.printFooterLine(QStringLiteral("Bottom"), Side::Right);
    };
    ASSERT_EQ(writer.run(PageEvents{{}, header, footer, [] { return false; }, {}}).outcome,
              PrintOutcome::Completed);

    const std::vector<TextRun> runs = surface.textRuns(0);
    ASSERT_EQ(runs.size(), 3u);
    const double line = 8 / 60.0;
    const double descent = writer.descent();
    // The header line ends at the section top (one line above the top margin here).
    EXPECT_NEAR(runs[0].baseline.y(), 1 - line - descent, kTolerance);
    EXPECT_DOUBLE_EQ(runs[0].baseline.x(), 0.5);
    EXPECT_NEAR(runs[1].baseline.x() + writer.textWidth(QStringLiteral("Page 1")), 11 - 0.75,
                kTolerance);
    // The footer line starts half its own line below the lowest a body line reaches (one
    // line below the bottom margin), so the two never touch.
    EXPECT_NEAR(runs[2].baseline.y(), 8.5 - 1.25 + line + line / 2 + line - descent, kTolerance);
    EXPECT_NEAR(runs[2].baseline.x() + writer.textWidth(QStringLiteral("Bottom")), 11 - 0.75,
                kTolerance);
}

TEST(PageWriter, FooterLineNeverOverlapsTheBodysLastLine)
{
    for (const double bodyPoints : {6.0, 10.0, 24.0}) {
        RecordingSurface surface;
        PageWriter writer(surface, PageSetup{PaperCode::Letter, QSizeF(), Orientation::Portrait,
                                             Margins{1, 1, 1, 1}});
        double lastLineBottom = 0;
        const auto body = [&] {
            writer.setFont(arial(bodyPoints));
            while (writer.linesLeft() > 1)
                writer.newLine();
            writer.print(QStringLiteral("last"));
            lastLineBottom = writer.linePosition() + writer.lineHeight();
            return false;
        };
        const auto footer = [&] {
            writer.setFont(arial(8));
            writer.setSectionBottom(writer.sectionBottom() + writer.lineHeight());
            writer.printFooterLine(QStringLiteral("Page 1"), Side::Left);
        };
        ASSERT_EQ(writer.run(PageEvents{{}, {}, footer, body, {}}).outcome,
                  PrintOutcome::Completed);
        const std::vector<TextRun> runs = surface.textRuns(0);
        ASSERT_EQ(runs.size(), 2u);
        const double footerTop = runs[1].baseline.y() + writer.descent() - writer.lineHeight();
        EXPECT_GE(footerTop, lastLineBottom - kTolerance) << bodyPoints << " pt body";
        EXPECT_GE(footerTop, 10 + 8 / 60.0 - kTolerance) << bodyPoints << " pt body";
    }
}

class TabsTest : public testing::Test {
protected:
    TabsTest()
    {
        surface.beginPage();
        writer.setFont(arial(10));
        writer.setLinePosition(2);
        writer.addTab(TabStop{1.5, Justify::Left, 2, 4, Borders{}, std::nullopt});
        writer.addTab(TabStop{std::nullopt, Justify::Right, 1.5, 0, Borders{true, true, true, true},
                              std::nullopt});
        writer.addTab(TabStop{std::nullopt, Justify::Centre, 1, 10,
                              Borders{false, true, false, true}, QColor(Qt::gray)});
    }
    std::vector<PageItem> drawn()
    {
        EXPECT_TRUE(surface.endPage());
        return surface.pages().back().items;
    }

    RecordingSurface surface;
    PageWriter writer{surface, letter()};
};

TEST_F(TabsTest, TextStartEndAndUsableWidth)
{
    ASSERT_EQ(writer.tabCount(), 3);
    struct Case {
        int tab;
        double start, end, usable;
    };
    const Case cases[] = {
        {1, 1.54, 3.46, 1.92}, {2, 3.5, 5, 1.5}, {3, 5.1, 5.9, 0.8}, {0, 0, 0, 0}, {4, 0, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tab);
        EXPECT_NEAR(writer.tabTextStart(c.tab), c.start, kTolerance);
        EXPECT_NEAR(writer.tabTextEnd(c.tab), c.end, kTolerance);
        EXPECT_NEAR(writer.tabUsableWidth(c.tab), c.usable, kTolerance);
    }
}

TEST_F(TabsTest, CellsAreJustifiedAndClippedToTheirStopWithItsLinesAndShade)
{
    const QString longText =
        QStringLiteral("A description far too long for a column of two inches");
    writer.printCells({longText, QStringLiteral("12.50"), QStringLiteral("mid"),
                       QStringLiteral("no tab for me")});
    const double width = writer.textWidth(QStringLiteral("12.50"));
    const double middle = writer.textWidth(QStringLiteral("mid"));
    const double line = 10 / 60.0;
    const double baseline = 2 + line - writer.descent();

    std::vector<TextRun> runs;
    std::vector<LineItem> lines;
    std::vector<ShadeItem> shades;
    for (const PageItem &item : drawn()) {
        if (auto *run = std::get_if<TextRun>(&item))
            runs.push_back(*run);
        else if (auto *rule = std::get_if<LineItem>(&item))
            lines.push_back(*rule);
        else if (auto *shade = std::get_if<ShadeItem>(&item))
            shades.push_back(*shade);
    }
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, longText);
    EXPECT_NEAR(runs[0].baseline.x(), 1.54, kTolerance);
    EXPECT_EQ(runs[0].clip, QRectF(QPointF(1.54, 2), QPointF(3.46, 2 + line)));
    EXPECT_NEAR(runs[1].baseline.x(), 5 - width, kTolerance);
    EXPECT_FALSE(runs[1].clip.isValid()) << "a text that fits its cell needs no clip";
    EXPECT_NEAR(runs[1].baseline.y(), baseline, kTolerance);
    EXPECT_NEAR(runs[2].baseline.x(), 5.1 + (0.8 - middle) / 2, kTolerance);

    // Tab 2 has all four lines, tab 3 its right and bottom ones.
    const std::vector<std::pair<QPointF, QPointF>> expectedLines{
        {{3.5, 2}, {3.5, 2 + line}},      {{5, 2}, {5, 2 + line}}, {{3.5, 2}, {5, 2}},
        {{3.5, 2 + line}, {5, 2 + line}}, {{6, 2}, {6, 2 + line}}, {{5, 2 + line}, {6, 2 + line}}};
    ASSERT_EQ(lines.size(), expectedLines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].from, expectedLines[i].first);
        EXPECT_EQ(lines[i].to, expectedLines[i].second);
    }
    ASSERT_EQ(shades.size(), 1u);
    EXPECT_EQ(shades[0].rect, QRectF(5, 2, 1, line));
}

TEST_F(TabsTest, ANewLineOrARestartGoesBackToTheFirstTab)
{
    writer.printCells({QStringLiteral("a")});
    writer.printCells({QStringLiteral("b")});
    writer.restartTabs();
    writer.printCellsLine({QStringLiteral("c")});
    writer.printCells({QStringLiteral("d")});
    const std::vector<PageItem> items = drawn();
    std::vector<double> starts;
    for (const PageItem &item : items) {
        if (auto *run = std::get_if<TextRun>(&item))
            starts.push_back(run->baseline.x());
    }
    EXPECT_EQ(starts,
              (std::vector<double>{1.54, 5 - writer.textWidth(QStringLiteral("b")), 1.54, 1.54}));
}

TEST_F(TabsTest, BoxLinesTakeTheirWidthOrTheTabsOwnLines)
{
    const double line = 10 / 60.0;
    writer.drawTabBoxLines(BoxLine::ofWidth(0.02), BoxLine::none(), BoxLine::tabOwn(),
                           BoxLine::tabOwn());
    writer.drawTabBoxLines(BoxLine::none(), BoxLine::tabOwn(), BoxLine::ofWidth(0.01),
                           BoxLine::none());
    writer.drawTabBoxLines(BoxLine::tabOwn(), BoxLine::tabOwn(), BoxLine::tabOwn(),
                           BoxLine::tabOwn());
    std::vector<LineItem> lines;
    for (const PageItem &item : drawn())
        lines.push_back(std::get<LineItem>(item));
    // Tab 1 has no lines of its own; tab 2 all four; tab 3 right and bottom.
    struct Expected {
        QPointF from, to;
        double width;
    };
    const std::vector<Expected> expected{{{1.5, 2}, {1.5, 2 + line}, 0.02},
                                         {{5, 2}, {5, 2 + line}, 0},
                                         {{3.5, 2}, {5, 2}, 0.01},
                                         {{6, 2}, {6, 2 + line}, 0},
                                         {{5, 2 + line}, {6, 2 + line}, 0}};
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].from, expected[i].from);
        EXPECT_EQ(lines[i].to, expected[i].to);
        EXPECT_DOUBLE_EQ(lines[i].width, expected[i].width);
    }
}

TEST(PageWriter, AnOriginShiftMovesAndClipsEverythingToItsBand)
{
    RecordingSurface surface;
    PageWriter writer(surface, letter());
    surface.beginPage();
    writer.setFont(arial(10));
    const QRectF band(3, 4, 2.5, 1);
    writer.setOrigin(QPointF(2, 3), band);
    writer.setLinePosition(1.2);
    writer.print(QStringLiteral("label")); // at the label's own left margin of 1
    writer.moveTo(QPointF(0.5, 1.5));
    writer.lineTo(QPointF(5.5, 1.5)); // crosses the band's both sides
    writer.lineTo(QPointF(5.5, 9));   // never inside the band
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::white);
    writer.drawBitmap(picture, QRectF(3, 1, 1, 0.5)); // right half outside the band
    writer.drawBitmap(picture, QRectF(9, 9, 1, 0.5)); // wholly outside
    writer.setOrigin({}, {});
    writer.print(QStringLiteral("sheet"));
    ASSERT_TRUE(surface.endPage());

    const std::vector<TextRun> runs = surface.textRuns(0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[0].baseline.x(), 3, kTolerance);
    EXPECT_NEAR(runs[0].baseline.y(), 1.2 + 3 + writer.lineHeight() - writer.descent(), kTolerance);
    EXPECT_EQ(runs[0].clip, band);
    EXPECT_FALSE(runs[1].clip.isValid());
    const std::vector<LineItem> lines = surface.lines(0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].from, QPointF(3, 4.5));
    EXPECT_EQ(lines[0].to, QPointF(5.5, 4.5));
    const std::vector<PictureItem> pictures = [&] {
        std::vector<PictureItem> found;
        for (const PageItem &item : surface.pages()[0].items) {
            if (auto *p = std::get_if<PictureItem>(&item))
                found.push_back(*p);
        }
        return found;
    }();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].target, QRectF(5, 4, 0.5, 0.5));
    EXPECT_EQ(pictures[0].image.size(), QSize(50, 50));
}

TEST(PageWriter, ASharedCellEdgeIsDrawnOnceButTheSameLineOnAnotherLabelIsNot)
{
    RecordingSurface surface;
    PageWriter writer(surface, letter());
    surface.beginPage();
    const Borders sides{true, true, false, false};
    writer.addTab(TabStop{1.0, Justify::Left, 1, 0, sides, std::nullopt});
    writer.addTab(TabStop{std::nullopt, Justify::Left, 1, 0, sides, std::nullopt});
    writer.printCells({QStringLiteral("a"), QStringLiteral("b")});
    for (double labelTop : {0.0, 2.0}) {
        writer.setOrigin(QPointF(0, labelTop), QRectF(0, labelTop, 8.5, 2));
        writer.moveTo(QPointF(0.5, 1.5));
        writer.lineTo(QPointF(3.5, 1.5));
    }
    ASSERT_TRUE(surface.endPage());
    std::vector<double> xs;
    std::vector<double> ys;
    for (const LineItem &line : surface.lines(0))
        (line.from.x() == line.to.x() ? xs : ys)
            .push_back(line.from.x() == line.to.x() ? line.from.x() : line.from.y());
    EXPECT_EQ(xs, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(ys, (std::vector<double>{1.5, 3.5}));
}

TEST(PageWriter, APictureFarFinerThanPrintersResolveIsScaledOnceForAllItsPlaces)
{
    RecordingSurface surface;
    PageWriter writer(surface, letter());
    surface.beginPage();
    QImage photo(3000, 2000, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QImage icon(40, 40, QImage::Format_RGB32);
    icon.fill(Qt::red);
    writer.drawBitmap(photo, QRectF(1, 1, 1, 0.5));
    writer.drawBitmap(photo, QRectF(3, 1, 1, 0.5));
    writer.drawBitmap(icon, QRectF(5, 1, 1, 1));
    ASSERT_TRUE(surface.endPage());
    std::vector<QImage> images;
    for (const PageItem &item : surface.pages()[0].items)
        images.push_back(std::get<PictureItem>(item).image);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].size(), QSize(300, 150));
    EXPECT_EQ(images[0].cacheKey(), images[1].cacheKey());
    EXPECT_EQ(images[2].cacheKey(), icon.cacheKey()) << "a picture coarser than that is left alone";
    EXPECT_EQ(
        surface.pictureRects(0),
        (std::vector<QRectF>{QRectF(1, 1, 1, 0.5), QRectF(3, 1, 1, 0.5), QRectF(5, 1, 1, 1)}));
}

// A surface whose device fails where a test wants it to.
class FailingSurface : public RecordingSurface {
public:
    bool refuseDocument = false;
    int failAtPage = 0;

private:
    bool openDevice() override
    {
        setErrorText(QStringLiteral("No space left on device"));
        return !refuseDocument && RecordingSurface::openDevice();
    }
    bool deliverPage(const RecordedPage &page) override
    {
        return pageCount() + 1 != failAtPage && RecordingSurface::deliverPage(page);
    }
};

TEST(PageWriterRun, EventsRunInOrderAndAfterPrintRunsOnEveryPath)
{
    enum class Stop { None, Abort, Throw, DeviceFails, DocumentRefused };
    struct Case {
        const char *name;
        Stop stop;
        PrintOutcome outcome;
        QString error;
        QString events;
        int pages;
    };
    const QString full = QStringLiteral(
        "before,header1,body1,footer1,header2,body2,footer2,header3,body3,footer3,after");
    const Case cases[] = {
        {"completed", Stop::None, PrintOutcome::Completed, {}, full, 3},
        {"aborted in the body",
         Stop::Abort,
         PrintOutcome::Cancelled,
         {},
         QStringLiteral("before,header1,body1,footer1,header2,body2,after"),
         1},
        {"an event throws", Stop::Throw, PrintOutcome::Failed,
         QStringLiteral("Record locked by another user."),
         QStringLiteral("before,header1,body1,footer1,header2,body2,after"), 1},
        {"the device fails", Stop::DeviceFails, PrintOutcome::Failed,
         QStringLiteral("No space left on device"),
         QStringLiteral("before,header1,body1,footer1,header2,body2,footer2,after"), 1},
        {"no document", Stop::DocumentRefused, PrintOutcome::Failed,
         QStringLiteral("No space left on device"), QStringLiteral("before,after"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FailingSurface surface;
        surface.refuseDocument = c.stop == Stop::DocumentRefused;
        surface.failAtPage = c.stop == Stop::DeviceFails ? 2 : 0;
        PageWriter writer(surface, letter());
        QStringList events;
        const auto page = [&writer] { return QString::number(writer.pageNumber()); };
        const PrintResult result = writer.run(
            PageEvents{[&] { events << QStringLiteral("before"); },
                       [&] { events << QStringLiteral("header") + page(); },
                       [&] { events << QStringLiteral("footer") + page(); },
                       [&] {
                           events << QStringLiteral("body") + page();
                           if (writer.pageNumber() == 2 && c.stop == Stop::Abort)
                               writer.abort();
                           if (writer.pageNumber() == 2 && c.stop == Stop::Throw)
                               throw std::runtime_error("Record locked by another user.");
                           return writer.pageNumber() < 3;
                       },
                       [&] { events << QStringLiteral("after"); }});
        EXPECT_EQ(events.join(u','), c.events);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.pages, c.pages);
        const bool begun = c.stop != Stop::DocumentRefused;
        EXPECT_EQ(surface.documentEnded(), c.outcome == PrintOutcome::Completed);
        EXPECT_EQ(surface.documentAbandoned(), begun && c.outcome != PrintOutcome::Completed);
    }
}

TEST(PageWriterRun, ACancelWhileEventsAreServedStopsBeforeTheNextPage)
{
    RecordingSurface surface;
    PageWriter writer(surface, letter());
    int served = 0;
    int bodies = 0;
    const PrintResult result = writer.run(PageEvents{{}, {}, {}, [&] { return ++bodies < 50; }, {}},
                                          RunControl{[&] {
                                                         ++served;
                                                         writer.abort();
                                                     },
                                                     {}});
    EXPECT_EQ(result.outcome, PrintOutcome::Cancelled);
    EXPECT_EQ(served, 1);
    EXPECT_EQ(bodies, 0);
    EXPECT_TRUE(surface.documentAbandoned());
}

TEST(PageWriterRun, EventsAreServedAtMostAboutEveryThirtyMilliseconds)
{
    RecordingSurface surface;
    PageWriter writer(surface, letter());
    int served = 0;
    int bodies = 0;
    ASSERT_EQ(writer
                  .run(PageEvents{{}, {}, {}, [&] { return ++bodies < 200; }, {}},
                       RunControl{[&] { ++served; }, {}})
                  .outcome,
              PrintOutcome::Completed);
    EXPECT_GE(served, 1); // at the first page, so the window shows the job has begun
    EXPECT_LT(served, 10);
}

TEST(PageWriterRun, StatusFillsInThePageAndBothLines)
{
    RecordingSurface surface;
    PageWriter writer(surface, letter());
    QStringList statuses;
    ASSERT_EQ(writer
                  .run(PageEvents{[&] {
                                      writer.setStatusFormat(
                                          QStringLiteral("Printing Page %p\r%0\r%1 100%"));
                                  },
                                  {},
                                  {},
                                  [&] {
                                      writer.setStatusLine(0,
                                                           QStringLiteral("Printing Report Page"));
                                      writer.setStatusLine(1, QStringLiteral("%p stays"));
                                      return writer.pageNumber() < 2;
                                  },
                                  {}},
                       RunControl{{}, [&](const QString &status) { statuses << status; }})
                  .outcome,
              PrintOutcome::Completed);
    EXPECT_EQ(
        statuses,
        (QStringList{QStringLiteral("Printing Page 0\r\r 100%"),
                     QStringLiteral("Printing Page 1\r\r 100%"),
                     QStringLiteral("Printing Page 1\rPrinting Report Page\r 100%"),
                     QStringLiteral("Printing Page 1\rPrinting Report Page\r%p stays 100%"),
                     QStringLiteral("Printing Page 2\rPrinting Report Page\r%p stays 100%")}));
}

} // namespace

namespace {

// A private-use character outside the Basic Multilingual Plane.
constexpr char32_t kBeyondTheBasicPlane = 0xF0001;

// What a printout that drew `texts` (its own text, no record's) says of missing glyphs.
QString noticeAfterPrinting(const QStringList &texts, const FontSpec &font = arial(10))
{
    RecordingSurface surface;
    PageWriter writer(surface, letter());
    return writer
        .run(PageEvents{[&] { writer.setFont(font); },
                        {},
                        {},
                        [&] {
                            for (const QString &text : texts)
                                writer.printLine(text);
                            return false;
                        },
                        {}})
        .notice;
}

// Only characters that print as glyphs are checked: a tab or line break left in a field,
// combining accents and invisible joiners are no missing glyphs, in any style.
TEST(PageWriterGlyphs, OnlyCharactersThatNoFontDrawsAreTold)
{
    for (const char32_t character : {numora::test::kUncoveredCharacter, kBeyondTheBasicPlane}) {
        if (const QString drawn = numora::test::uncoveredCharacterDrawn(character); !drawn.isEmpty())
            GTEST_SKIP() << drawn.toStdString();
    }
    const QString lacking = QString::fromLatin1(kMissingGlyphsNotice).arg(QString::fromLatin1(kThisPrintout));
    const QString uncovered = numora::test::uncoveredCharacter();
    FontSpec boldItalic = arial(10);
    boldItalic.bold = boldItalic.italic = true;
    struct Case {
        const char *what;
        QStringList texts;
        FontSpec font;
        QString notice;
    };
    const Case cases[] = {
        {"plain text", {QStringLiteral("Morgan dollar 1881-S")}, arial(10), QString()},
        {"controls", {QStringLiteral("Morgan\tdollar\r\n1881\u0085\u0001\u001B\u007F")}, arial(10), QString()},
        {"combining accent", {QStringLiteral("Bre\u0301sil")}, boldItalic, QString()},
        {"joiners", {QStringLiteral("a\u200Db\u200Cc\u2060d")}, arial(10), QString()},
        {"private use", {QStringLiteral("Morgan"), QStringLiteral("dollar ") + uncovered}, arial(10), lacking},
        {"in another font", {uncovered}, boldItalic, lacking},
        {"past the basic plane", {QStringLiteral("Mint ") + QString::fromUcs4(&kBeyondTheBasicPlane, 1)}, arial(10), lacking},
    };
    for (const Case &given : cases)
        EXPECT_EQ(noticeAfterPrinting(given.texts, given.font), given.notice) << given.what;
}

} // namespace
