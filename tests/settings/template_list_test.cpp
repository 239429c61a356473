/*
 * Tests SettingsTemplateList, which keeps named templates in a list file and each template's
 * settings in its own "tml" plus number plus extension file inside a settings folder. FakeKind
 * plays the kind of settings: it saves and loads one text through a State owned by the fixture, so
 * a test can set the current settings, make a save fail and see what a load brought in. The
 * fixture writes list files with ValueWriter and reloads them with loadList. The tests then check
 * the file numbers chosen, exact-name duplicates, deletes, a second copy working on the same
 * folder, byte round trips, damaged list files and names leading outside the folder; the last
 * tests cover LabelTemplateList over field names.
 */
#include "settings/template_list.h"

#include "core/value_stream.h"
#include "mainwin/list_header_model.h"
#include "search/filter_templates.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace numora::settings {
namespace {

// Stands for a filter or a header: its "current settings" are one text, kept in the
// settings file as is.
class FakeKind : public TemplateKind {
public:
    // State lives in the fixture and outlives the FakeKind, which keeps only a reference to it;
    // tests change it between calls to steer the next save or to read what the last load put
    // there.
    struct State {
        QString extension = ".flt";
        QString current;
        bool saveFails = false;
    };
    explicit FakeKind(State &state) : state_(state) {}

    QString extension() const override { return state_.extension; }
    bool save(const QString &path) override
    {
        // A failing save returns before any file is opened, so a test can check that add leaves
        // both the list and the folder unchanged.
        if (state_.saveFails)
            return false;
        QFile file(path);
        // An empty text writes zero bytes, which is not below zero, so it still counts as a
        // successful save.
        return file.open(QIODevice::WriteOnly) && file.write(state_.current.toUtf8()) >= 0;
    }
    bool load(const QString &path) override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // The whole current text is replaced; if the open fails, current keeps its old value, and
        // the load tests rely on that.
        state_.current = QString::fromUtf8(file.readAll());
        return true;
    }

private:
    State &state_;
};

// Builds the list-file form, a list of items each stored as a name string then a file-name string.
// The ASSERT_TRUE only leaves this helper, so a caller carries on after a failed write.
void writeListFile(const QString &path, const std::vector<SettingsTemplate> &items)
{
    ValueWriter writer;
    writer.beginList();
    for (const SettingsTemplate &item : items) {
        writer.writeString(item.name);
        writer.writeString(item.fileName);
    }
    writer.endList();
    ASSERT_TRUE(writeSettingsFile(path, writer.bytes()));
}

// Gives one item's bytes without list framing, so damaged files can be built by appending them
// after a valid list.
QByteArray itemBytes(const QString &name, const QString &fileName)
{
    ValueWriter writer;
    writer.writeString(name);
    writer.writeString(fileName);
    return writer.bytes();
}

// Copies the items in index order so whole lists can be compared with one EXPECT_EQ.
std::vector<SettingsTemplate> itemsOf(const SettingsTemplateList &list)
{
    std::vector<SettingsTemplate> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i));
    return items;
}

class TemplateListTest : public ::testing::Test {
protected:
    // Members are built in declaration order, folder and kind before list, so the reference
    // FakeKind takes to kind is valid; the list owns the FakeKind.
    TemplateListTest() : list(std::make_unique<FakeKind>(kind), kFilterTemplatesFile)
    {
        list.setSettingsFolder(folder.path());
    }

    // Replaces the list wholesale by writing filters.tml with one item per file, named "name of "
    // plus the file, and loading it, so a test starts from a known set of used file names.
    void useFiles(const QStringList &fileNames)
    {
        std::vector<SettingsTemplate> items;
        for (const QString &fileName : fileNames)
            items.push_back({"name of " + fileName, fileName});
        writeListFile(folder.file("filters.tml"), items);
        list.loadList(folder.file("filters.tml"));
    }

    QString readSettingsText(const QString &fileName) const
    {
        QFile file(folder.file(fileName));
        // "<missing>" stands for a file that cannot be opened, so a comparison with any expected
        // settings text fails.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "<missing>";
    }

    test::TempFolder folder;
    FakeKind::State kind;
    SettingsTemplateList list;
};

// The cases show freeFileName taking the lowest number from 1 that no listed file uses, e.g. with
// tml2 and tml3 listed it gives tml1. The nine-character ".headerss" comes out as ".headers", both
// on an empty list and when tml1.headers is taken.
TEST_F(TemplateListTest, FreeFileNameIsTheFirstNumberNoItemUses)
{
    struct Case {
        QString extension;
        QStringList used;
        QString expected;
    };
    const std::vector<Case> cases = {
        {".flt", {}, "tml1.flt"},
        {".flt", {"tml1.flt", "tml2.flt"}, "tml3.flt"},
        {".flt", {"tml2.flt", "tml3.flt"}, "tml1.flt"},
        // Exact comparison: a differently cased name does not take the number.
        {".flt", {"TML1.FLT"}, "tml1.flt"},
        {".headers", {}, "tml1.headers"},
        {".headerss", {}, "tml1.headers"},
        {".headerss", {"tml1.headers"}, "tml2.headers"},
    };
    // Every case reuses the fixture's list; useFiles rewrites and reloads the list file, so
    // earlier cases leave no names behind, and the extension is set first because freeFileName
    // uses it.
    for (const Case &c : cases) {
        kind.extension = c.extension;
        useFiles(c.used);
        EXPECT_EQ(list.freeFileName(), c.expected) << c.used.join(",").toStdString();
    }
}

// With all 32000 numbers listed there is no free name, so add fails and the count stays at 32000.
TEST_F(TemplateListTest, NoFreeNameOnceAllNumbersAreUsed)
{
    QStringList used;
    for (int n = 1; n <= 32000; ++n)
        used << QStringLiteral("tml%1.flt").arg(n);
    useFiles(used);
    EXPECT_EQ(list.freeFileName(), std::nullopt);
    EXPECT_FALSE(list.add("one more"));
    EXPECT_EQ(list.count(), 32000);
}

TEST_F(TemplateListTest, AddSavesTheCurrentSettingsUnderAFreeName)
{
    kind.current = "country = 'Peru'";
    // The first add in an empty folder takes tml1.flt and writes the current text there.
    ASSERT_TRUE(list.add("Peru"));
    EXPECT_EQ(itemsOf(list), (std::vector<SettingsTemplate>{{"Peru", "tml1.flt"}}));
    EXPECT_EQ(readSettingsText("tml1.flt"), "country = 'Peru'");

    // Names compare with letter case: only the exact name is a duplicate.
    kind.current = "changed";
    // An exact duplicate is refused before any save: tml1.flt keeps the Peru text although current
    // changed.
    EXPECT_FALSE(list.add("Peru"));
    EXPECT_EQ(readSettingsText("tml1.flt"), "country = 'Peru'");
    EXPECT_TRUE(list.add("PERU"));
    // find returns the index of the exact name, here 1 because PERU was added second, and -1 when
    // no name matches.
    EXPECT_EQ(list.find("PERU"), 1);
    EXPECT_EQ(list.find("peru"), -1);
}

TEST_F(TemplateListTest, AFailedSaveAddsNothing)
{
    kind.saveFails = true;
    EXPECT_FALSE(list.add("Peru"));
    EXPECT_EQ(list.count(), 0);
}

TEST_F(TemplateListTest, ADeletedTemplatesNumberIsReused)
{
    ASSERT_TRUE(list.add("first"));
    ASSERT_TRUE(list.add("second"));
    // remove deletes the item's settings file as well. Number 1 is then the lowest free one again,
    // so "third" gets tml1.flt, while the list keeps the order of addition.
    ASSERT_TRUE(list.remove("first"));
    EXPECT_FALSE(QFile::exists(folder.file("tml1.flt")));
    EXPECT_TRUE(QFile::exists(folder.file("tml2.flt")));

    ASSERT_TRUE(list.add("third"));
    EXPECT_EQ(itemsOf(list),
              (std::vector<SettingsTemplate>{{"second", "tml2.flt"}, {"third", "tml1.flt"}}));

    // Removing a name that is not listed still reports success and changes nothing.
    EXPECT_TRUE(list.remove("never listed")) << "nothing left to do";
    EXPECT_EQ(list.count(), 2);
}

// Another running copy on the same folder, with the list it read at its start: its
// changes go to the list as the file holds it now, and its new settings files take names
// nobody's file has, a file left unlisted included.
TEST_F(TemplateListTest, ACopyThatReadTheListEarlierKeepsTheOthersTemplates)
{
    // The second copy reads the list while it is still empty; then a stray upper-case TML2.FLT
    // that no list names is written.
    FakeKind::State otherKind;
    SettingsTemplateList other(std::make_unique<FakeKind>(otherKind), kFilterTemplatesFile);
    other.setSettingsFolder(folder.path());
    other.loadList(other.listPath());
    ASSERT_TRUE(writeSettingsFile(folder.file("TML2.FLT"), "left behind"));

    kind.current = "gold conditions";
    ASSERT_TRUE(list.add("Gold"));
    otherKind.current = "silver conditions";
    // The second copy's result holds Gold, which it never read, so add works on the list as the
    // file holds it now. Number 2 is skipped because TML2.FLT exists on disk, whatever its case,
    // so Silver takes tml3.flt.
    ASSERT_TRUE(other.add("Silver"));
    EXPECT_EQ(itemsOf(other), (std::vector<SettingsTemplate>{{"Gold", "tml1.flt"}, {"Silver", "tml3.flt"}}));
    EXPECT_EQ(readSettingsText("tml1.flt"), "gold conditions");
    EXPECT_EQ(readSettingsText("TML2.FLT"), "left behind");

    // A name the other copy took meanwhile is a duplicate; its delete reaches this copy.
    EXPECT_EQ(list.add("Silver").outcome, TemplateChange::DuplicateName);
    ASSERT_TRUE(other.remove("Gold"));
    // After the other copy's remove, Gold no longer loads here, while Silver, which this copy
    // never added itself, loads the other copy's text.
    EXPECT_FALSE(list.load("Gold"));
    EXPECT_TRUE(list.load("Silver"));
    EXPECT_EQ(kind.current, "silver conditions");
    // A fresh list read straight from filters.tml shows what is on disk: only Silver remains.
    SettingsTemplateList onDisk(std::make_unique<FakeKind>(otherKind), kFilterTemplatesFile);
    onDisk.loadList(folder.file("filters.tml"));
    EXPECT_EQ(itemsOf(onDisk), (std::vector<SettingsTemplate>{{"Silver", "tml3.flt"}}));
}

TEST_F(TemplateListTest, LoadReadsTheNamedTemplateIntoTheCurrentSettings)
{
    kind.current = "year > 1900";
    ASSERT_TRUE(list.add("modern"));
    kind.current = "something else";

    // load matches the name exactly; the failed load leaves the current settings untouched.
    EXPECT_FALSE(list.load("Modern"));
    EXPECT_EQ(kind.current, "something else");
    EXPECT_TRUE(list.load("modern"));
    EXPECT_EQ(kind.current, "year > 1900");

    // With its settings file deleted, a listed template no longer loads.
    QFile::remove(folder.file("tml1.flt"));
    EXPECT_FALSE(list.load("modern"));
}

TEST_F(TemplateListTest, SettingsFilesAreFoundWhateverTheirLetterCase)
{
    // The list names tml1.flt but the file on disk is written upper case; both load and remove
    // must still find it.
    useFiles({"tml1.flt"});
    QFile file(folder.file("TML1.FLT"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("from windows");
    file.close();

    EXPECT_TRUE(list.load("name of tml1.flt"));
    EXPECT_EQ(kind.current, "from windows");
    ASSERT_TRUE(list.remove("name of tml1.flt"));
    EXPECT_FALSE(QFile::exists(folder.file("TML1.FLT")));
}

TEST_F(TemplateListTest, ListFileRoundTrips)
{
    // A 300-character name and an empty name both have to survive the read.
    const std::vector<SettingsTemplate> items = {{QString(300, 'n'), "tml1.flt"}, {"", "tml2.flt"}};
    writeListFile(folder.file("filters.tml"), items);
    // before keeps the exact bytes ValueWriter produced. After add and remove, the list has been
    // rewritten twice and must match byte for byte, so the list's writer and ValueWriter agree on
    // the format.
    const QByteArray before = readSettingsFile(folder.file("filters.tml")).value_or("<missing>");
    list.loadList(folder.file("filters.tml"));
    EXPECT_EQ(itemsOf(list), items);

    // Adding and deleting a template writes the list twice.
    ASSERT_TRUE(list.add("passing"));
    ASSERT_TRUE(list.remove("passing"));
    EXPECT_EQ(readSettingsFile(folder.file("filters.tml")), before);
}

TEST_F(TemplateListTest, AnEmptyListIsWrittenAsOneThenZero)
{
    ASSERT_TRUE(list.add("passing"));
    ASSERT_TRUE(list.remove("passing"));
    QFile file(folder.file("filters.tml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An empty list on disk is exactly the two bytes 01 and 00.
    EXPECT_EQ(file.readAll(), QByteArray::fromHex("0100"));
}

TEST_F(TemplateListTest, DamagedListFilesKeepTheItemsBeforeTheDamage)
{
    ValueWriter good;
    good.beginList();
    good.writeString("a");
    good.writeString("tml1.flt");
    good.writeString("b");
    good.writeString("tml2.flt");
    const QByteArray twoItems = good.bytes();

    struct Case {
        const char *name;
        QByteArray bytes;
        int itemsKept;
    };
    // Apart from the last two, every case starts with the two good items, and itemsKept shows that
    // loadList keeps what it read before the first bad item.
    const std::vector<Case> cases = {
        {"missing end tag", twoItems, 2},
        {"cut inside the third item", twoItems + QByteArray::fromHex("0605616263"), 2},
        {"number where a name belongs", twoItems + QByteArray::fromHex("0201"), 2},
        {"file name leading out of the folder", twoItems + itemBytes("x", "../options"), 2},
        {"file name too long", twoItems + itemBytes("x", "tml12345.flts"), 2},
        {"empty file name", twoItems + itemBytes("x", ""), 2},
        {"not a list", QByteArray("garbage"), 0},
        {"empty file", QByteArray(), 0},
    };
    // The same list is reloaded for each case; since the count matches only the latest file,
    // loadList replaces the items rather than appending to them.
    for (const Case &c : cases) {
        ASSERT_TRUE(writeSettingsFile(folder.file("filters.tml"), c.bytes));
        list.loadList(folder.file("filters.tml"));
        EXPECT_EQ(list.count(), c.itemsKept) << c.name;
    }

    useFiles({"tml1.flt"});
    // Loading a list file that does not exist leaves the list empty, even though useFiles gave it
    // one item just before.
    list.loadList(folder.file("missing.tml"));
    EXPECT_EQ(list.count(), 0);
}

// A list file is data from disk: whatever file names it holds, loading or deleting one of
// its templates touches nothing outside the settings folder, for every kind of template.
TEST(TemplateListFileNamesTest, NamesLeadingOutOfTheFolderAreNeverReadNorDeleted)
{
    // The settings folder is a subfolder of root and the victim sits one level up, so
    // "../victim.flt" from the settings folder points at it.
    test::TempFolder root;
    const QString settingsFolder = root.file("settings");
    ASSERT_TRUE(QDir().mkpath(settingsFolder));
    const QByteArray victimBytes = "not yours";
    const QString victim = root.file("victim.flt");
    ASSERT_TRUE(writeSettingsFile(victim, victimBytes));
    // tml1.flt exists in the settings folder so the one good item has a file behind it.
    ASSERT_TRUE(writeSettingsFile(QDir(settingsFolder).filePath("tml1.flt"), QByteArray::fromHex("0100")));

    FieldNameList names;
    mainwin::ListHeaderModel header({});
    search::FilterList filter;
    std::vector<std::unique_ptr<SettingsTemplateList>> lists;
    lists.push_back(std::make_unique<LabelTemplateList>(names));
    lists.push_back(std::make_unique<mainwin::HeaderTemplateList>(header));
    lists.push_back(std::make_unique<search::FilterTemplateList>(filter));

    // Each hostile text is written as both name and file name, so remove and load are also tried
    // with it as a name.
    const QStringList hostile = {"../victim.flt", victim, "..", ".", "..\\vic.flt", "C:victim.flt", "sub/x.flt"};
    for (auto &list : lists) {
        list->setSettingsFolder(settingsFolder);
        ValueWriter writer;
        writer.beginList();
        for (const QString &fileName : hostile) {
            writer.writeString(fileName);
            writer.writeString(fileName);
        }
        writer.writeString("good");
        writer.writeString("tml1.flt");
        writer.endList();
        const QString listPath = list->listPath();
        ASSERT_TRUE(writeSettingsFile(listPath, writer.bytes()));

        list->loadList(listPath);
        // The hostile items come before the good one, yet the good one stays, so here bad names
        // are skipped rather than ending the read.
        ASSERT_EQ(list->count(), 1) << "only the plain name stays, also after the hostile ones";
        EXPECT_EQ(list->item(0).name, "good");
        for (const QString &fileName : hostile) {
            // No hostile name is listed, so load fails and remove succeeds as having nothing to
            // do; the victim's bytes must be unchanged for every kind.
            EXPECT_FALSE(list->load(fileName)) << fileName.toStdString();
            EXPECT_TRUE(list->remove(fileName));
        }
        EXPECT_EQ(readSettingsFile(victim), victimBytes);
    }
}

TEST(LabelTemplateListTest, SavesAndLoadsTheFieldNames)
{
    test::TempFolder folder;
    FieldNameList names;
    LabelTemplateList list(names);
    list.setSettingsFolder(folder.path());

    // LabelTemplateList stores the field names, here including non-ASCII text, in a file with the
    // ".lab" extension.
    names.setNames({"Description", "Country", "Année"});
    ASSERT_TRUE(list.add("French"));
    EXPECT_EQ(list.item(0).fileName, "tml1.lab");

    names.setNames({"Other"});
    EXPECT_TRUE(list.load("French"));
    EXPECT_EQ(names.names(), QStringList({"Description", "Country", "Année"}));
}

TEST(LabelTemplateListTest, AFailedLoadReadsLabelsDatAgain)
{
    test::TempFolder folder;
    FieldNameList names;
    LabelTemplateList list(names);
    list.setSettingsFolder(folder.path());
    names.setNames({"Saved"});
    ASSERT_TRUE(list.add("gone"));
    QFile::remove(folder.file("tml1.lab"));

    names.setNames({"From labels.dat"});
    ASSERT_TRUE(names.writeTo(folder.file("labels.dat")));
    names.setNames({"Edited"});
    // When the template's file is gone, the failed load sets the names to those in labels.dat in
    // the settings folder, discarding the unsaved "Edited".
    EXPECT_FALSE(list.load("gone"));
    EXPECT_EQ(names.names(), QStringList({"From labels.dat"}));
}

} // namespace
} // namespace numora::settings
