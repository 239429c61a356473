/*
 * Checks the progress window's percentage arithmetic, its repaint economy, the look of its
 * percentage bar, and how a ProgressPass shows, titles, centres and hides it. Most tests drive a
 * ProgressWindow through setTotal, setPosition, step and showRecordCounter and read back
 * shownPercentage, barShown or recordCounterText. The painting tests either install an event
 * filter on the bar found inside the window or grab a free-standing bar to an image. A pass is a
 * scoped object: the window is expected to be visible while it lives and hidden once it is
 * destroyed, including by an exception.
 */
#include "platform/progress_window.h"

#include "platform/percentage_bar.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace numora::platform {
namespace {

TEST(ProgressWindowTest, ShowsTheRoundedPercentageOfTheTotal)
{
    struct Case {
        int total;
        int position;
        int shown;
    };
    // Rounding is to nearest: 1 of 3 is 33.3 and shows 33, 2 of 3 is 66.7 and shows 67, 1 of 200
    // is 0.5 and shows 1, 1 of 400 is 0.25 and shows 0. A total of 0 counts as complete, and a
    // position past the total stops at 100.
    const std::vector<Case> cases = {
        {0, 0, 100}, {3, 0, 0},   {3, 1, 33},  {3, 2, 67},  {3, 3, 100},
        {200, 1, 1}, {400, 1, 0}, {3, 4, 100}, {0, 5, 100},
    };
    // One window serves every case, so each setTotal and setPosition pair must replace the
    // previous case's state rather than add to it.
    ProgressWindow window;
    for (const Case &c : cases) {
        window.setTotal(c.total);
        window.setPosition(c.position);
        EXPECT_EQ(window.shownPercentage(), c.shown) << c.position << " of " << c.total;
    }
}

TEST(ProgressWindowTest, StepsCountFromANewTotal)
{
    ProgressWindow window;
    window.setTotal(3);
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i) {
        window.step();
        shown.push_back(window.shownPercentage());
    }
    EXPECT_EQ(shown, (std::vector<int>{33, 67, 100}));

    // A new total restarts the count: after three steps of the old total the window shows 0, and
    // one step of 4 shows 25 rather than carrying the earlier steps over.
    window.setTotal(4);
    EXPECT_EQ(window.shownPercentage(), 0);
    window.step();
    EXPECT_EQ(window.shownPercentage(), 25);
}

// Counts the paint events that reach the object it watches; returning false lets each event
// through, so the bar still paints normally.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Delivers posted events and then processes what they cause, so any repaint scheduled by the last
// change is painted before the next change.
void paintWhatIsPending()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TEST(ProgressWindowTest, TheBarRepaintsOnlyWhenItsPercentageChanges)
{
    ProgressWindow window;
    ProgressPass pass(window);
    window.setTotal(300);
    // Two rounds, so that paints caused by the first round are also finished before the counter is
    // installed and do not add to the count.
    paintWhatIsPending();
    paintWhatIsPending();
    auto *bar = window.findChild<PercentageBar *>();
    ASSERT_NE(bar, nullptr);
    PaintCounter counter;
    bar->installEventFilter(&counter);

    // With a total of 300 the percentage changes only on every third step, giving exactly 100
    // distinct values from 1 to 100.
    for (int record = 0; record < 300; ++record) {
        window.step();
        paintWhatIsPending();
    }
    EXPECT_EQ(counter.paints, 100); // one per percent from 1 to 100, not one per record
}

// A free-standing 200 × 22 bar grabbed to an image, so the fill and frame can be read pixel by
// pixel without showing a window.
QImage barImage(int percentage)
{
    PercentageBar bar;
    bar.resize(200, 22);
    bar.setPercentage(percentage);
    return bar.grab().toImage();
}

TEST(ProgressWindowTest, TheBarFillsInGreenFromTheLeftOnWhiteInsideASunkenFrame)
{
    struct Case {
        int percentage;
        bool greenNearLeft;
        bool greenNearRight;
    };
    // The probe points are 20 and 180 pixels across a 200-pixel bar: at 50 the fill reaches about
    // 100, so the left probe is green and the right one white.
    const std::vector<Case> cases = {{0, false, false}, {50, true, false}, {100, true, true}};
    for (const Case &c : cases) {
        const QImage image = barImage(c.percentage);
        const int middle = image.height() / 2;
        const auto isGreen = [&](int x) {
            const QColor color = image.pixelColor(x, middle);
            // Loose thresholds accept any strong green, whatever the exact shade used.
            return color.green() > 100 && color.red() < 60 && color.blue() < 60;
        };
        const auto isWhite = [&](int x) { return image.pixelColor(x, middle) == Qt::white; };
        const int nearLeft = image.width() / 10;
        const int nearRight = image.width() - nearLeft;
        EXPECT_TRUE(c.greenNearLeft ? isGreen(nearLeft) : isWhite(nearLeft)) << c.percentage;
        EXPECT_TRUE(c.greenNearRight ? isGreen(nearRight) : isWhite(nearRight)) << c.percentage;

        // Sunken: shaded above and to the left, lit below and to the right.
        const QColor shade = image.pixelColor(image.width() / 2, 0);
        // The top and left edges share one grey (low saturation, not light), while the bottom and
        // right edges are white, which is what makes the frame read as sunken.
        EXPECT_EQ(shade, image.pixelColor(0, middle)) << c.percentage;
        EXPECT_LT(shade.saturation(), 20) << c.percentage;
        EXPECT_LT(shade.lightness(), 200) << c.percentage;
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 1), Qt::white)
            << c.percentage;
        EXPECT_EQ(image.pixelColor(image.width() - 1, middle), Qt::white) << c.percentage;
    }
}

// The window must appear with the pass's title, stay on top and be centred on the screen's
// available area within 2 pixels.
TEST(ProgressWindowTest, APassShowsTheWindowCentredOnTopAndHidesItOnEveryExit)
{
    ProgressWindow window;
    EXPECT_FALSE(window.isVisible());
    try {
        ProgressPass pass(window, "Backup Progress");
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowTitle(), "Backup Progress");
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        const QPoint offCentre =
            window.frameGeometry().center() - window.screen()->availableGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 2);
        // While a pass lives the window refuses to close, so close() returns false and the window
        // stays up.
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(window.isVisible());
        throw std::runtime_error("the pass failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(window.isVisible());

    // A pass given no title falls back to "Progress" instead of keeping the previous pass's title.
    ProgressPass nextPass(window);
    EXPECT_EQ(window.windowTitle(), "Progress");
}

// showRecordCounter swaps the bar for a "Record #: n" label; a later setTotal brings the bar back
// and empties the counter text.
TEST(ProgressWindowTest, AnImportShowsItsRecordCounterInsteadOfTheBar)
{
    ProgressWindow window;
    ProgressPass pass(window, QStringLiteral("Importing. Please Wait..."));
    EXPECT_TRUE(window.barShown());
    window.showRecordCounter(0);
    EXPECT_FALSE(window.barShown());
    EXPECT_EQ(window.recordCounterText(), "Record #: 0");
    window.showRecordCounter(1234);
    EXPECT_EQ(window.recordCounterText(), "Record #: 1234");
    // The next pass with a total has its bar back.
    window.setTotal(10);
    EXPECT_TRUE(window.barShown());
    EXPECT_TRUE(window.recordCounterText().isEmpty());
}

// A message steps the window aside; the pass's next report brings it back, centred, and
// a message after the pass ended leaves it gone.
TEST(ProgressWindowTest, AMessageStepsTheWindowAsideUntilThePassReportsAgain)
{
    // Each kind of report must, on its own, bring back a window that stepped aside;
    // stepAsideForMessage is called on the class, not on a window.
    const std::vector<std::pair<const char *, std::function<void(ProgressWindow &)>>> reports = {
        {"step", [](ProgressWindow &window) { window.step(); }},
        {"position", [](ProgressWindow &window) { window.setPosition(2); }},
        {"total", [](ProgressWindow &window) { window.setTotal(5); }},
        {"record counter", [](ProgressWindow &window) { window.showRecordCounter(7); }},
    };
    ProgressWindow window;
    for (const auto &[what, report] : reports) {
        SCOPED_TRACE(what);
        {
            ProgressPass pass(window, QStringLiteral("Exporting. Please Wait..."));
            // Moving the window to the corner first means the centring check after the report
            // proves it was re-centred, not just left in place.
            window.move(0, 0);
            ProgressWindow::stepAsideForMessage();
            EXPECT_FALSE(window.isVisible());
            report(window);
            EXPECT_TRUE(window.isVisible());
            const QPoint offCentre = window.frameGeometry().center() - window.screen()->availableGeometry().center();
            EXPECT_LE(offCentre.manhattanLength(), 2);
            ProgressWindow::stepAsideForMessage();
        }
        // After the pass has gone, the same report must not show the window again.
        report(window);
        EXPECT_FALSE(window.isVisible());
    }
}

} // namespace
} // namespace numora::platform
