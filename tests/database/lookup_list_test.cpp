// Lookup lists on real list tables in a temporary database folder: binding makes a
// missing list from the template but never replaces one, learning compares values as
// the table keeps them, and Auto-Fill completes from the items in their order.

#include "database/lookup_list.h"
#include "store/store_error.h"
#include "support/catalogue_folders.h"
#include "support/file_bytes.h"
#include "support/qt_printers.h"
#include "support/scripted_prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace numora;
using namespace numora::database;
using namespace numora::store;

namespace {

// Each test gets fresh catalogue folders and a scripted prompt that records every message shown.
// Checking prompt.shown proves whether binding or learning spoke to the user.
class LookupListTest : public ::testing::Test {
protected:
    // Binding needs both folders: lists live in the database folder, and the template list.dbf is
    // taken from the program folder.
    void bind(LookupList &list, const QString &source = "list1.dbf")
    {
        list.bind(folders.databaseFolder(), folders.programFolder(), source);
    }

    test::CatalogueFolders folders;
    test::ScriptedPrompt prompt;
};

TEST_F(LookupListTest, BindingAMissingListCopiesTheTemplate)
{
    LookupList list(prompt);
    bind(list, "list3.dbf");

    // The copy brings its .mdx index along, and a learned value is stored in the new file, so the
    // copy is a working list and not just a file on disk.
    EXPECT_TRUE(QFileInfo::exists(folders.databaseFile("list3.dbf")));
    EXPECT_TRUE(QFileInfo::exists(folders.databaseFile("list3.mdx")));
    EXPECT_TRUE(list.items().isEmpty());
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_TRUE(list.learn("1921"));
    EXPECT_EQ(folders.storedItems("list3.dbf"), QStringList{"1921"});
}

TEST_F(LookupListTest, ATemplateThatCannotBeCopiedIsReported)
{
    // With the template list.dbf gone from the program folder, the copy fails; the message joins
    // its text and native path with a carriage return.
    QDir(folders.programFolder()).remove("list.dbf");
    LookupList list(prompt);
    bind(list, "list2.dbf");

    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              "Error! Could not create a list file: \r" + QDir::toNativeSeparators(folders.databaseFile("list2.dbf")));
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(list.items().isEmpty());
}

// A list another user holds exclusively must come through untouched: making it anew
// from the template would lose every learned value.
TEST_F(LookupListTest, AListThatFailsToOpenIsNeverReplaced)
{
    folders.writeList("list1.dbf", {"France", "Spain"});
    {
        Table holder;
        // The holder keeps list1.dbf open through the inner block. Binding fails quietly while the
        // holder has it, and the stored items are checked only after the holder is closed.
        folders.open(holder, "list1.dbf", true);

        LookupList list(prompt);
        bind(list);
        EXPECT_TRUE(list.items().isEmpty());
        EXPECT_TRUE(prompt.shown.empty());
    }
    EXPECT_EQ(folders.storedItems("list1.dbf"), (QStringList{"France", "Spain"}));
}

// The items of a list whose index cannot be used are still in its data file: the index
// is rebuilt, the drop-down offers them and a typed value is kept again. Said once.
TEST_F(LookupListTest, AListWhoseIndexCannotBeUsedHasItRebuilt)
{
    // Two ways to spoil the index: write 0x01 at byte 32, which the case calls dirty, or replace
    // the whole file with 4096 bytes of 0x7f.
    const struct {
        const char *name;
        std::function<void(const QString &)> spoil;
    } cases[] = {
        {"marked dirty", [](const QString &index) { test::writeFileBytes(index, test::fileBytes(index).replace(32, 1, "\x01")); }},
        {"another program's bytes", [](const QString &index) { test::writeFileBytes(index, QByteArray(4096, '\x7f')); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        folders.writeList("list1.dbf", {"France", "Spain"});
        c.spoil(folders.databaseFile("list1.mdx"));
        // Clearing the prompt per case makes the message check see only this case's single
        // message.
        prompt.shown.clear();
        LookupList list(prompt);
        bind(list);
        EXPECT_EQ(prompt.texts(), QStringList({"The index of list1.dbf could not be used and was rebuilt."}));
        EXPECT_EQ(list.items(), (QStringList{"France", "Spain"}));
        EXPECT_TRUE(list.learn("Austria"));
        EXPECT_EQ(folders.storedItems("list1.dbf"), (QStringList{"France", "Spain", "Austria"}));
        // Removing both files lets the next case start from writeList alone; the assertion stops
        // the loop if a file stays behind.
        ASSERT_TRUE(QFile::remove(folders.databaseFile("list1.dbf")));
        ASSERT_TRUE(QFile::remove(folders.databaseFile("list1.mdx")));
    }
}

// A user who may only read the database leaves its lists as they are: a missing one is
// not made, a damaged index not rebuilt, and what he types is offered for this run only.
TEST_F(LookupListTest, AReadOnlyUserChangesNoList)
{
    // The dirty-index case expects no items, so without the right to rebuild, a list with an
    // unusable index is not read at all.
    const struct {
        const char *name;
        std::function<void()> prepare;
        QStringList items;
    } cases[] = {
        {"a list there", [this] { folders.writeList("list1.dbf", {"France", "Spain"}); }, {"France", "Spain"}},
        {"a missing list", [] {}, {}},
        {"a list whose index is dirty",
         [this] {
             folders.writeList("list1.dbf", {"France"});
             const QString index = folders.databaseFile("list1.mdx");
             test::writeFileBytes(index, test::fileBytes(index).replace(32, 1, "\x01"));
         },
         {}},
    };
    // A missing file reads as "none", so a file that binding created would show as a change in
    // bytes.
    const auto bytesOf = [this](const char *name) {
        const QString path = folders.databaseFile(name);
        return QFileInfo::exists(path) ? test::fileBytes(path) : QByteArray("none");
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *name : {"list1.dbf", "list1.mdx"})
            QFile::remove(folders.databaseFile(name));
        c.prepare();
        const QByteArray data = bytesOf("list1.dbf");
        const QByteArray index = bytesOf("list1.mdx");
        prompt.shown.clear();
        LookupList list(prompt);
        // The flag must be set before bind, because binding is where a list would be made or
        // rebuilt.
        list.readOnlyForUser = true;
        bind(list);
        EXPECT_EQ(list.items(), c.items);
        // The learned value joins the items in memory only; the byte checks below show neither
        // file changed.
        EXPECT_TRUE(list.learn("Austria"));
        EXPECT_TRUE(list.items().contains("Austria"));
        EXPECT_EQ(bytesOf("list1.dbf"), data);
        EXPECT_EQ(bytesOf("list1.mdx"), index);
        EXPECT_EQ(prompt.texts(), QStringList());
    }
}

TEST_F(LookupListTest, ItemsComeInDropDownOrder)
{
    folders.writeList("list1.dbf", {"spain", "France", "Austria", "france", "Spain"});
    LookupList list(prompt);
    bind(list);
    // Items are ordered ignoring letter case, and of two items that differ only in case, the
    // capitalised one comes first.
    EXPECT_EQ(list.items(), (QStringList{"Austria", "France", "france", "Spain", "spain"}));
}

struct LearnCase {
    const char *name;
    QString typed;
    bool changed;
    QStringList stored; // list1.dbf afterwards, in entry order
};

// Lets googletest name a failing case by its name instead of dumping its bytes.
void PrintTo(const LearnCase &c, std::ostream *out) { *out << c.name; }

class LearnTest : public LookupListTest, public ::testing::WithParamInterface<LearnCase> {};

TEST_P(LearnTest, StoresOnlyValuesTheListLacks)
{
    const LearnCase &c = GetParam();
    folders.writeList("list1.dbf", {"France"});
    LookupList list(prompt);
    bind(list);

    EXPECT_EQ(list.learn(c.typed), c.changed);
    EXPECT_EQ(folders.storedItems("list1.dbf"), c.stored);
    QStringList expected = c.stored;
    std::sort(expected.begin(), expected.end(), lookupItemLess);
    // The items must be exactly the stored values sorted by lookupItemLess, so learning updates
    // the table and the drop-down together.
    EXPECT_EQ(list.items(), expected);
}

// Sixty characters is what the list keeps of a value: the TooLong case types 61 and stores only
// the first 60. Trailing blanks are compared as the table pads them, so "France  " counts as
// known.
const QString kLong = QString(60, 'a');

INSTANTIATE_TEST_SUITE_P(Values, LearnTest,
    ::testing::Values(
        LearnCase{"New", "Spain", true, {"France", "Spain"}},
        LearnCase{"Known", "France", false, {"France"}},
        LearnCase{"OtherCase", "france", true, {"France", "france"}},
        LearnCase{"Empty", "", false, {"France"}},
        LearnCase{"OnlyBlanks", "   ", false, {"France"}},
        LearnCase{"TrailingBlanks", "France  ", false, {"France"}},
        LearnCase{"TooLong", kLong + "b", true, {"France", kLong}}),
    [](const auto &c) { return std::string(c.param.name); });

// Leaving the field again and again with a value longer than the item column must not
// add a copy of its stored part each time.
TEST_F(LookupListTest, ALongValueIsLearnedOnce)
{
    folders.writeList("list1.dbf", {});
    LookupList list(prompt);
    bind(list);
    const QString typed = QString(70, 'x');
    // The second learn compares the value as stored, cut to 60, so it finds the copy already there
    // and reports no change.
    EXPECT_TRUE(list.learn(typed));
    EXPECT_FALSE(list.learn(typed));
    EXPECT_EQ(folders.storedItems("list1.dbf"), QStringList{QString(60, 'x')});
}

TEST_F(LookupListTest, APostedValueReachesTheTwin)
{
    folders.writeList("list1.dbf", {"France"});
    LookupList list(prompt);
    LookupList twin(prompt);
    bind(list);
    bind(twin);
    int posts = 0;
    // afterPost runs once for each stored value, and reloading there is what lets the twin, bound
    // to the same file, see "Peru".
    list.afterPost = [&] {
        ++posts;
        twin.reload();
    };

    list.learn("Peru");
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(twin.items(), (QStringList{"France", "Peru"}));
}

TEST_F(LookupListTest, WithoutASourceAValueStaysInTheItems)
{
    LookupList list(prompt);
    // An empty source leaves the list unbound: learned values stay in memory, and nothing is
    // written to the database folder.
    bind(list, QString());
    EXPECT_FALSE(list.isBound());
    EXPECT_TRUE(list.learn("Peru"));
    EXPECT_EQ(list.items(), QStringList{"Peru"});
    EXPECT_TRUE(QDir(folders.databaseFolder()).entryList(QDir::Files).isEmpty());
}

struct AutoFillCase {
    const char *name;
    QString beforeCaret;
    QChar typed;
    QString shown; // empty: the key goes through
    int selectionStart;
    int selectionLength;
};

void PrintTo(const AutoFillCase &c, std::ostream *out) { *out << c.name; }

class AutoFillTest : public ::testing::TestWithParam<AutoFillCase> {};

TEST_P(AutoFillTest, CompletesFromTheFirstMatchingItem)
{
    const AutoFillCase &c = GetParam();
    // autoFill searches in list order, so "F" completes to Fiji before France, and letter case
    // must match, so 'f' finds only "fr". The selection covers what was completed: "Fran" plus 'k'
    // makes "Frank", shown as Frankreich, selected from 5 for 5.
    const QStringList items{"Austria", "Fiji", "France", "Frankreich", "fr"};
    const auto completion = autoFill(items, c.beforeCaret, c.typed);
    if (c.shown.isEmpty()) {
        EXPECT_FALSE(completion);
        return;
    }
    ASSERT_TRUE(completion);
    EXPECT_EQ(completion->text, c.shown);
    // item is the index of the chosen entry in the list passed to autoFill.
    EXPECT_EQ(items[completion->item], c.shown);
    EXPECT_EQ(completion->selectionStart, c.selectionStart);
    EXPECT_EQ(completion->selectionLength, c.selectionLength);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoFillTest,
    ::testing::Values(
        AutoFillCase{"FirstLetter", "", 'F', "Fiji", 1, 3},
        AutoFillCase{"Narrows", "F", 'r', "France", 2, 4},
        AutoFillCase{"NarrowsFurther", "Fran", 'k', "Frankreich", 5, 5},
        AutoFillCase{"WholeItem", "Fij", 'i', "Fiji", 4, 0},
        AutoFillCase{"LetterCaseCounts", "", 'f', "fr", 1, 1},
        AutoFillCase{"NoMatch", "Fr", 'x', "", 0, 0}),
    [](const auto &c) { return std::string(c.param.name); });

} // namespace
