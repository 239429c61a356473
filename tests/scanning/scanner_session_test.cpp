// The scanner session against SANE's test backend: finding devices, what a device
// offers, previews and area scans, cancelling mid-scan, and failures the user must hear
// about with what to do.

#include "scanning/scanner_session.h"
#include "scanning/scanner_worker.h"
#include "support/sane_test_backend.h"

#include <QEventLoop>
#include <QImage>

#include <gtest/gtest.h>

#include <optional>

using namespace numora;
using namespace numora::scanning;

namespace {

// Everything one job reported; run() waits on the event loop until the job's last signal.
struct Outcome {
    QList<ScannerDevice> devices;
    std::optional<DeviceCapabilities> capabilities;
    QImage picture;
    bool cancelled = false;
    std::optional<ScannerFailure> failure;
    QList<int> percents;
};

class Jobs {
public:
    explicit Jobs(ScannerSession &session) : worker_(session.worker())
    {
        QObject::connect(worker_, &ScannerWorker::devicesListed, &loop_, [this](const QList<ScannerDevice> &found) {
            outcome_.devices = found;
            loop_.quit();
        });
        QObject::connect(worker_, &ScannerWorker::deviceOpened, &loop_,
                         [this](const QString &, const DeviceCapabilities &offered) {
                             outcome_.capabilities = offered;
                             loop_.quit();
                         });
        QObject::connect(worker_, &ScannerWorker::progressed, &loop_,
                         [this](int percent) { outcome_.percents.append(percent); });
        QObject::connect(worker_, &ScannerWorker::scanned, &loop_, [this](const QImage &picture) {
            outcome_.picture = picture;
            loop_.quit();
        });
        QObject::connect(worker_, &ScannerWorker::scanCancelled, &loop_, [this] {
            outcome_.cancelled = true;
            loop_.quit();
        });
        QObject::connect(worker_, &ScannerWorker::failed, &loop_, [this](const ScannerFailure &failure) {
            outcome_.failure = failure;
            loop_.quit();
        });
    }

    template <typename Start>
    Outcome run(Start start)
    {
        outcome_ = {};
        start();
        loop_.exec();
        return outcome_;
    }

private:
    ScannerWorker *worker_;
    QEventLoop loop_;
    Outcome outcome_;
};

const QString kDevice = QStringLiteral("test:0");

ScanArea wholeBed()
{
    return {};
}

} // namespace

TEST(ScannerSession, FindsTheConfiguredDevicesAndWhatTheyOffer)
{
    test::SaneTestBackend backend;
    ScannerSession session;
    ASSERT_TRUE(session.isAvailable()) << qPrintable(session.unavailableReason());
    Jobs jobs(session);

    const Outcome listed = jobs.run([&] { session.listDevices(); });
    ASSERT_EQ(listed.devices.size(), 2);
    EXPECT_EQ(listed.devices[0].name, QStringLiteral("test:0"));
    EXPECT_EQ(listed.devices[1].name, QStringLiteral("test:1"));
    EXPECT_TRUE(listed.devices[0].label().contains(QStringLiteral("test:0")));

    const Outcome opened = jobs.run([&] { session.openDevice(kDevice); });
    ASSERT_TRUE(opened.capabilities) << qPrintable(opened.failure ? opened.failure->text : QString());
    EXPECT_TRUE(opened.capabilities->resolutions.contains(300));
    EXPECT_TRUE(opened.capabilities->resolutions.contains(75));
    EXPECT_TRUE(opened.capabilities->modes.contains(QStringLiteral("Color")));
    EXPECT_TRUE(opened.capabilities->modes.contains(QStringLiteral("Gray")));
    EXPECT_EQ(opened.capabilities->bed, QSizeF(200, 200));
}

// The picture is the area times the resolution, in the mode asked for; a preview with no
// area takes the whole bed.
TEST(ScannerSession, ScansTheAreaAtTheResolutionAndModeAskedFor)
{
    test::SaneTestBackend backend;
    ScannerSession session;
    Jobs jobs(session);
    struct Case {
        ScanArea area;
        int dpi;
        const char *mode;
        QImage::Format format;
    };
    const Case cases[] = {
        {wholeBed(), 50, "Gray", QImage::Format_Grayscale8},
        {{10, 20, 60, 50}, 150, "Color", QImage::Format_RGB888},
        {{10, 20, 60, 50}, 300, "Color", QImage::Format_RGB888},
        {{0, 0, 100, 100}, 300, "Gray", QImage::Format_Grayscale8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dpi);
        const Outcome scanned =
            jobs.run([&] { session.scan(kDevice, {c.area, c.dpi, QString::fromLatin1(c.mode)}); });
        ASSERT_FALSE(scanned.failure) << qPrintable(scanned.failure->text);
        const ScanArea area = c.area.isEmpty() ? ScanArea{0, 0, 200, 200} : c.area;
        const QSize expected = pixelSizeOf(area, c.dpi);
        EXPECT_NEAR(scanned.picture.width(), expected.width(), 1);
        EXPECT_NEAR(scanned.picture.height(), expected.height(), 1);
        EXPECT_EQ(scanned.picture.format(), c.format);
        ASSERT_FALSE(scanned.percents.isEmpty());
        EXPECT_EQ(scanned.percents.back(), 100);
    }
}

// Cancel is pressed while the picture comes in: the scan ends without a picture, and
// the device scans again afterwards.
TEST(ScannerSession, CancelMidScanStopsTheScanAndLeavesTheDeviceUsable)
{
    test::SaneTestBackend backend;
    ScannerSession session;
    Jobs jobs(session);
    // Heard on the scanner thread, so the cancel lands while reading is still going on.
    const QMetaObject::Connection atFirstPiece = QObject::connect(
        session.worker(), &ScannerWorker::progressed, session.worker(), [&](int) { session.cancel(); },
        Qt::DirectConnection);
    const ScanRequest large{{0, 0, 200, 200}, 300, QStringLiteral("Color")};
    const Outcome cancelled = jobs.run([&] { session.scan(kDevice, large); });
    QObject::disconnect(atFirstPiece);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.picture.isNull());
    EXPECT_FALSE(cancelled.failure);
    ASSERT_FALSE(cancelled.percents.isEmpty());
    EXPECT_LT(cancelled.percents.back(), 100);

    // A cancel pressed when nothing is scanning stops nothing later.
    session.cancel();
    const Outcome again = jobs.run([&] { session.scan(kDevice, {{0, 0, 20, 20}, 75, {}}); });
    EXPECT_FALSE(again.cancelled);
    EXPECT_FALSE(again.picture.isNull());
}

// What the device reports reaches the user as what failed, what to do, and SANE's words.
// SANE reads the backend's configuration reliably only at a process's first start, and
// each case needs its own, so each case is a test of its own.
struct DeviceFailure {
    const char *status;
    const char *advice;
    const char *saneWords;
};

class DeviceFailures : public testing::TestWithParam<DeviceFailure> {};

TEST_P(DeviceFailures, SayWhatFailedAndWhatToDo)
{
    const DeviceFailure &c = GetParam();
    test::SaneTestBackend backend({QStringLiteral("read-status-code \"%1\"").arg(QLatin1String(c.status))});
    ScannerSession session;
    Jobs jobs(session);
    const Outcome failed = jobs.run([&] { session.scan(kDevice, {{0, 0, 50, 50}, 100, {}}); });
    ASSERT_TRUE(failed.failure);
    EXPECT_TRUE(failed.failure->text.startsWith(QStringLiteral("Could not scan with the scanner \"test:0\".")))
        << qPrintable(failed.failure->text);
    EXPECT_TRUE(failed.failure->text.contains(QLatin1String(c.advice))) << qPrintable(failed.failure->text);
    EXPECT_EQ(failed.failure->detail, QLatin1String(c.saneWords));
    EXPECT_TRUE(failed.picture.isNull());
}

INSTANTIATE_TEST_SUITE_P(ScannerSession, DeviceFailures,
                         testing::Values(DeviceFailure{"SANE_STATUS_IO_ERROR", "scanimage -L", "Error during device I/O"},
                                         DeviceFailure{"SANE_STATUS_JAMMED", "jammed: clear it", "Document feeder jammed"},
                                         DeviceFailure{"SANE_STATUS_DEVICE_BUSY", "in use by another program",
                                                       "Device busy"},
                                         DeviceFailure{"SANE_STATUS_COVER_OPEN", "cover is open",
                                                       "Scanner cover is open"}));

// The remembered scanner was unplugged: there is no such device any more.
TEST(ScannerSession, AVanishedDeviceCannotBeOpened)
{
    test::SaneTestBackend backend;
    ScannerSession session;
    Jobs jobs(session);
    const Outcome opened = jobs.run([&] { session.openDevice(QStringLiteral("test:7")); });
    ASSERT_TRUE(opened.failure);
    EXPECT_FALSE(opened.capabilities);
    EXPECT_TRUE(opened.failure->text.startsWith(QStringLiteral("Could not open the scanner \"test:7\".")))
        << qPrintable(opened.failure->text);
    const Outcome scanned = jobs.run([&] { session.scan(QStringLiteral("test:7"), {}); });
    ASSERT_TRUE(scanned.failure);
    EXPECT_TRUE(scanned.picture.isNull());
}

// Without libsane the session says why and takes jobs without doing anything.
TEST(ScannerSession, WithoutTheLibraryScanningIsOffWithTheReason)
{
    ScannerSession session("libsane-not-installed.so.1");
    EXPECT_FALSE(session.isAvailable());
    EXPECT_TRUE(session.unavailableReason().contains(QStringLiteral("libsane1")))
        << qPrintable(session.unavailableReason());
    EXPECT_EQ(session.worker(), nullptr);
    session.listDevices();
    session.scan(kDevice, {});
    session.cancel();
    session.waitUntilIdle();
}
