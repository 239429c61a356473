#include "reports/widgets/report_preview.h"

#include "print/page_spool.h"
#include "print/page_writer.h"
#include "print/recording_surface.h"
#include "reports/print_run.h"
#include "reports/spool_replay.h"
#include "reports/widgets/preview_session.h"
#include "support/scripted_prompt.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace numora::reports {
namespace {

using test::ScriptedPrompt;

// A printout of numbered pages into its own spool, each page taking `pageMs`, serving
// events as every printout does; its end hook is remembered.
class SpoolingRun : public PrintRun {
public:
    explicit SpoolingRun(int pages, int pageMs = 0) : pages_(pages), pageMs_(pageMs) {}

    print::PageSpool spool;
    bool endHookRan = false;
    print::PrintResult result;

    bool needsPrinter() const override { return false; }
    void abort() override
    {
        if (writer_)
            writer_->abort();
    }
    print::PrintResult run(const print::RunControl &control) override
    {
        print::PageWriter writer(spool, {});
        writer_ = &writer;
        print::PageEvents events;
        events.body = [&] {
            writer.printLine(QStringLiteral("Page text %1").arg(writer.pageNumber()));
            QThread::msleep(pageMs_);
            return writer.pageNumber() < pages_;
        };
        events.afterPrint = [this] { endHookRan = true; };
        result = writer.run(events, control);
        writer_ = nullptr;
        return result;
    }

private:
    int pages_;
    int pageMs_;
    print::PageWriter *writer_ = nullptr;
};

QPushButton *button(QWidget &window, const char *text)
{
    for (QPushButton *candidate : window.findChildren<QPushButton *>())
        if (candidate->text() == QLatin1String(text))
            return candidate;
    ADD_FAILURE() << "no button " << text;
    return nullptr;
}

QLineEdit *field(QWidget &window, const char *name)
{
    return window.findChild<QLineEdit *>(QLatin1String(name));
}

QLabel *caption(TRptPreviewForm &preview)
{
    for (QLabel *label : preview.findChildren<QLabel *>())
        if (label->text().contains(QLatin1String(" of ")))
            return label;
    return nullptr;
}

void type(QLineEdit *line, const QString &text)
{
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text);
}

// A finished spool of `pages` pages.
struct FinishedSpool {
    explicit FinishedSpool(int pages) : run(pages)
    {
        EXPECT_EQ(run.run({}).outcome, print::PrintOutcome::Completed);
    }
    SpoolingRun run;
};

TRptPreviewForm *openPreview()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *preview = qobject_cast<TRptPreviewForm *>(window);
            preview && preview->isVisible())
            return preview;
    return nullptr;
}

TEST(ReportPreviewTest, PageFieldTakesEffectOnEnterOrLeavingAndLandsOnAPageThatExists)
{
    FinishedSpool pages(5);
    ScriptedPrompt prompt;
    TRptPreviewForm preview(pages.run.spool, preview::RulerUnit::Inches, prompt);
    preview.show();
    QApplication::setActiveWindow(&preview);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Report Preview"));
    EXPECT_EQ(caption(preview)->text(), QStringLiteral("Page 1 of 5"));
    EXPECT_FALSE(button(preview, "Prev Page")->isEnabled());

    QLineEdit *page = field(preview, "pageField");
    QLineEdit *zoom = field(preview, "zoomField");
    const struct {
        const char *typed;
        bool byEnter; // else by leaving the field
        int page;
    } steps[] = {
        {"3", true, 3}, {"99", false, 5}, {"abc", true, 5}, {"0", false, 1}, {"2", false, 2}};
    for (const auto &step : steps) {
        type(page, QString::fromLatin1(step.typed));
        if (step.byEnter)
            QTest::keyClick(page, Qt::Key_Return);
        else
            zoom->setFocus();
        EXPECT_EQ(preview.currentPage(), step.page) << step.typed;
        EXPECT_EQ(page->text(), QString::number(step.page)) << step.typed;
        EXPECT_EQ(caption(preview)->text(), QStringLiteral("Page %1 of 5").arg(step.page));
    }
    button(preview, "Next Page")->click();
    button(preview, "Next Page")->click();
    button(preview, "Next Page")->click();
    EXPECT_EQ(preview.currentPage(), 5);
    EXPECT_FALSE(button(preview, "Next Page")->isEnabled());

    // The page already shown, typed again, leaves the view where the user scrolled it.
    preview.setZoom(200);
    QScrollBar *vertical = preview.findChild<QScrollArea *>()->verticalScrollBar();
    vertical->setValue(vertical->maximum() / 2);
    const int scrolled = vertical->value();
    ASSERT_GT(scrolled, 0);
    type(page, QStringLiteral("5"));
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(vertical->value(), scrolled);
    // Another page starts at its top.
    type(page, QStringLiteral("4"));
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(vertical->value(), 0);
}

TEST(ReportPreviewTest, ZoomFieldClampsAndAppliesOnlyAChangedValue)
{
    FinishedSpool pages(1);
    ScriptedPrompt prompt;
    TRptPreviewForm preview(pages.run.spool, preview::RulerUnit::Centimetres, prompt);
    preview.show();
    QApplication::setActiveWindow(&preview);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    QLineEdit *zoom = field(preview, "zoomField");
    QLineEdit *page = field(preview, "pageField");
    const QString point = QLocale().decimalPoint();
    EXPECT_EQ(zoom->text(), QStringLiteral("100") + point + QStringLiteral("0"));

    const struct {
        const char *typed;
        bool byEnter;
        double zoom;
    } steps[] = {{"0", true, 10},
                 {"100000", false, 800},
                 {"87.25", true, 87.3},
                 {"x", false, 87.3},
                 {"300", false, 300}};
    for (const auto &step : steps) {
        type(zoom, QString::fromLatin1(step.typed));
        if (step.byEnter)
            QTest::keyClick(zoom, Qt::Key_Return);
        else
            page->setFocus();
        EXPECT_DOUBLE_EQ(preview.zoom(), step.zoom) << step.typed;
        EXPECT_EQ(zoom->text(), preview::zoomText(step.zoom, point.front())) << step.typed;
    }

    QScrollBar *horizontal = preview.findChild<QScrollArea *>()->horizontalScrollBar();
    horizontal->setValue(horizontal->maximum());
    const int scrolled = horizontal->value();
    ASSERT_GT(scrolled, 0);
    type(zoom, QStringLiteral("300"));
    QTest::keyClick(zoom, Qt::Key_Return);
    EXPECT_EQ(horizontal->value(), scrolled);

    button(preview, "Zoom In")->click();
    EXPECT_DOUBLE_EQ(preview.zoom(), 400);
    button(preview, "Zoom Whole Page")->click();
    EXPECT_EQ(horizontal->maximum(), 0);
    EXPECT_EQ(preview.findChild<QScrollArea *>()->verticalScrollBar()->maximum(), 0);
}

TEST(SpoolReplayTest, PrintsExactlyTheSpooledPages)
{
    FinishedSpool pages(3);
    auto recorder = std::make_unique<print::RecordingSurface>();
    print::RecordingSurface &recorded = *recorder;
    SpoolReplay replay(pages.run.spool, std::move(recorder), false);
    const print::PrintResult result = replay.run({});
    EXPECT_EQ(result.outcome, print::PrintOutcome::Completed);
    EXPECT_EQ(result.pages, 3);
    ASSERT_EQ(recorded.pageCount(), 3);
    EXPECT_TRUE(recorded.documentEnded());
    for (int index = 0; index < 3; ++index) {
        const std::optional<print::RecordedPage> spooled = pages.run.spool.page(index);
        ASSERT_TRUE(spooled);
        EXPECT_EQ(recorded.texts(index),
                  QStringList{QStringLiteral("Page text %1").arg(index + 1)});
        EXPECT_EQ(recorded.pages()[size_t(index)].items.size(), spooled->items.size());
        EXPECT_EQ(recorded.pages()[size_t(index)].sheet, spooled->sheet);
    }
}

// Runs the preview session; once the preview is open, `step` is called at each turn the
// run gives the window system until it answers that it is through. It must not wait
// itself: the run goes on only between the turns.
void previewWhileRunning(PrintRun &run, print::PageSpool &spool, ScriptedPrompt &prompt,
                         std::function<ReplayTarget()> printTarget,
                         const std::function<bool(TRptPreviewForm &)> &step)
{
    bool through = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (TRptPreviewForm *preview = openPreview(); preview && !through)
            through = step(*preview);
    });
    poll.start(1);
    runPreview({run, spool, preview::RulerUnit::Inches, std::move(printTarget)}, prompt, nullptr);
    EXPECT_TRUE(through);
}

TEST(PreviewSessionTest, OpensWhileThePagesAreStillComingAndDoneCancelsTheRun)
{
    SpoolingRun run(400, 5);
    ScriptedPrompt prompt;
    int pagesWhenOpened = 0;
    previewWhileRunning(run, run.spool, prompt, {}, [&](TRptPreviewForm &preview) {
        if (pagesWhenOpened == 0) {
            pagesWhenOpened = preview.pageCount();
            EXPECT_EQ(preview.currentPage(), 1);
            return false;
        }
        // The count grows while the user looks at the first page.
        if (preview.pageCount() < pagesWhenOpened + 3)
            return false;
        EXPECT_EQ(caption(preview)->text(),
                  QStringLiteral("Page 1 of %1").arg(preview.pageCount()));
        button(preview, "Done")->click();
        return true;
    });
    EXPECT_GE(pagesWhenOpened, 1);
    EXPECT_LT(pagesWhenOpened, 400);
    EXPECT_EQ(run.result.outcome, print::PrintOutcome::Cancelled);
    EXPECT_LT(run.result.pages, 400);
    EXPECT_TRUE(run.endHookRan);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(openPreview(), nullptr);
}

TEST(PreviewSessionTest, PrintWaitsForTheLastPageAndTheSpoolGoesWithTheRun)
{
    auto run = std::make_unique<SpoolingRun>(30, 5);
    ScriptedPrompt prompt;
    print::RecordingSurface *printed = nullptr;
    const auto printTarget = [&] {
        auto recorder = std::make_unique<print::RecordingSurface>();
        printed = recorder.get();
        return ReplayTarget{std::move(recorder), false};
    };
    int pagesAtPrint = -1;
    int printedPages = -1;
    previewWhileRunning(*run, run->spool, prompt, printTarget, [&](TRptPreviewForm &preview) {
        if (pagesAtPrint < 0) {
            pagesAtPrint = preview.pageCount();
            button(preview, "Print")->click();
            EXPECT_EQ(printed, nullptr);
            EXPECT_FALSE(button(preview, "Print")->isEnabled());
            return false;
        }
        if (!printed || !printed->documentEnded())
            return false;
        printedPages = printed->pageCount();
        EXPECT_EQ(caption(preview)->text(), QStringLiteral("Page 1 of 30"));
        button(preview, "Done")->click();
        return true;
    });
    EXPECT_LT(pagesAtPrint, 30);
    EXPECT_EQ(printedPages, 30);
    EXPECT_EQ(run->result.outcome, print::PrintOutcome::Completed);
    const QString spoolFile = run->spool.fileName();
    EXPECT_TRUE(QFileInfo::exists(spoolFile));
    run.reset();
    EXPECT_FALSE(QFileInfo::exists(spoolFile));
}

} // namespace
} // namespace numora::reports
