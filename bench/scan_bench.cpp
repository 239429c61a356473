// Measures scanning a coin into a record as a collector does it, offscreen, with SANE's
// test backend as the scanner: a 300-dpi scan of a 10 x 10 cm area through the picture
// field's Scan window, then the record saved with Alt+PgDn. The figure that matters is
// how long the window stops answering: a 5 ms timer on the window thread records the
// longest gap between two of its ticks while the scan runs and the record is saved.
//
// Usage: scan_bench [--records N] [--dir D]

#include "bench_support.h"
#include "core/progress.h"
#include "database/record_schema.h"
#include "editors/widgets/multi_img_control.h"
#include "mainwin/widgets/main_window.h"
#include "mainwin/widgets/record_form_pages.h"
#include "scanning/scan_geometry.h"
#include "scanning/widgets/scan_preview.h"
#include "scanning/widgets/scan_window.h"
#include "support/sane_test_backend.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

using namespace numora;
using bench::require;
using bench::ReportingPrompt;

namespace {

constexpr int kPicture = 26;
constexpr int kDpi = 300;
const scanning::ScanArea kCoin{20, 20, 120, 120}; // 10 x 10 cm

// The longest time between two ticks of a 5 ms timer while it runs.
class GapRecorder {
public:
    GapRecorder()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, since_.nsecsElapsed() / 1e6);
            since_.restart();
        });
    }
    void start()
    {
        longest_ = 0;
        since_.start();
        timer_.start(5);
    }
    double stop()
    {
        timer_.stop();
        return std::max(longest_, since_.nsecsElapsed() / 1e6);
    }

private:
    QTimer timer_;
    QElapsedTimer since_;
    double longest_ = 0;
};

template <typename Condition>
void waitFor(Condition done)
{
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QPushButton *button(const QDialog &window, const QString &text)
{
    for (QPushButton *candidate : window.findChildren<QPushButton *>())
        if (candidate->text().remove(u'&') == text)
            return candidate;
    return nullptr;
}

void click(QWidget *target, const QPoint &at, QEvent::Type type)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// In the Scan window: 300 dpi, the coin's area dragged on the bed, Scan pressed.
void scanTheCoin(scanning::ScanWindow &window, GapRecorder &gaps)
{
    QPushButton *scan = button(window, QStringLiteral("Scan"));
    waitFor([&] { return scan->isEnabled(); });
    auto *resolution = window.findChild<QComboBox *>(QStringLiteral("Resolution"));
    resolution->setCurrentIndex(resolution->findData(kDpi));
    auto *preview = window.findChild<scanning::ScanPreview *>();
    const QRectF rect = scanning::previewRectOf(kCoin, preview->bedRect().size(), QSizeF(200, 200));
    click(preview, rect.topLeft().toPoint(), QEvent::MouseButtonPress);
    click(preview, rect.bottomRight().toPoint(), QEvent::MouseMove);
    click(preview, rect.bottomRight().toPoint(), QEvent::MouseButtonRelease);
    gaps.start();
    scan->click();
}

int run(quint32 records, const QString &root)
{
    test::SaneTestBackend backend;
    settings::RunSettings settings = bench::generatedCollection(root, records);
    ReportingPrompt prompt;
    NoProgress progress;
    mainwin::TForm3 window(settings, prompt, progress);
    window.start();
    window.show();
    QApplication::processEvents();
    auto &form = *qobject_cast<mainwin::RecordFormPages *>(window.formPages());
    auto *field = qobject_cast<editors::TMultiImgControl *>(form.showField(kPicture - 1));
    require(field != nullptr, "finding the picture field");

    GapRecorder gaps;
    QElapsedTimer total;
    QTimer::singleShot(0, [&] {
        waitFor([] { return qobject_cast<scanning::ScanWindow *>(QApplication::activeModalWidget()) != nullptr; });
        total.start();
        scanTheCoin(*qobject_cast<scanning::ScanWindow *>(QApplication::activeModalWidget()), gaps);
    });
    field->findChild<QToolButton *>(QStringLiteral("XBITMAP_7"))->click();
    require(!field->picture().isNull(), "the scan");
    const double scanned = total.nsecsElapsed() / 1e6;
    const QSize pixels = field->picture().size();
    const double scanGap = gaps.stop();
    gaps.start();
    QKeyEvent save(QEvent::KeyPress, Qt::Key_PageDown, Qt::AltModifier);
    QApplication::sendEvent(window.focusWidget() ? window.focusWidget() : &window, &save);
    QApplication::processEvents();
    const double saveGap = gaps.stop();
    const double saved = total.nsecsElapsed() / 1e6;

    const QSize expected = scanning::pixelSizeOf(kCoin, kDpi);
    std::printf("scanned %d x %d pixels (area x dpi gives %d x %d)\n", pixels.width(), pixels.height(),
                expected.width(), expected.height());
    std::printf("%-48s %9.2f ms\n", "scan, from Scan pressed to the picture shown", scanned);
    std::printf("%-48s %9.2f ms\n", "scan and record saved", saved);
    std::printf("%-48s %9.2f ms   (target < 50 ms)\n", "longest gap between processed events", std::max(scanGap, saveGap));
    std::printf("  %-46s %9.2f ms\n", "of it while scanning", scanGap);
    std::printf("  %-46s %9.2f ms\n", "of it while saving the record", saveGap);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBench(QCoreApplication::arguments(), run);
}
