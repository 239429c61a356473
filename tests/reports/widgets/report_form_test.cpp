#include "reports/widgets/report_form.h"

#include "print/missing_glyphs.h"
#include "print/recording_surface.h"
#include "reports/print_run.h"
#include "reports/report_fixture.h"
#include "reports/report_run.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"
#include "support/writing_scripts.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace numora::reports {
namespace {

using test::ScriptedPrompt;

// Pages of about 30 ms each, serving events as the page writer does, until done or
// aborted; the time the run ended is kept.
class FakeRun : public PrintRun {
public:
    bool printer = false;
    int pages = 3;
    QString failure;
    int runs = 0;
    QElapsedTimer clock;
    qint64 endedAt = -1;

    FakeRun() { clock.start(); }

    bool needsPrinter() const override { return printer; }
    void abort() override { aborted_ = true; }

    print::PrintResult run(const print::RunControl &control) override
    {
        ++runs;
        print::PrintResult result;
        for (int page = 1; page <= pages && !aborted_; ++page) {
            control.statusChanged(QStringLiteral("Printing Page %1\rPrinting Report Page\r").arg(page));
            QThread::msleep(30);
            control.serveEvents();
            result.pages = page;
        }
        if (aborted_)
            result.outcome = print::PrintOutcome::Cancelled;
        else if (!failure.isEmpty())
            result = {print::PrintOutcome::Failed, failure, result.pages};
        endedAt = clock.elapsed();
        return result;
    }

private:
    bool aborted_ = false;
};

QPushButton *button(TReportForm &form) { return form.findChild<QPushButton *>(); }

TEST(ReportFormTest, ACompletedRunSaysSoAndClosesHalfASecondLater)
{
    FakeRun run;
    ScriptedPrompt prompt;
    TReportForm form(run, prompt);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Report Status Screen"));
    EXPECT_EQ(button(form)->text(), QStringLiteral("&Cancel"));
    form.show();

    ASSERT_TRUE(QTest::qWaitFor([&] { return run.endedAt >= 0; }, 5000));
    EXPECT_EQ(form.statusText(), QStringLiteral("\nReport Completed!"));
    EXPECT_EQ(button(form)->text(), QStringLiteral("OK"));
    EXPECT_TRUE(form.isVisible());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 5000));
    const qint64 openAfterEnd = run.clock.elapsed() - run.endedAt;
    EXPECT_GE(openAfterEnd, 450);
    EXPECT_LT(openAfterEnd, 3000);
    EXPECT_EQ(form.result().outcome, print::PrintOutcome::Completed);
    EXPECT_EQ(form.result().pages, 3);
    EXPECT_EQ(form.QDialog::result(), QDialog::Accepted);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST(ReportFormTest, CancellingARunWaitsForOk)
{
    const std::vector<std::pair<const char *, std::function<void(TReportForm &)>>> ways = {
        {"Cancel", [](TReportForm &form) { QTest::mouseClick(button(form), Qt::LeftButton); }},
        {"Escape", [](TReportForm &form) { QTest::keyClick(&form, Qt::Key_Escape); }},
    };
    for (const auto &[way, cancel] : ways) {
        FakeRun run;
        run.pages = 10000;
        ScriptedPrompt prompt;
        TReportForm form(run, prompt);
        // The run holds the thread; the cancel comes while it serves events.
        QString statusWhileRunning;
        bool wasRunning = false;
        QTimer::singleShot(150, &form, [&, cancel = cancel] {
            wasRunning = form.running();
            statusWhileRunning = form.statusText();
            cancel(form);
        });
        form.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return run.endedAt >= 0; }, 5000)) << way;
        EXPECT_TRUE(wasRunning) << way;
        EXPECT_TRUE(statusWhileRunning.startsWith(QStringLiteral("Printing Page "))) << way;
        EXPECT_EQ(run.runs, 1) << way;
        EXPECT_EQ(form.result().outcome, print::PrintOutcome::Cancelled) << way;
        EXPECT_EQ(form.statusText(), QStringLiteral("\nReport Canceled!")) << way;
        EXPECT_EQ(button(form)->text(), QStringLiteral("OK")) << way;
        QTest::qWait(1000);
        EXPECT_TRUE(form.isVisible()) << way << ": a cancelled run waits for the user";
        QTest::mouseClick(button(form), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible()) << way;
        EXPECT_EQ(form.QDialog::result(), QDialog::Rejected) << way;
    }
}

// A preview closed while its pages were still coming: the run stops and the window goes
// without a "Report Canceled!" to confirm.
TEST(ReportFormTest, AnAbandonedRunStopsAndClosesWithoutWaitingForOk)
{
    FakeRun run;
    run.pages = 10000;
    ScriptedPrompt prompt;
    TReportForm form(run, prompt);
    QTimer::singleShot(150, &form, [&] { form.abandon(); });
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.endedAt >= 0; }, 5000));
    EXPECT_EQ(form.result().outcome, print::PrintOutcome::Cancelled);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.QDialog::result(), QDialog::Rejected);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST(ReportFormTest, APrinterRunWithoutAPrinterWarnsAndCloses)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    FakeRun run;
    run.printer = true;
    ScriptedPrompt prompt;
    TReportForm form(run, prompt);
    QElapsedTimer shown;
    shown.start();
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 5000));
    EXPECT_GE(shown.elapsed(), 450);
    EXPECT_EQ(run.runs, 0);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QString::fromLatin1(kNoPrinterMessage));
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(form.result().outcome, print::PrintOutcome::Cancelled);
}

TEST(ReportFormTest, AFailedRunShowsItsReasonOnce)
{
    FakeRun run;
    run.failure = QStringLiteral("No space left on device");
    ScriptedPrompt prompt;
    TReportForm form(run, prompt);
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 5000));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(prompt.shown[0].detail, run.failure);
    EXPECT_EQ(form.result().outcome, print::PrintOutcome::Failed);
}

// The report's own run in the window: a PDF file and the preview's spool need no printer,
// and the spool's pages stay for the preview after the window has gone.
TEST(ReportFormTest, AReportRunsToPdfAndSpoolWithoutAPrinter)
{
    test::ReportFixture fixture;
    for (int record = 1; record <= 120; ++record)
        fixture.add(test::ReportRecord{QStringLiteral("Coin %1").arg(record), QStringLiteral("1.50")});
    fixture.definition.addEntry(test::report_field::Description, 250);
    fixture.definition.addEntry(test::report_field::Cost, 120);
    const ReportSources sources{.table = fixture.table(),
                                .fieldNames = fixture.fieldNames,
                                .dateFormatOf = [](int) { return settings::DateFormat::MonthDayYear; },
                                .today = QStringLiteral("12/13/2026"),
                                .printStart = {},
                                .printEnd = {}};
    test::TempFolder folder;
    const QString pdf = folder.file(QStringLiteral("report.pdf"));

    struct Case {
        const char *destination;
        std::unique_ptr<ReportRun> run;
    };
    Case cases[] = {
        {"pdf", ReportRun::toPdf({fixture.definition}, sources, pdf)},
        {"spool", ReportRun::toSpool({fixture.definition}, sources)},
    };
    for (Case &c : cases) {
        EXPECT_FALSE(c.run->needsPrinter()) << c.destination;
        ScriptedPrompt prompt;
        TReportForm form(*c.run, prompt);
        form.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 10000)) << c.destination;
        EXPECT_TRUE(prompt.shown.empty()) << c.destination;
        EXPECT_EQ(form.result().outcome, print::PrintOutcome::Completed) << c.destination;
        EXPECT_GT(form.result().pages, 1) << c.destination;
        const std::unique_ptr<print::PageSpool> spool = c.run->takeSpool();
        if (std::string(c.destination) == "spool") {
            ASSERT_NE(spool, nullptr);
            EXPECT_EQ(spool->pageCount(), form.result().pages);
            EXPECT_TRUE(spool->page(form.result().pages - 1).has_value());
        } else {
            EXPECT_EQ(spool, nullptr);
            EXPECT_GT(QFileInfo(pdf).size(), 0);
        }
    }
    EXPECT_TRUE(ReportRun::toPrinter({fixture.definition}, sources, std::make_unique<print::RecordingSurface>())
                    ->needsPrinter());
}

// Coins whose names hold a character no installed font has, over several pages: the PDF
// is still written, and the user hears of it once, at the end, with the first record.
TEST(ReportFormTest, CharactersNoFontHasAreToldOnceAfterThePrintout)
{
    if (const QString drawn = test::uncoveredCharacterDrawn(); !drawn.isEmpty())
        GTEST_SKIP() << drawn.toStdString();
    const QString uncovered = test::uncoveredCharacter();
    test::ReportFixture fixture;
    for (int record = 1; record <= 120; ++record) {
        const bool lacking = record % 40 == 7;
        fixture.add(test::ReportRecord{QStringLiteral("Coin %1%2").arg(record).arg(lacking ? uncovered : QString())});
    }
    fixture.definition.addEntry(test::report_field::Description, 250);
    test::TempFolder folder;
    const QString pdf = folder.file(QStringLiteral("report.pdf"));
    const std::unique_ptr<ReportRun> run =
        ReportRun::toPdf({fixture.definition},
                         {.table = fixture.table(),
                          .fieldNames = fixture.fieldNames,
                          .dateFormatOf = [](int) { return settings::DateFormat::MonthDayYear; },
                          .today = QStringLiteral("12/13/2026"),
                          .printStart = {},
                          .printEnd = {}},
                         pdf);
    ScriptedPrompt prompt;
    TReportForm form(*run, prompt);
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 10000));
    EXPECT_EQ(form.result().outcome, print::PrintOutcome::Completed);
    EXPECT_GT(form.result().pages, 1);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompt.shown[0].text, QString::fromLatin1(print::kMissingGlyphsNotice)
                                        .arg(QStringLiteral("record 7 (Coin 7%1)").arg(uncovered)));
}

} // namespace
} // namespace numora::reports
