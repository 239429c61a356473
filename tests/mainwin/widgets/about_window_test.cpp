// The About window and the splash say which build this is and show the program's own
// icon: the drawing the desktop's menu shows, not a generic picture of the toolkit's.

#include "mainwin/widgets/about_window.h"
#include "platform/program_icon.h"

#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <string>
#include <gtest/gtest.h>

namespace numora::mainwin {
namespace {

QString versionWords()
{
    return QStringLiteral("Version %1 (%2-bit)").arg(QStringLiteral(NUMORA_BUILD_VERSION)).arg(sizeof(void *) * 8);
}

// The picture rendered from packaging/icons at build time, as it lies on disk.
QImage renderedIcon(const QString &relative)
{
    return QImage(QStringLiteral(NUMORA_ICON_DIR "/") + relative);
}

QImage picture(const QIcon &icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage();
}

// Where two pictures differ, for the failure message; empty when they are the same. A
// pixmap keeps its colours premultiplied by their opacity, so the pictures are compared
// that way, a step of rounding apart.
std::string difference(const QImage &shownImage, const QImage &expectedImage)
{
    const QImage shown = shownImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage expected = expectedImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (shown.size() != expected.size())
        return "sizes differ";
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            differing += std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                         std::abs(qBlue(a) - qBlue(b)) > 1 || std::abs(qAlpha(a) - qAlpha(b)) > 1;
        }
    return differing ? std::to_string(differing) + " pixels differ" : std::string();
}

TEST(AboutWindow, ShowsTheBuildsVersionAndTheProgramsIconOnceGrown)
{
    for (const auto use : {AboutWindow::Use::About, AboutWindow::Use::Splash}) {
        AboutWindow window(use);
        window.show();
        QStringList texts;
        const QLabel *iconLabel = nullptr;
        for (const QLabel *label : window.findChildren<QLabel *>()) {
            if (label->pixmap().isNull())
                texts << label->text();
            else
                iconLabel = label;
        }
        EXPECT_TRUE(texts.contains(versionWords())) << texts.join(" | ").toStdString();
        EXPECT_FALSE(texts.join(' ').contains(QStringLiteral("3.0")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.iconSize() == QSize(48, 48); }, 10000));
        ASSERT_NE(iconLabel, nullptr);
        EXPECT_EQ(difference(iconLabel->pixmap().toImage(),
                             renderedIcon(QStringLiteral("hicolor/48x48/apps/numora.png"))),
                  "");
    }
}

// QApplication::setWindowIcon gives every window this icon; the tray gets its own variant,
// which must not fall back to the program's detailed drawing or to nothing.
TEST(ProgramIcon, EveryWindowSizeAndTheTrayComeFromTheRenderedDrawings)
{
    for (const int size : {16, 22, 32, 48, 128})
        EXPECT_EQ(difference(picture(platform::programIcon(), size),
                             renderedIcon(QStringLiteral("hicolor/%1x%1/apps/numora.png").arg(size))),
                  "")
            << size;
    const QImage tray = picture(platform::trayIcon(), 22);
    EXPECT_EQ(difference(tray, renderedIcon(QStringLiteral("tray/22.png"))), "");
    EXPECT_NE(difference(tray, picture(platform::programIcon(), 22)), "");
}

// The same version the About window shows, on the command line of the real program.
TEST(ProgramVersion, TheProgramAnswersWithTheBuildsVersion)
{
    QProcess program;
    program.start(QStringLiteral(NUMORA_PROGRAM), {QStringLiteral("--version")});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()),
              QStringLiteral("numora " NUMORA_BUILD_VERSION "\n"));
}

} // namespace
} // namespace numora::mainwin
