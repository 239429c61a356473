/*
 * Tests FilterList, which holds filter conditions with at most one per field, and the template
 * helpers that store it. The fixture's list gets the coin fields, is filled through add and edit,
 * and is judged against records with markFor. Its file format is checked byte for byte against
 * conditionBytes and listBytes, and loads are checked on damaged bytes. FilterTemplateList saves
 * the same bytes to template files, and when a template load fails the filter falls back to
 * filter.dat in the settings folder.
 */
#include "search/filter_list.h"
#include "search/filter_templates.h"

#include "core/value_stream.h"
#include "mainwin/template_saving.h"
#include "store/table.h"
#include "support/coin_table.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace numora::search {
namespace {

using Op = FilterOperator;
namespace column = test::column;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One condition as a filter file holds it.
QByteArray conditionBytes(quint8 column, quint8 kind, quint8 unset, quint8 op, const QByteArray &value1,
                          const QByteArray &value2, const QList<QByteArray> &values = {})
{
    QByteArray bytes;
    bytes += char(column);
    bytes += char(kind);
    bytes += char(unset);
    bytes += char(op);
    // value1 and value2 are each written as tag byte 6, a one-byte length and the bytes. This
    // helper therefore only builds values shorter than 256 bytes; "Yz", for example, becomes 6, 2,
    // Y, z.
    for (const QByteArray &value : {value1, value2})
        bytes += char(6) + QByteArray(1, char(value.size())) + value;
    // Byte 1 opens the values list and the final 0 closes it, so a condition with no list values
    // ends in 1, 0.
    bytes += char(1);
    for (const QByteArray &value : values)
        bytes += char(6) + QByteArray(1, char(value.size())) + value;
    bytes += char(0);
    return bytes;
}

QByteArray listBytes(const QByteArray &items)
{
    // A whole filter has the same framing: 1, the conditions back to back, then 0. An empty filter
    // is therefore the two bytes 01 00.
    return char(1) + items + char(0);
}

// The filter of a coin table, with the files it is kept in.
class FilterListTest : public ::testing::Test {
protected:
    FilterListTest() { filter.setRecordFields(test::coinFields()); }

    QString file(const QString &name) const { return folder.file(name); }

    // A filter on description, cost and date, the first condition left unset.
    void fillThreeConditions()
    {
        // Weight is added but never edited, so it stays unset, and the list ends as Weight, Descr,
        // Cost at positions 0, 1 and 2. A failing ASSERT returns only from this helper, not from
        // the test.
        filter.add(column::Weight);
        ASSERT_TRUE(filter.edit(filter.add(column::Descr), field_kind::Text, Op::Equal, "abc", "", {}));
        ASSERT_TRUE(filter.edit(filter.add(column::Cost), field_kind::Number, Op::OneOf, "", "", {"1", "Two"}));
    }

    test::TempFolder folder;
    FilterList filter;
};

TEST_F(FilterListTest, KeepsOneConditionPerField)
{
    EXPECT_EQ(filter.add(column::Descr), 0);
    EXPECT_EQ(filter.add(column::Cost), 1);
    // Adding a field already held returns its existing position and adds nothing, so the count
    // stays 2.
    EXPECT_EQ(filter.add(column::Descr), 0);
    EXPECT_EQ(filter.count(), 2);
    EXPECT_EQ(filter.find(column::Cost), 1);
    EXPECT_EQ(filter.find(column::Bought), -1);
}

TEST_F(FilterListTest, PositionsOutOfRangeChangeNothing)
{
    fillThreeConditions();
    EXPECT_EQ(filter.at(-1), nullptr);
    EXPECT_EQ(filter.at(3), nullptr);
    EXPECT_FALSE(filter.edit(3, field_kind::Text, Op::Equal, "x", "", {}));
    EXPECT_FALSE(filter.move(0, 3));
    filter.remove(3);
    filter.remove(-1);
    EXPECT_EQ(filter.count(), 3);

    // Moving 0 to 2 turns Weight, Descr, Cost into Descr, Cost, Weight, so removing position 1
    // drops Cost.
    ASSERT_TRUE(filter.move(0, 2));
    EXPECT_EQ(filter.at(0)->column(), column::Descr);
    EXPECT_EQ(filter.at(2)->column(), column::Weight);
    filter.remove(1);
    EXPECT_EQ(filter.find(column::Cost), -1);
    EXPECT_EQ(filter.count(), 2);
}

TEST_F(FilterListTest, ApplyIsOfferedOnlyOnceAConditionWasEdited)
{
    EXPECT_FALSE(filter.canApply());
    const int position = filter.add(column::Descr);
    // A condition that is only added, never edited, does not offer Apply.
    EXPECT_FALSE(filter.canApply());
    ASSERT_TRUE(filter.edit(position, field_kind::Text, Op::Equal, "a", "", {}));
    EXPECT_TRUE(filter.canApply());
    filter.remove(position);
    EXPECT_FALSE(filter.canApply());
}

TEST_F(FilterListTest, EveryConditionMustHold)
{
    test::createCoinTable(folder.path());
    store::Table table;
    test::openTable(table, folder.path());
    test::appendCoin(table, 1, test::Coin("abc", 5));

    EXPECT_STREQ(filter.markFor(table), "2") << "an empty filter passes every record";
    // Text Equal ignores case here, so ABC passes the record abc and the mark stays "2". Cost
    // greater than 5 fails it, because 5 is not greater than 5, and since every condition must
    // hold the mark becomes "0".
    ASSERT_TRUE(filter.edit(filter.add(column::Descr), field_kind::Text, Op::Equal, "ABC", "", {}));
    EXPECT_STREQ(filter.markFor(table), "2");
    ASSERT_TRUE(filter.edit(filter.add(column::Cost), field_kind::Number, Op::Greater, "5", "", {}));
    EXPECT_STREQ(filter.markFor(table), "0");
}

TEST_F(FilterListTest, FileHoldsEachConditionByteForByte)
{
    // The Between bounds are stored upper-cased, a and b becoming A and B, while the values list
    // keeps its case. Bought is added but not edited, so it is written with kind 0, unset flag 1,
    // operator 0 and empty values.
    ASSERT_TRUE(filter.edit(filter.add(column::Descr), field_kind::Text, Op::Between, "a", "b", {"x", "Yz"}));
    filter.add(column::Bought);
    ASSERT_TRUE(filter.save(file("filter.dat")));
    EXPECT_EQ(fileBytes(file("filter.dat")),
              listBytes(conditionBytes(2, 1, 0, 5, "A", "B", {"x", "Yz"}) + conditionBytes(5, 0, 1, 0, "", "")));

    FilterList empty;
    ASSERT_TRUE(empty.save(file("empty.dat")));
    EXPECT_EQ(fileBytes(file("empty.dat")), QByteArray::fromHex("0100"));
}

TEST_F(FilterListTest, FileRoundTrips)
{
    fillThreeConditions();
    ASSERT_TRUE(filter.edit(filter.add(column::Bought), field_kind::Date, Op::Between, "01/02/2000", "02/03/2001", {}));
    // A 300-character value is too long for the one-byte length that conditionBytes writes, and é
    // is not ASCII, so both must survive the round trip by other means.
    ASSERT_TRUE(filter.edit(filter.add(column::Notes), field_kind::Text, Op::Equal, QString(300, u'n'), "é", {}));
    ASSERT_TRUE(filter.save(file("filter.dat")));

    FilterList loaded;
    loaded.setRecordFields(test::coinFields());
    ASSERT_TRUE(loaded.load(file("filter.dat")));
    ASSERT_EQ(loaded.count(), filter.count());
    for (int i = 0; i < filter.count(); ++i) {
        SCOPED_TRACE(i);
        const FilterCondition &a = *filter.at(i), &b = *loaded.at(i);
        EXPECT_EQ(b.column(), a.column());
        EXPECT_EQ(b.fieldKind(), a.fieldKind());
        EXPECT_EQ(b.isUnset(), a.isUnset());
        EXPECT_EQ(b.op(), a.op());
        EXPECT_EQ(b.value1(), a.value1());
        EXPECT_EQ(b.value2(), a.value2());
        EXPECT_EQ(b.values(), a.values());
    }
    ASSERT_TRUE(loaded.save(file("again.dat")));
    EXPECT_EQ(fileBytes(file("again.dat")), fileBytes(file("filter.dat")));
}

TEST_F(FilterListTest, DamagedFilesGiveAnEmptyFilterOrDropWhatCannotBeEvaluated)
{
    const QByteArray descr = conditionBytes(column::Descr, 1, 0, 2, "A", "");
    struct Case {
        const char *name;
        QByteArray bytes;
        bool loads;
        QList<int> columns; // of the conditions kept
    };
    // A load that reaches the closing byte returns true and drops only what it cannot use: the
    // mark column, columns 8 and 200, the picture column, operators 7 and 255, and a second
    // condition on a column already held. An unknown kind is kept. Bytes that are cut short,
    // unclosed or of the wrong kind fail the load and leave the filter empty.
    const std::vector<Case> cases = {
        {"whole", listBytes(descr), true, {column::Descr}},
        // Column 0 is the byte that ends a list: the conditions end there.
        {"condition on the record number", listBytes(descr + conditionBytes(0, 6, 0, 2, "1", "") + descr), true, {column::Descr}},
        {"condition on the mark", listBytes(conditionBytes(1, 1, 0, 2, "2", "") + descr), true, {column::Descr}},
        {"column past the record", listBytes(conditionBytes(200, 1, 0, 2, "A", "") + descr), true, {column::Descr}},
        {"column just past the record", listBytes(conditionBytes(8, 1, 0, 2, "A", "") + descr), true, {column::Descr}},
        {"picture column", listBytes(conditionBytes(column::Picture, 1, 0, 2, "A", "") + descr), true, {column::Descr}},
        {"operator 7", listBytes(conditionBytes(column::Cost, 6, 0, 7, "1", "") + descr), true, {column::Descr}},
        {"operator 255", listBytes(descr + conditionBytes(column::Cost, 6, 0, 255, "1", "")), true, {column::Descr}},
        {"same column twice", listBytes(descr + conditionBytes(column::Descr, 1, 0, 0, "B", "")), true, {column::Descr}},
        {"unknown field kind is kept", listBytes(conditionBytes(column::Cost, 42, 0, 2, "1", "")), true, {column::Cost}},
        {"cut inside a condition", (char(1) + descr).left(9), false, {}},
        {"cut after a condition", char(1) + descr, false, {}},
        {"values list not closed", listBytes(descr.chopped(1)), false, {}},
        {"a number where a value belongs", listBytes(descr.left(4) + QByteArray::fromHex("0201")), false, {}},
        {"long text past the end", listBytes(descr.left(4) + QByteArray::fromHex("0cffffff7f")), false, {}},
        {"not a list", QByteArray("garbage"), false, {}},
        {"empty", QByteArray(), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeSettingsFile(file("filter.dat"), c.bytes));
        // Refilling before each load shows that every load, failed or not, replaces the old
        // conditions.
        fillThreeConditions();
        EXPECT_EQ(filter.load(file("filter.dat")), c.loads);
        QList<int> columns;
        for (int i = 0; i < filter.count(); ++i)
            columns << filter.at(i)->column();
        EXPECT_EQ(columns, c.columns);
    }
    fillThreeConditions();
    EXPECT_FALSE(filter.load(file("missing.dat")));
    EXPECT_TRUE(filter.isEmpty());
}

TEST_F(FilterListTest, ChangingTheDateOrderKeepsTheDays)
{
    FilterTextFormat dayFirst;
    dayFirst.dateOrder = settings::DateFormat::DayMonthYear;
    filter.setFormat(dayFirst);
    // The values are entered day first: 05/07/1999 is 5 July, and 6/7/99 is 6 July with a
    // two-digit year.
    ASSERT_TRUE(filter.edit(filter.add(column::Bought), field_kind::Date, Op::Between, "05/07/1999", "6/7/99", {}));

    FilterTextFormat monthFirst = dayFirst;
    monthFirst.dateOrder = settings::DateFormat::MonthDayYear;
    filter.setFormat(monthFirst);
    EXPECT_EQ(filter.at(0)->value1(), "07/05/1999");
    // Month first rewrites both dates. The short date is padded and its year 99 is put in the
    // current century; for a current year of 2031 that is 2031 / 100 * 100 + 99 = 2099.
    EXPECT_EQ(filter.at(0)->value2(), QStringLiteral("07/06/%1").arg(QDate::currentDate().year() / 100 * 100 + 99));

    FilterTextFormat otherSeparators = monthFirst;
    otherSeparators.thousandsSeparator = u'.';
    filter.setFormat(otherSeparators);
    EXPECT_EQ(filter.at(0)->value1(), "07/05/1999") << "only a new date order rewrites dates";
}

// The filter templates, beside filter.dat in the settings folder.
class FilterTemplateTest : public FilterListTest {
protected:
    FilterTemplateTest() { templates.setSettingsFolder(folder.path()); }

    FilterTemplateList templates{filter};
    test::ScriptedPrompt prompt;
};

TEST_F(FilterTemplateTest, StoresAndLoadsTheFilter)
{
    fillThreeConditions();
    ASSERT_TRUE(templates.add("three"));
    // The first template gets tml1.flt, holding exactly the bytes that save writes for the same
    // filter.
    EXPECT_EQ(templates.item(0).fileName, "tml1.flt");
    const QByteArray stored = fileBytes(file("tml1.flt"));
    ASSERT_TRUE(filter.save(file("filter.dat")));
    EXPECT_EQ(stored, fileBytes(file("filter.dat")));

    filter.clear();
    // Bought is added so the check below shows that loading the template replaced it rather than
    // merging with it.
    filter.add(column::Bought);
    EXPECT_TRUE(loadFilterTemplate(templates, "three", filter, prompt));
    EXPECT_EQ(filter.count(), 3);
    EXPECT_EQ(filter.find(column::Bought), -1) << "loading replaces the filter";
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(FilterTemplateTest, ALoadThatFailsBringsBackFilterDat)
{
    fillThreeConditions();
    ASSERT_TRUE(templates.add("broken"));
    // These bytes open a list but end inside a condition, so loading this template fails.
    ASSERT_TRUE(writeSettingsFile(file("tml1.flt"), QByteArray::fromHex("01020100")));

    struct Case {
        const char *name;
        std::optional<QByteArray> filterDat; // nothing: no file
        int conditionsAfter;
    };
    FilterList one;
    one.setRecordFields(test::coinFields());
    one.add(column::Cost);
    ASSERT_TRUE(one.save(file("one.dat")));
    const std::vector<Case> cases = {
        {"good filter.dat", fileBytes(file("one.dat")), 1},
        {"damaged filter.dat", QByteArray::fromHex("0102"), 0},
        {"no filter.dat", std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file("filter.dat"));
        if (c.filterDat) {
            ASSERT_TRUE(writeSettingsFile(file("filter.dat"), *c.filterDat));
        }
        prompt.shown.clear();
        // After the failed load the filter holds whatever filter.dat gives: 1 condition from the
        // good file, none from a damaged or missing one.
        EXPECT_FALSE(loadFilterTemplate(templates, "broken", filter, prompt));
        EXPECT_EQ(filter.count(), c.conditionsAfter);
        EXPECT_EQ(prompt.texts(), QStringList({"Error Loading Template."}));
    }
}

TEST_F(FilterTemplateTest, ADuplicateNameIsNotSaved)
{
    fillThreeConditions();
    ASSERT_TRUE(mainwin::saveAsTemplate(templates, "mine", prompt));
    const QByteArray listBefore = fileBytes(file("filters.tml"));
    // The filter is cleared so that loading mine afterwards shows whether the refused save touched
    // the first template.
    filter.clear();

    EXPECT_FALSE(mainwin::saveAsTemplate(templates, "mine", prompt));
    EXPECT_EQ(prompt.texts(), QStringList({"Duplicate name - Template Not Saved!"}));
    EXPECT_EQ(templates.count(), 1);
    EXPECT_EQ(fileBytes(file("filters.tml")), listBefore);
    EXPECT_FALSE(QFile::exists(file("tml2.flt")));
    EXPECT_TRUE(templates.load("mine"));
    EXPECT_EQ(filter.count(), 3) << "the first template is untouched";
}

TEST_F(FilterTemplateTest, FilterDatThatCannotBeWrittenIsReported)
{
    fillThreeConditions();
    // saveFilterFile is given a folder. Passing a plain file as the folder makes the write fail,
    // and the failure is reported through the prompt.
    const QString notAFolder = file("plain");
    ASSERT_TRUE(writeSettingsFile(notAFolder, "x"));
    EXPECT_FALSE(saveFilterFile(filter, notAFolder, prompt));
    EXPECT_EQ(prompt.texts(), QStringList({"Error Saving Filter to a file."}));

    prompt.shown.clear();
    ASSERT_TRUE(saveFilterFile(filter, folder.path(), prompt));
    filter.clear();
    EXPECT_TRUE(loadFilterFile(filter, folder.path()));
    EXPECT_EQ(filter.count(), 3);
    EXPECT_TRUE(prompt.shown.empty());
}

} // namespace
} // namespace numora::search
