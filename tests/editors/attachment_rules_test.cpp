// The attachment field's name for a path, and how its application is started.

#include "editors/attachment_rules.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace numora::editors;

namespace {

// The cases mix Windows, POSIX and mixed separators; a path ending in a separator gives an empty
// name, as an empty path does.
TEST(AttachmentRulesTest, TheNameIsWhatFollowsTheLastSeparatorOfEitherKind)
{
    const std::pair<const char *, const char *> cases[] = {
        {"C:\\Pictures\\coin.jpg", "coin.jpg"},
        {"/home/ann/coins/coin 1.jpg", "coin 1.jpg"},
        {"\\\\server\\share/mixed\\obverse.png", "obverse.png"},
        {"coin.jpg", "coin.jpg"},
        {"/home/ann/coins/", ""},
        {"", ""},
    };
    for (const auto &[path, name] : cases)
        EXPECT_EQ(attachmentFileName(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
}

// Going by the cases, "/PLAY" comes first for sndrec32.exe and for MPLAYER.EXE even under a POSIX
// directory, but not for /usr/bin/mplayer.
TEST(AttachmentRulesTest, TheFileIsOneArgumentAfterPlayForTheOldPlayers)
{
    struct Case {
        const char *application, *file;
        QStringList arguments;
    };
    const QString here = QDir::currentPath();
    // The first file, with spaces, a semicolon and $(x), is expected back as a single argument,
    // unchanged.
    const Case cases[] = {
        {"/usr/bin/xdg-open", "/home/ann/my coins/a;b $(x).wav", {"/home/ann/my coins/a;b $(x).wav"}},
        {"C:\\WINDOWS\\sndrec32.exe", "C:\\Sounds\\bell.wav", {"/PLAY", "C:\\Sounds\\bell.wav"}},
        {"/opt/win/MPLAYER.EXE", "/tmp/a.avi", {"/PLAY", "/tmp/a.avi"}},
        {"/usr/bin/mplayer", "/tmp/a.avi", {"/tmp/a.avi"}},
        {"/usr/bin/xdg-open", "--help", {here + "/--help"}},
        {"/usr/bin/xdg-open", "-x/coin.jpg", {here + "/-x/coin.jpg"}},
    };
    for (const Case &c : cases) {
        const ProgramLaunch launch =
            attachmentLaunch(QString::fromUtf8(c.application), QString::fromUtf8(c.file));
        // Every case expects the application back as the program; only the arguments differ.
        EXPECT_EQ(launch.program, QString::fromUtf8(c.application));
        EXPECT_EQ(launch.arguments, c.arguments) << c.file;
    }
}

} // namespace
