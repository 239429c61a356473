// The Scan and Select Scanner windows against SANE's test backend, driven by mouse and
// keys offscreen, and a coin scanned into a record of the real main window and read back
// from the data file through the store.

#include "database/record_schema.h"
#include "editors/widgets/multi_img_control.h"
#include "mainwin/widgets/main_window.h"
#include "mainwin/widgets/record_form_pages.h"
#include "mainwin/widgets/record_list_pane.h"
#include "mainwin/widgets/record_row_button.h"
#include "scanning/scanner_choice.h"
#include "scanning/scanner_session.h"
#include "scanning/widgets/scan_preview.h"
#include "scanning/widgets/scan_window.h"
#include "scanning/widgets/select_scanner_window.h"
#include "support/catalogue_folders.h"
#include "support/modal_dialogs.h"
#include "support/sane_test_backend.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace numora::scanning {
namespace {

void settle()
{
    QApplication::processEvents();
}

// Lets the scanner thread's reports arrive until `done` holds.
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

bool isReady(const ScanWindow &window)
{
    return button(window, QStringLiteral("Scan"))->isEnabled();
}

// Drags on the preview from one point of the bed to another, given in mm.
void dragAround(ScanPreview &preview, const QSizeF &bed, const ScanArea &area)
{
    const QRectF rect = previewRectOf(area, preview.bedRect().size(), bed);
    QTest::mousePress(&preview, Qt::LeftButton, {}, rect.topLeft().toPoint());
    QMouseEvent move(QEvent::MouseMove, rect.bottomRight(), preview.mapToGlobal(rect.bottomRight()), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&preview, &move);
    QTest::mouseRelease(&preview, Qt::LeftButton, {}, rect.bottomRight().toPoint());
}

// Chooses the resolution by typing it, as keyboard users pick from a list.
void chooseResolution(ScanWindow &window, const QString &dpi)
{
    auto *resolution = window.findChild<QComboBox *>(QStringLiteral("Resolution"));
    resolution->setFocus();
    QTest::keyClicks(resolution, dpi);
    ASSERT_EQ(resolution->currentText(), dpi + QStringLiteral(" dpi"));
}

// Previews the bed, drags around `area` and scans it; the window closes with the picture.
void previewDragAndScan(ScanWindow &window, const ScanArea &area, const QString &dpi)
{
    waitFor([&] { return isReady(window); });
    chooseResolution(window, dpi);
    QTest::mouseClick(button(window, QStringLiteral("Preview")), Qt::LeftButton);
    waitFor([&] { return isReady(window); });
    auto *preview = window.findChild<ScanPreview *>();
    dragAround(*preview, QSizeF(200, 200), area);
    QTest::mouseClick(button(window, QStringLiteral("Scan")), Qt::LeftButton);
}

// The picture is the dragged area at the chosen resolution, to within the pixel the
// mouse can be placed on.
void expectScanOf(const QSize &picture, const ScanArea &area, int dpi)
{
    const QSize expected = pixelSizeOf(area, dpi);
    const int slack = dpi * 2 / 25; // a preview pixel is about 0.6 mm of the bed
    EXPECT_NEAR(picture.width(), expected.width(), slack);
    EXPECT_NEAR(picture.height(), expected.height(), slack);
}

TEST(ScanWindow, ScansTheDraggedAreaAtTheChosenResolution)
{
    test::SaneTestBackend backend;
    ScannerSession session;
    test::ScriptedPrompt prompt;
    for (const char *dpi : {"150", "300"}) {
        SCOPED_TRACE(dpi);
        ScanWindow window(session, QStringLiteral("test:0"), prompt);
        window.show();
        const ScanArea coin{20, 30, 60, 55};
        previewDragAndScan(window, coin, QString::fromLatin1(dpi));
        waitFor([&] { return !window.isVisible(); });
        EXPECT_EQ(window.result(), QDialog::Accepted);
        expectScanOf(window.picture().size(), coin, QString::fromLatin1(dpi).toInt());
    }
    EXPECT_TRUE(prompt.shown.empty());
}

TEST(ScanWindow, WithNoScannerItSaysSoAndHowToCheck)
{
    test::SaneTestBackend backend({}, {});
    ScannerSession session;
    test::ScriptedPrompt prompt;
    ScanWindow window(session, QString(), prompt);
    window.show();
    waitFor([&] { return window.statusText().contains(QStringLiteral("scanimage -L")); });
    EXPECT_TRUE(window.statusText().startsWith(QStringLiteral("No scanner was found.")));
    EXPECT_FALSE(button(window, QStringLiteral("Scan"))->isEnabled());
    EXPECT_FALSE(button(window, QStringLiteral("Preview"))->isEnabled());
}

// The remembered scanner is gone: the user hears why once, and the window says what to do.
TEST(ScanWindow, ARememberedScannerThatVanishedIsReportedOnce)
{
    test::SaneTestBackend backend;
    ScannerSession session;
    test::ScriptedPrompt prompt;
    ScanWindow window(session, QStringLiteral("test:9"), prompt);
    window.show();
    waitFor([&] { return !prompt.shown.empty(); });
    settle();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("Could not open the scanner \"test:9\".")));
    EXPECT_TRUE(window.statusText().contains(QStringLiteral("scanimage -L")));
    EXPECT_FALSE(button(window, QStringLiteral("Scan"))->isEnabled());
}

// Closing the window while a large scan runs stops it: the window goes at once, with no
// picture, and the scanner is free for the next scan.
TEST(ScanWindow, ClosingMidScanCancelsAndTheScannerScansAgain)
{
    test::SaneTestBackend backend;
    ScannerSession session;
    test::ScriptedPrompt prompt;
    {
        ScanWindow window(session, QStringLiteral("test:0"), prompt);
        window.show();
        waitFor([&] { return isReady(window); });
        chooseResolution(window, QStringLiteral("600"));
        QTest::mouseClick(button(window, QStringLiteral("Scan")), Qt::LeftButton);
        auto *progress = window.findChild<QProgressBar *>();
        waitFor([&] { return progress->value() > 0; });
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(window.picture().isNull());
    }
    ScanWindow again(session, QStringLiteral("test:0"), prompt);
    again.show();
    previewDragAndScan(again, {0, 0, 20, 20}, QStringLiteral("75"));
    waitFor([&] { return !again.isVisible(); });
    EXPECT_FALSE(again.picture().isNull());
    EXPECT_TRUE(prompt.shown.empty());
}

// Cancel during a scan stops it and leaves the window open for another try.
TEST(ScanWindow, CancelStopsTheScanAndKeepsTheWindow)
{
    test::SaneTestBackend backend;
    ScannerSession session;
    test::ScriptedPrompt prompt;
    ScanWindow window(session, QStringLiteral("test:0"), prompt);
    window.show();
    waitFor([&] { return isReady(window); });
    chooseResolution(window, QStringLiteral("600"));
    QTest::mouseClick(button(window, QStringLiteral("Scan")), Qt::LeftButton);
    auto *progress = window.findChild<QProgressBar *>();
    waitFor([&] { return progress->value() > 0; });
    QTest::mouseClick(button(window, QStringLiteral("Cancel")), Qt::LeftButton);
    waitFor([&] { return isReady(window); });
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.picture().isNull());
    EXPECT_TRUE(prompt.shown.empty());
}

TEST(SelectScannerWindow, ListsTheScannersAndKeepsTheChoice)
{
    test::SaneTestBackend backend;
    ScannerSession session;
    test::ScriptedPrompt prompt;
    test::TempFolder settings;
    SelectScannerWindow window(session, settings.path(), prompt);
    window.show();
    waitFor([&] { return window.deviceList()->count() > 0; });
    ASSERT_EQ(window.deviceList()->count(), 2);
    QTest::mouseClick(button(window, QStringLiteral("Refresh")), Qt::LeftButton);
    waitFor([&] { return button(window, QStringLiteral("Refresh"))->isEnabled(); });
    ASSERT_EQ(window.deviceList()->count(), 2);
    window.deviceList()->setFocus();
    QTest::keyClick(window.deviceList(), Qt::Key_Down);
    QTest::mouseClick(button(window, QStringLiteral("OK")), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(ScannerChoice(settings.path()).read(), QStringLiteral("test:1"));
}

// The real main window on two coins, the first shown, with SANE's test backend as the
// scanner.
class ScanningIntoARecord : public testing::Test {
protected:
    static constexpr int kPicture = 26;

    ScanningIntoARecord() : settings(startedSettings(collection)), window(settings, prompt, progress)
    {
        window.start();
        window.show();
        settle();
        QTest::mouseClick(window.recordList()->rows().at(0), Qt::LeftButton);
        settle();
        auto &form = *qobject_cast<mainwin::RecordFormPages *>(window.formPages());
        field = qobject_cast<editors::TMultiImgControl *>(form.showField(kPicture - 1));
        settle();
    }

    static settings::RunSettings startedSettings(const test::CatalogueFolders &collection)
    {
        collection.writeRecords({{{1, "Aureus"}}, {{1, "Denarius"}}});
        settings::RunSettings settings;
        settings.folders = collection.folders();
        return settings;
    }

    // Presses the field's Scan button and, in the Scan window, previews, drags and scans.
    void scanIntoField(const ScanArea &area, const QString &dpi)
    {
        test::whenShown<ScanWindow>([&](ScanWindow &scan) { previewDragAndScan(scan, area, dpi); });
        QTest::mouseClick(field->findChild<QToolButton *>(QStringLiteral("XBITMAP_7")), Qt::LeftButton);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, key, modifiers);
        settle();
    }

    // The first record's picture as the data file holds it; null when there is none.
    QImage storedPicture() const
    {
        store::Table table;
        collection.open(table, QStringLiteral("data.dbf"));
        table.first();
        return QImage::fromData(table.bytes(database::record_column::fieldColumn(kPicture)));
    }

    test::SaneTestBackend backend;
    test::CatalogueFolders collection;
    settings::RunSettings settings;
    test::ScriptedPrompt prompt;
    NoProgress progress;
    mainwin::TForm3 window;
    editors::TMultiImgControl *field = nullptr;
};

// The whole road: a coin scanned through the picture field's Scan button into a record,
// kept when the user moves on, and read back from the data file with the scan's size.
TEST_F(ScanningIntoARecord, TheStoredPictureHasTheScannedSize)
{
    ASSERT_NE(field, nullptr);
    const ScanArea coin{30, 40, 80, 80};
    scanIntoField(coin, QStringLiteral("150"));
    const QSize scanned = field->picture().size();
    expectScanOf(scanned, coin, 150);
    press(Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(storedPicture().size(), scanned);
    EXPECT_TRUE(prompt.shown.empty()) << qPrintable(prompt.texts().join(u'\n'));
}

// A scan is a change like any other: Undo takes it back and nothing reaches the record.
TEST_F(ScanningIntoARecord, UndoTakesTheScanBack)
{
    ASSERT_NE(field, nullptr);
    scanIntoField({0, 0, 30, 30}, QStringLiteral("75"));
    ASSERT_FALSE(field->picture().isNull());
    press(Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(field->picture().isNull());
    press(Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_TRUE(storedPicture().isNull());
}

} // namespace
} // namespace numora::scanning
