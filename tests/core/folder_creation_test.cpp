// Making folders says why it could not: the folder and the system's reason. One folder
// is never made on a disk beneath a parent that is not there (an unplugged drive).
#include "core/folder_creation.h"

#include "support/temp_folder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace numora {
namespace {

struct Case {
    const char *name;
    QString (*make)(const QString &);
    const char *path;   // under the test's folder, which holds a file named "file"
    const char *reason; // empty: made
};

TEST(FolderCreationTest, MakesTheFolderOrNamesItWithTheReason)
{
    const Case cases[] = {
        {"one folder", makeFolder, "new", ""},
        {"one folder whose parent is missing", makeFolder, "gone/new", "No such file or directory"},
        {"one folder under a file", makeFolder, "file/new", "Not a directory"},
        {"one folder that exists", makeFolder, "file", "File exists"},
        {"a path", makeFolderPath, "a/b/c", ""},
        {"a path that exists", makeFolderPath, "a", ""},
        {"a path under a file", makeFolderPath, "file/b/c", "Not a directory"},
    };
    test::TempFolder root;
    QFile file(root.file("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_EQ(makeFolderPath(root.file("a")), QString());

    for (const Case &c : cases) {
        const QString path = root.file(QString::fromLatin1(c.path));
        const QString failure = c.make(path);
        if (*c.reason == '\0') {
            EXPECT_EQ(failure, QString()) << c.name;
            EXPECT_TRUE(QFileInfo(path).isDir()) << c.name;
        } else {
            EXPECT_EQ(failure, path + ": " + c.reason) << c.name;
        }
    }
    EXPECT_FALSE(QFileInfo::exists(root.file("gone"))) << "the missing parent was made";
}

} // namespace
} // namespace numora
