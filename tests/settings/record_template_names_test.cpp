// records.tml as several users of one folder share it: a change holds the list while it
// works, and the file is replaced whole.

#include "settings/record_template_names.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::settings;

namespace {

// Adds the name and asks change to write the list back.
NamesChange append(QStringList &names, const QString &name)
{
    names << name;
    return NamesChange::Write;
}

TEST(RecordTemplateNamesTest, AChangeWaitsForAnotherUsersChangeToEnd)
{
    test::TempFolder folder;
    const QString path = folder.file(kRecordTemplatesFile);
    const RecordTemplateNames first(path);
    // The second handle on the same file is built with an extra argument, 100; it is the one
    // refused while the first is busy.
    const RecordTemplateNames second(path, 100);

    NamesChangeFailure refused;
    // The second change is attempted while the first one is still running; it is refused with a
    // reason, and only the first change's name reaches the file.
    ASSERT_TRUE(first.change([&](QStringList &names) {
        refused =
            second.change([](QStringList &secondNames) { return append(secondNames, "Greek"); });
        return append(names, "Roman");
    }));
    EXPECT_EQ(refused.reason, "Another user is changing the templates.");
    EXPECT_EQ(test::fileBytes(path), "Roman\n");

    // Once the first change has ended the second succeeds and appends after "Roman", so the file
    // keeps both names in order.
    ASSERT_TRUE(second.change([](QStringList &names) { return append(names, "Greek"); }));
    EXPECT_EQ(first.read(), QStringList({"Roman", "Greek"}));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({kRecordTemplatesFile}))
        << "no lock or temporary file is left";
}

TEST(RecordTemplateNamesTest, AListThatCannotBeWrittenIsToldAndKept)
{
    test::TempFolder folder;
    // The file's folder does not exist, so the change cannot be written.
    const RecordTemplateNames names(folder.file("unplugged/records.tml"));
    const NamesChangeFailure failure =
        names.change([](QStringList &list) { return append(list, "Roman"); });
    // The result tests false and carries a non-empty reason, and reading still gives an empty
    // list.
    EXPECT_FALSE(failure);
    EXPECT_FALSE(failure.reason.isEmpty());
    EXPECT_EQ(names.read(), QStringList());
}

} // namespace
