// The file rules of the HTML export: names taken from stored definitions, template
// markers, and emptying the report folder.

#include "html/folder_emptying.h"
#include "html/page_frame.h"
#include "html/page_graphics.h"

#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

namespace numora::html {
namespace {

using numora::test::ScriptedPrompt;
using numora::test::TempFolder;

// A stored graphic path becomes a file name in the report folder from its last component, with
// slashes or backslashes as separators. A name that already ends in .gif or .jpg is kept as it
// stands, in any letter case and whatever format is asked for. Any other name keeps the text
// before its first dot and takes the format's extension, so "logo.big.png" with Gif gives
// "logo.gif". A trailing separator, ".", ".." or an empty path gives no name.
TEST(HtmlFiles, GraphicsAreNamedByTheirLastComponent)
{
    struct Case {
        const char *file;
        ImageFormat format;
        const char *name; // nullptr: no usable name
    };
    const Case cases[] = {
        {"/pictures/logo.GIF", ImageFormat::Jpeg, "logo.GIF"},
        {"C:\\pictures\\logo.jpg", ImageFormat::Gif, "logo.jpg"},
        {"/pictures/logo.big.png", ImageFormat::Gif, "logo.gif"},
        {"/pictures/logo.bmp", ImageFormat::Jpeg, "logo.jpg"},
        {"logo", ImageFormat::Gif, "logo.gif"},
        {"/pictures/", ImageFormat::Gif, nullptr},
        {"C:\\pictures\\..", ImageFormat::Gif, nullptr},
        {"/pictures/.", ImageFormat::Jpeg, nullptr},
        {"", ImageFormat::Gif, nullptr},
    };
    for (const Case &c : cases) {
        // The result is optional: it is compared as a QString only when a name is expected.
        const std::optional<QString> name = convertedGraphicName(c.file, c.format);
        if (c.name)
            EXPECT_EQ(name, QString(c.name)) << c.file;
        else
            EXPECT_FALSE(name) << c.file;
    }
}

// A source that is already JPEG is copied byte for byte under its own name, while a PNG is
// converted to GIF. A relative name found in the report folder is left untouched, even though its
// content is really PNG. None of this asks the user anything.
TEST(HtmlFiles, GraphicsAreCopiedOrConvertedIntoTheReportFolder)
{
    TempFolder source;
    TempFolder report;
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(source.file("photo.JPG"), "JPG"));
    ASSERT_TRUE(picture.save(source.file("paper.png"), "PNG"));
    ASSERT_TRUE(picture.save(report.file("own.gif"), "PNG")); // already in the folder: left alone
    // The bytes are read before the run so that the last check can show the file was not
    // rewritten.
    const QByteArray ownBytes = [&] {
        QFile own(report.file("own.gif"));
        return own.open(QIODevice::ReadOnly) ? own.readAll() : QByteArray();
    }();
    HtmlReportDefinition definition;
    definition.mainPage.attributes.backgroundGraphic = source.file("paper.png");
    definition.mainPage.header.pictureFile = source.file("photo.JPG");
    definition.mainPage.footer.pictureFile = "own.gif"; // relative: from the report folder
    ScriptedPrompt prompt;
    ASSERT_TRUE(preparePageGraphics(definition, report.path(), prompt));
    EXPECT_TRUE(prompt.shown.empty());
    const auto bytesOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(bytesOf(report.file("photo.JPG")), bytesOf(source.file("photo.JPG")));
    // "GIF8" opens every GIF file, so this shows the PNG was converted rather than copied.
    EXPECT_TRUE(bytesOf(report.file("paper.gif")).startsWith("GIF8"));
    EXPECT_EQ(bytesOf(report.file("own.gif")), ownBytes);
}

// A marker counts only when "<!--" comes before it on the same line, and the closing "-->" may be
// missing. The keyword matches in any case, and the letter comes back in upper case. Only the
// letters shown here (A, H, B and F) are accepted, and a missing colon or letter gives 0.
TEST(HtmlFiles, TemplateMarkersNeedACommentBeforeThem)
{
    struct Case {
        const char *line;
        char marker;
    };
    const Case cases[] = {
        {"<!-- BRENLOW:A -->", 'A'},
        {"  <!--brenlow:h", 'H'},
        {"<!-- x --> BrenLow:b", 'B'},
        {"<!-- BRENLOW:F", 'F'},
        {"BRENLOW:A <!-- -->", 0},
        {"<!-- BRENLOW:X -->", 0},
        {"<!-- BRENLOW:", 0},
        {"<!-- BRENLOW A -->", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(templateMarker(c.line), c.marker) << c.line;
}

// Each test gets a report folder with two pages, a hidden file, a subfolder holding a file, and a
// symbolic link to a file outside the report folder.
class FolderEmptyingTest : public testing::Test {
protected:
    void SetUp() override
    {
        report = QDir(root.path()).filePath("report");
        ASSERT_TRUE(QDir().mkpath(report + "/sub"));
        for (const char *name : {"index.htm", "a1.htm", ".hidden"})
            touch(QDir(report).filePath(name));
        touch(QDir(report).filePath("sub/keep.htm"));
        outside = QDir(root.path()).filePath("outside.txt");
        touch(outside);
        // The link lets the tests check that emptying removes neither the link nor the file it
        // points to.
        ASSERT_TRUE(QFile::link(outside, QDir(report).filePath("link.htm")));
    }

    static void touch(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The request names the folder to empty, the program's own folders and the home folder. None
    // of these needs to exist unless a test creates it.
    FolderEmptying request(const QString &folder) const
    {
        return {folder, {QDir(root.path()).filePath("program"), QDir(root.path()).filePath("data")},
                QDir(root.path()).filePath("home")};
    }

    TempFolder root;
    QString report;
    QString outside;
    ScriptedPrompt prompt;
};

// The first call is answered No and must delete nothing. The second call runs after the scripted
// answer is used up and must empty the folder.
TEST_F(FolderEmptyingTest, DeletesRegularFilesOnlyAfterYes)
{
    prompt.answer(Button::No);
    EXPECT_FALSE(emptyReportFolder(request(report), prompt).emptied);
    EXPECT_TRUE(QFile::exists(QDir(report).filePath("index.htm")));

    const FolderEmptyingResult result = emptyReportFolder(request(report), prompt);
    EXPECT_TRUE(result.emptied);
    // Three files are deleted: index.htm, a1.htm and .hidden. The link and the subfolder with its
    // file remain.
    EXPECT_EQ(result.deletedFiles, 3);
    const QString question = "Are you sure you want to delete all files in " + report + " directory?";
    EXPECT_EQ(prompt.texts(), (QStringList{question, question}));
    EXPECT_EQ(prompt.shown[1].buttons, Button::Yes | Button::No);
    // Hidden entries are included in the listing so that the absence of .hidden is really checked.
    EXPECT_EQ(QDir(report).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"link.htm", "sub"}));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(QDir(report).filePath("sub/keep.htm")));
}

// Refusal must hold for paths that only resolve to a protected folder: one with "/../" and a
// trailing slash, and one reached through a symbolic link. The root and an empty path are refused
// too. Each refusal shows one warning and asks no question.
TEST_F(FolderEmptyingTest, RefusesTheProgramsOwnFoldersHomeAndRoot)
{
    for (const char *name : {"program", "data", "home"})
        ASSERT_TRUE(QDir().mkpath(QDir(root.path()).filePath(name)));
    ASSERT_TRUE(QFile::link(QDir(root.path()).filePath("data"), QDir(root.path()).filePath("data-link")));
    const QStringList refused{QDir(root.path()).filePath("program"), QDir(root.path()).filePath("data/../data/"),
                              QDir(root.path()).filePath("data-link"), QDir(root.path()).filePath("home"), "/", ""};
    for (const QString &folder : refused) {
        // A fresh prompt for each folder makes the count of one message apply to that folder
        // alone.
        ScriptedPrompt refusing;
        EXPECT_FALSE(emptyReportFolder(request(folder), refusing).emptied) << folder.toStdString();
        ASSERT_EQ(refusing.shown.size(), 1u) << folder.toStdString();
        EXPECT_EQ(refusing.shown[0].text, "Files in " + folder + " directory cannot be deleted!");
        EXPECT_EQ(refusing.shown[0].kind, MessageKind::Warning);
    }
}

} // namespace
} // namespace numora::html
