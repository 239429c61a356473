// Writing a user's file whole or not at all: a full disk at any write, the flush or the
// rename leaves the old file and says why; a good write replaces it keeping its mode.
#include "core/whole_file.h"

#include "core/value_stream.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace numora {
namespace {

const QByteArray kOld = "the file the user had\n";

// More than the writer gathers before it writes, in pieces, with a step back to fill in
// a length at the front as a PDF or image writer does.
QByteArray streamInPieces(WholeFileWriter &file)
{
    QByteArray written(8, '?');
    file.write(written);
    for (int i = 0; i < 3000; ++i) {
        const QByteArray piece = "piece " + QByteArray::number(i) + " of many, written as a writer streams\n";
        file.write(piece);
        written += piece;
    }
    const QByteArray length = QByteArray::number(written.size()).rightJustified(8, '0');
    file.seek(0);
    file.write(length);
    written.replace(0, 8, length);
    return written;
}

TEST(WholeFileTest, AFullDiskAtAnyChangeKeepsTheOldFileAndSaysWhy)
{
    test::TempFolder folder;
    const QString path = folder.file("kept.txt");
    QString failure;
    const struct {
        const char *name;
        std::function<bool()> write;
        bool saysWhy; // a settings file's reason goes to the log
    } writers[] = {
        {"whole bytes",
         [&] {
             const FileWritten written = writeWholeFile(path, QByteArray(100'000, 'x'));
             failure = written.failure;
             return bool(written);
         },
         true},
        {"streamed",
         [&] {
             WholeFileWriter file(path);
             if (!file.start())
                 return false;
             static_cast<void>(streamInPieces(file));
             const bool committed = file.commit();
             failure = file.failure();
             return committed;
         },
         true},
        {"settings file", [&] { return writeSettingsFile(path, "settings"); }, false},
    };
    for (const auto &writer : writers) {
        SCOPED_TRACE(writer.name);
        const auto writeOverOld = [&] {
            test::writeFileBytes(path, kOld);
            return writer.write();
        };
        const int changes = test::failEachChange(path, writeOverOld, [&] {
            EXPECT_EQ(test::fileBytes(path), kOld);
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"kept.txt"}) << "a part is left";
            if (writer.saysWhy) {
                EXPECT_TRUE(failure.contains("No space left on device")) << failure.toStdString();
                EXPECT_TRUE(failure.contains("kept.txt") && !failure.contains(".part")) << failure.toStdString();
            }
        });
        EXPECT_GE(changes, 3) << "a write, the flush and the rename";
    }
}

TEST(WholeFileTest, ANewFileReplacesTheOldOneWholeWithItsModeAndThroughALink)
{
    test::TempFolder folder;
    const QString path = folder.file("report.txt");
    test::writeFileBytes(path, kOld);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    const QFile::Permissions ownerOnly = QFile::permissions(path);
    ASSERT_TRUE(QFile::link(path, folder.file("link.txt")));

    WholeFileWriter file(folder.file("link.txt"));
    ASSERT_TRUE(file.start());
    const QByteArray written = streamInPieces(file);
    ASSERT_TRUE(file.commit()) << file.failure().toStdString();

    EXPECT_EQ(test::fileBytes(path), written);
    EXPECT_EQ(QFile::permissions(path), ownerOnly);
    EXPECT_TRUE(QFileInfo(folder.file("link.txt")).isSymLink());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::System), (QStringList{"link.txt", "report.txt"}));
}

} // namespace
} // namespace numora
