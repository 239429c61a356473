// The picture field driven offscreen as the user drives it: loading a file and writing
// the record, pasting, the read-only state, the tool bar and the print hand-off.

#include "editors/widgets/full_slide_window.h"
#include "editors/widgets/multi_img_control.h"
#include "editors/widgets/picture_canvas.h"
#include "scanning/widgets/picture_scanning.h"
#include "editors/picture_files.h"
#include "editors/test_pictures.h"
#include "support/coin_table.h"
#include "support/context_menus.h"
#include "support/qt_printers.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace numora::editors {
namespace {

using test::gradientPicture;
using test::largestChannelDifference;
using test::twoCoinScan;
namespace column = test::column;

// Counts pictureChanged while it lives; lives no longer than the field it listens to.
struct ChangeCounter {
    explicit ChangeCounter(TMultiImgControl &field)
        : connection(QObject::connect(&field, &TMultiImgControl::pictureChanged, [this] { ++count; }))
    {
    }
    ~ChangeCounter() { QObject::disconnect(connection); }
    ChangeCounter(const ChangeCounter &) = delete;
    ChangeCounter &operator=(const ChangeCounter &) = delete;
    QMetaObject::Connection connection;
    int count = 0;
};

class PictureControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        test::createCoinTable(folder.path());
        test::openTable(table, folder.path());
        test::appendCoin(table, 1, {"Florin"});
        control.setColumn(column::Picture);
        control.setPrompt(&prompt);
        QGuiApplication::clipboard()->clear();
    }

    void storeAndPost(TDbMultiImgControl &field)
    {
        table.edit();
        field.storeIntoRecord(table);
        table.post();
    }

    // Right-clicks the control and reports whether a menu opened (closing it again).
    bool rightClickOpensMenu()
    {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                opened = true;
                popup->close();
            }
        });
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), control.mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(&control, &click);
        QCoreApplication::processEvents();
        return opened;
    }

    // The menu's tool bar item, as the menu shows it now.
    QAction *toolBarItem()
    {
        control.preparedMenu();
        return control.action(PictureCommand::ToolBar);
    }

    // Right-clicks the picture at `at` (in the picture's view) and clicks `item`.
    void chooseFromMenuAt(QPoint at, const QString &item) { test::chooseFromContextMenu(pictureView(), at, item); }

    QWidget *pictureView() { return control.findChild<PictureCanvas *>(); }

    // The picture field on screen at actual size, so that the view's pixels are the
    // picture's.
    void showAtActualSize(const QImage &picture)
    {
        control.setAutoStretch(false);
        control.resize(400, 300);
        control.show();
        control.activateWindow(); // the keys of the crop go to the active window
        control.setPicture(picture);
        QCoreApplication::processEvents();
    }

    test::TempFolder folder;
    store::Table table;
    test::ScriptedPrompt prompt;
    TDbMultiImgControl control;
};

TEST_F(PictureControlTest, ALoadedFileIsWrittenToTheRecordAndReadBack)
{
    const QString path = folder.file("coin.png");
    ASSERT_TRUE(savePictureFile(gradientPicture(64, 48), path));
    ChangeCounter changed(control);
    ASSERT_TRUE(control.loadFile(path));
    EXPECT_EQ(changed.count, 1);
    EXPECT_TRUE(control.isModified());
    EXPECT_EQ(control.fileName(), path);
    storeAndPost(control);
    EXPECT_TRUE(table.bytes(column::Picture).startsWith("BM"));

    TDbMultiImgControl other;
    other.setColumn(column::Picture);
    ChangeCounter otherChanged(other);
    ASSERT_TRUE(other.readFromRecord(table));
    EXPECT_EQ(largestChannelDifference(other.picture(), gradientPicture(64, 48)), 0);
    EXPECT_FALSE(other.isModified());
    EXPECT_EQ(otherChanged.count, 0);

    // A missing file clears the picture, as when the record's file went away.
    ASSERT_TRUE(other.loadFile(folder.file("gone.png")));
    EXPECT_TRUE(other.isEmpty());
    storeAndPost(other);
    EXPECT_TRUE(table.isNull(column::Picture));
}

TEST_F(PictureControlTest, PastingTakesThePictureFromTheClipboard)
{
    QAction *paste = control.action(PictureCommand::Paste);
    QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_FALSE(control.pastePicture());
    EXPECT_TRUE(control.isEmpty());

    const QImage picture = gradientPicture(20, 30);
    QGuiApplication::clipboard()->setImage(picture);
    ASSERT_TRUE(paste->isEnabled());
    ChangeCounter changed(control);
    paste->trigger();
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(largestChannelDifference(control.picture(), picture), 0);
    EXPECT_TRUE(control.isModified());
}

TEST_F(PictureControlTest, ReadOnlyKeepsThePictureReadableButUnchangeable)
{
    QGuiApplication::clipboard()->setImage(gradientPicture(4, 4));
    control.setPicture(gradientPicture(10, 10));
    EXPECT_TRUE(rightClickOpensMenu());

    control.setReadOnly(true);
    EXPECT_TRUE(control.isEnabled());
    for (PictureCommand command : {PictureCommand::Clear, PictureCommand::Load, PictureCommand::Paste,
                                   PictureCommand::ScreenCapture, PictureCommand::Scan})
        EXPECT_FALSE(control.action(command)->isEnabled()) << control.action(command)->text().toStdString();
    for (PictureCommand command : {PictureCommand::Save, PictureCommand::Copy, PictureCommand::Print,
                                   PictureCommand::FullScreen, PictureCommand::AutoStretch})
        EXPECT_TRUE(control.action(command)->isEnabled()) << control.action(command)->text().toStdString();
    EXPECT_FALSE(rightClickOpensMenu());

    control.setReadOnly(false);
    EXPECT_TRUE(control.action(PictureCommand::Clear)->isEnabled());
    EXPECT_TRUE(control.action(PictureCommand::Paste)->isEnabled());
    // Scanning follows read-only where SANE can be loaded, and its hint says why not elsewhere.
    const QString noScanning = scanning::scanningUnavailableReason();
    for (PictureCommand command : {PictureCommand::Scan, PictureCommand::SelectScanner})
        EXPECT_EQ(control.action(command)->isEnabled(), noScanning.isEmpty());
}

TEST_F(PictureControlTest, TheToolBarShowsOnlyInAWideEnoughControl)
{
    QStringList hints;
    for (QToolButton *button : control.findChildren<QToolButton *>())
        hints << button->toolTip();
    EXPECT_EQ(hints, QStringList({"Clear", "Load", "Save", "Copy", "Paste", "Screen Capture", "Print",
                                  "Scan", "Full Screen", "Auto Stretch"}));

    control.show();
    control.resize(210, 200);
    EXPECT_TRUE(control.isToolBarShown());
    EXPECT_EQ(toolBarItem()->text(), "Hide &Tool Bar");
    control.resize(209, 200);
    EXPECT_FALSE(control.isToolBarShown());
    EXPECT_EQ(toolBarItem()->text(), "Show &Tool Bar");

    control.setSpeedBarVisible(false);
    control.resize(300, 200);
    EXPECT_FALSE(control.isToolBarShown());
    EXPECT_FALSE(toolBarItem()->isVisible());
}

// The tool bar shows the desktop theme's pictures of its commands, as the speed bars do,
// not whatever the style had nearest (a CD drive for Scan).
TEST_F(PictureControlTest, TheToolBarTakesItsIconsFromTheDesktopTheme)
{
    const QString themes = folder.file("icons");
    const QStringList names{"edit-clear", "document-open", "document-save", "edit-copy", "edit-paste",
                            "camera-photo", "document-print", "scanner", "view-fullscreen", "zoom-fit-best"};
    QDir().mkpath(themes + "/collector/16x16");
    QFile index(themes + "/collector/index.theme");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    ASSERT_GT(index.write("[Icon Theme]\nName=collector\nDirectories=16x16\n\n[16x16]\nSize=16\n"), 0);
    index.close();
    QImage square(16, 16, QImage::Format_RGB32);
    square.fill(Qt::darkBlue);
    for (const QString &name : names)
        ASSERT_TRUE(square.save(themes + "/collector/16x16/" + name + ".png"));
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeBefore = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes});
    QIcon::setThemeName("collector");

    TDbMultiImgControl themed;
    QStringList shown;
    for (QToolButton *button : themed.findChildren<QToolButton *>())
        shown << button->icon().name();
    EXPECT_EQ(shown, names);

    QIcon::setThemeName(themeBefore);
    QIcon::setThemeSearchPaths(searchPaths);
}

TEST_F(PictureControlTest, PrintHandsThePictureToThePrinter)
{
    QList<QSize> printed;
    control.setPrintFunction([&](const QImage &picture, QWidget *) { printed << picture.size(); });
    control.action(PictureCommand::Print)->trigger();
    control.setPicture(gradientPicture(12, 7));
    control.action(PictureCommand::Print)->trigger();
    EXPECT_EQ(printed, QList<QSize>({QSize(12, 7)}));
}

TEST_F(PictureControlTest, FullScreenShowsThePictureAndAutoStretchFitsIt)
{
    control.action(PictureCommand::FullScreen)->trigger();
    EXPECT_EQ(control.findChild<FullSlideWindow *>(), nullptr) << "nothing to show";

    control.setPicture(gradientPicture(40, 20));
    control.action(PictureCommand::FullScreen)->trigger();
    auto *slide = control.findChild<FullSlideWindow *>(QStringLiteral("FullSlide"));
    ASSERT_NE(slide, nullptr);
    slide->resize(800, 600);
    EXPECT_EQ(slide->pictureRect().size(), QSize(40, 20));
    slide->autoStretchAction()->trigger();
    EXPECT_EQ(slide->pictureRect().size(), QSize(800, 400));
    slide->close();
}

TEST_F(PictureControlTest, TrimmingNeedsAPictureAndAChangeableField)
{
    const PictureCommand trimming[] = {PictureCommand::Crop, PictureCommand::RotateLeft,
                                       PictureCommand::RotateRight, PictureCommand::FitToCoin};
    const struct {
        const char *name;
        bool withPicture;
        bool readOnly;
        bool enabled;
    } cases[] = {
        {"no picture", false, false, false},
        {"a picture", true, false, true},
        {"a picture, read-only", true, true, false},
        {"no picture, read-only", false, true, false},
    };
    for (const auto &c : cases) {
        control.setReadOnly(c.readOnly);
        control.setPicture(c.withPicture ? gradientPicture(8, 8) : QImage());
        control.preparedMenu();
        for (PictureCommand command : trimming)
            EXPECT_EQ(control.action(command)->isEnabled(), c.enabled)
                << c.name << ": " << control.action(command)->text().toStdString();
    }
}

// The user drags over the picture and presses Enter to crop, or Esc to keep it whole.
TEST_F(PictureControlTest, CropIsDraggedOverThePictureAndAppliedByEnter)
{
    const struct {
        const char *name;
        bool drag;
        Qt::Key key;
        QSize expected;
        QPoint topRightFrom; // where the stored picture's top right pixel was in the scan
    } cases[] = {
        {"Enter after a drag crops", true, Qt::Key_Return, {50, 30}, {59, 20}},
        {"Esc after a drag keeps the picture", true, Qt::Key_Escape, {120, 80}, {119, 0}},
        {"Enter without a drag keeps the picture", false, Qt::Key_Return, {120, 80}, {119, 0}},
    };
    for (const auto &c : cases) {
        showAtActualSize(twoCoinScan());
        storeAndPost(control);
        ChangeCounter changed(control);
        chooseFromMenuAt({5, 5}, QStringLiteral("Crop"));
        QWidget *view = pictureView();
        if (c.drag) {
            QTest::mousePress(view, Qt::LeftButton, {}, {10, 20});
            QTest::mouseMove(view, {40, 40});
            QTest::mouseRelease(view, Qt::LeftButton, {}, {60, 50});
        }
        QTest::keyClick(QApplication::focusWidget(), c.key);
        storeAndPost(control);
        const QImage stored = fromStoredBitmap(table.bytes(column::Picture));
        EXPECT_EQ(stored.size(), c.expected) << c.name;
        ASSERT_FALSE(stored.isNull()) << c.name;
        EXPECT_EQ(stored.pixel(stored.width() - 1, 0), twoCoinScan().pixel(c.topRightFrom)) << c.name;
        EXPECT_EQ(changed.count, stored.size() == QSize(120, 80) ? 0 : 1) << c.name;
    }
}

// Fit keeps the coin the user right-clicked; on the bed, the larger coin; a bed without a
// coin is left as it is and the user is told why.
TEST_F(PictureControlTest, FitToCoinKeepsTheCoinPointedAt)
{
    const struct {
        const char *name;
        QImage scan;
        QPoint rightClick;
        QSize expected;
        QPoint coinPixel; // where the coin's colour is in the fitted picture
        QRgb coinColour;
    } cases[] = {
        {"on the small coin", twoCoinScan(), {95, 45}, {25, 25}, {12, 12}, qRgb(120, 120, 130)},
        {"on the large coin", twoCoinScan(), {30, 30}, {47, 47}, {23, 23}, qRgb(140, 90, 40)},
        {"on the bed between them", twoCoinScan(), {65, 5}, {47, 47}, {23, 23}, qRgb(140, 90, 40)},
    };
    for (const auto &c : cases) {
        showAtActualSize(c.scan);
        chooseFromMenuAt(c.rightClick, QStringLiteral("Fit to Coin"));
        EXPECT_EQ(control.picture().size(), c.expected) << c.name;
        EXPECT_EQ(control.picture().pixel(c.coinPixel), c.coinColour) << c.name;
        EXPECT_TRUE(control.isModified()) << c.name;
    }

    QImage emptyBed(60, 40, QImage::Format_RGB32);
    emptyBed.fill(qRgb(235, 235, 230));
    showAtActualSize(emptyBed);
    chooseFromMenuAt({30, 20}, QStringLiteral("Fit to Coin"));
    EXPECT_EQ(control.picture().size(), QSize(60, 40));
    EXPECT_EQ(prompt.texts(), QStringList({"Fit to Coin found no coin: nothing in the picture stands out from its "
                                           "background.\rThe picture is left as it is."}));
}

} // namespace
} // namespace numora::editors
