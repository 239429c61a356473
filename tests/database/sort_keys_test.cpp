/*
 * Checks the index expressions that plainSortKey builds for sorting the record table by a primary
 * column and an optional secondary one, and the mark prefix that markedSortKey adds. Each
 * descriptor gives the primary column, its direction, a secondary column and its direction.
 * Numeric and date parts are turned around arithmetically when they must run against the tag's
 * direction. Text parts set the tag's own descending flag. The last test builds real tables with
 * these expressions as tags and walks them, to show numeric keys order records by value.
 */
#include "database/record_schema.h"
#include "database/sort_keys.h"
#include "store/decimal.h"
#include "store/table.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace numora::database;
using namespace numora::store;
using numora::test::TempFolder;

namespace {

// Columns of the record table used below.
constexpr int Number = 0, Descr = 2, Cost = 9, Picture = 27, Custom2 = 21, Attachment = 25, Notes = 26;

// One expected key: the expression text, and whether the tag must be built descending.
struct KeyCase {
    const char *name;
    SortDescriptor descriptor;
    QString expression;
    bool descending;
};

TEST(SortKeys, KeysFollowColumnTypesAndDirections)
{
    // Text cannot be negated, so a descending text part makes the whole tag descending. A numeric
    // part then uses 1000000000000000-COST whenever its own direction differs from the tag's. For
    // example, text descending then numeric ascending gives the minus form, and both descending
    // gives the plus form. Text parts share one budget: a wide text primary is cut to 59 and a
    // secondary text to 40, while a lone wide text or a date primary leaves 99.
    const std::vector<KeyCase> cases = {
        {"entry order", {Number, false, 0, false}, "STR(NUMBER,20,4)", false},
        {"text ascending", {Descr, false, 0, false}, "UPPER(DESCR)", false},
        {"text descending uses the tag option", {Descr, true, 0, false}, "UPPER(DESCR)", true},
        {"wide text", {Attachment, false, 0, false}, "UPPER(SUBSTR(ATTACHMENT,1,99))", false},
        {"memo descending", {Notes, true, 0, false}, "UPPER(MLINE(NOTES,1))", true},
        {"numeric ascending", {Cost, false, 0, false}, "STR(1000000000000000+COST,19,2)", false},
        {"numeric descending", {Cost, true, 0, false}, "STR(1000000000000000-COST,19,2)", false},
        {"entry number descending", {Number, true, 0, false}, "STR(10000000000-NUMBER,11,0)", false},
        {"date ascending", {Custom2, false, 0, false}, "DTOS(CUSTOM2)", false},
        {"date descending", {Custom2, true, 0, false}, "STR({12/31/3099}-CUSTOM2,10,0)", false},
        {"secondary equal to primary is ignored", {Descr, false, Descr, true}, "UPPER(DESCR)", false},
        {"secondary below column 2 is ignored", {Descr, false, 1, true}, "UPPER(DESCR)", false},
        {"text then numeric", {Descr, false, Cost, false}, "UPPER(DESCR)+STR(1000000000000000+COST,19,2)", false},
        {"text descending then numeric ascending", {Descr, true, Cost, false}, "UPPER(DESCR)+STR(1000000000000000-COST,19,2)", true},
        {"text descending then numeric descending", {Descr, true, Cost, true}, "UPPER(DESCR)+STR(1000000000000000+COST,19,2)", true},
        {"text then text follow the primary", {Descr, true, Attachment, false}, "UPPER(DESCR)+UPPER(SUBSTR(ATTACHMENT,1,49))", true},
        {"wide text primary is cut at 59", {Attachment, false, Descr, false}, "UPPER(SUBSTR(ATTACHMENT,1,59))+UPPER(SUBSTR(DESCR,1,40))", false},
        {"memo primary", {Notes, false, Descr, false}, "UPPER(SUBSTR(MLINE(NOTES,1),1,59))+UPPER(SUBSTR(DESCR,1,40))", false},
        {"date primary leaves the full width", {Custom2, false, Attachment, false}, "DTOS(CUSTOM2)+UPPER(SUBSTR(ATTACHMENT,1,99))", false},
        {"numeric then text descending", {Cost, false, Descr, true}, "STR(1000000000000000-COST,19,2)+UPPER(DESCR)", true},
        {"numeric descending then text", {Cost, true, Descr, false}, "STR(1000000000000000-COST,19,2)+UPPER(DESCR)", false},
        {"numeric then date, each its own way", {Cost, true, Custom2, false}, "STR(1000000000000000-COST,19,2)+DTOS(CUSTOM2)", false},
        {"date then numeric descending", {Custom2, false, Cost, true}, "DTOS(CUSTOM2)+STR(1000000000000000-COST,19,2)", false},
    };
    const FieldList fields = recordTableFields();
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto key = plainSortKey(fields, c.descriptor);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->expression, c.expression);
        EXPECT_EQ(key->descending, c.descending);
        // Adding the mark prefix must keep every expression within 100 characters.
        EXPECT_LE(markedSortKey(fields, *key).expression.size(), 100);
    }
}

TEST(SortKeys, ColumnsWithoutAKeyGiveNone)
{
    const FieldList fields = recordTableFields();
    // The picture column yields no key, whether as primary or as secondary, and neither does
    // column 99, which lies past the record table's fields.
    EXPECT_FALSE(plainSortKey(fields, {Picture, false, 0, false}));
    EXPECT_FALSE(plainSortKey(fields, {Descr, false, Picture, false}));
    EXPECT_FALSE(plainSortKey(fields, {99, false, 0, false}));
}

TEST(SortKeys, MarkedKeyPutsTheMarkFirst)
{
    const FieldList fields = recordTableFields();
    // The mark comes before the existing expression, and the tag direction is kept.
    const SortKey marked = markedSortKey(fields, SortKey{"UPPER(DESCR)", true});
    EXPECT_EQ(marked.expression, "MARK+UPPER(DESCR)");
    EXPECT_TRUE(marked.descending);
}

// The widest positive and negative values a column holds, in its own text.
QStringList widestValues(const FieldDescriptor &field)
{
    // The sign takes one place, so a width 10, 2-decimal field gives "9999999.99" and
    // "-999999.99".
    const int integerDigits = field.width - field.decimals - (field.decimals > 0 ? 1 : 0);
    const QString decimals = field.decimals > 0 ? "." + QString(field.decimals, '9') : QString();
    return {QString(integerDigits, '9') + decimals, "-" + QString(integerDigits - 1, '9') + decimals};
}

// Every numeric field of the record table, in both directions and as the second part of
// a text key going either way, walks its records in the order of their values: close
// values apart in the last decimal, equal values, negatives and the widest values.
TEST(SortKeys, NumericKeysOrderRecordsByValue)
{
    const FieldList fields = recordTableFields();
    // Pairs that differ only in their last decimal, plus a duplicate, an empty value, negatives
    // and zero, test the order where it is easiest to get wrong.
    const QStringList close = {"12.25", "12.21", "31.1350", "31.1035", "0.7734", "0.7730", "12.2", "12.3"};
    const QStringList others = {"-5", "3", "10", "5.5", "5.5", "-0.01", "0", "", "-12.25", "-12.21", "-31.1035"};
    // Only numeric fields from FirstField onward are tested; every other field type is skipped.
    for (int column = record_column::FirstField; column < int(fields.size()); ++column) {
        const FieldDescriptor &field = fields[size_t(column)];
        if (field.type != FieldType::Numeric)
            continue;
        SCOPED_TRACE(field.name.toStdString());
        TempFolder folder;
        const QString path = folder.file("data.dbf");
        // A fresh table per field keeps one field's tags and records out of the next field's walk.
        Table::createTable(path, fields);
        Table table;
        table.open(TableBinding{folder.path(), "data.dbf", {}, true});
        const QStringList values = close + others + widestValues(field);
        for (const QString &value : values) {
            table.append();
            // Every record gets the same description, so in text-then-numeric keys the text ties
            // and the numeric part alone decides the order.
            table.setText(Descr, "Thaler");
            table.setText(column, value);
            table.post();
        }
        struct Direction {
            SortDescriptor descriptor;
            bool descending;
        };
        // Expected walk directions: a descending text primary with an ascending numeric secondary
        // still walks values upward, because the numeric part is inverted inside a descending tag.
        const std::vector<Direction> directions = {
            {{column, false, 0, false}, false},
            {{column, true, 0, false}, true},
            {{Descr, true, column, false}, false},
            {{Descr, false, column, true}, true},
        };
        for (const Direction &direction : directions) {
            const auto key = plainSortKey(fields, direction.descriptor);
            ASSERT_TRUE(key);
            SCOPED_TRACE(key->expression.toStdString());
            // Naming each tag by the current tag count keeps every new tag's name unique within
            // the table.
            const QString tag = QString("T%1").arg(table.tags().size());
            table.addTag(TagDefinition{tag, key->expression, key->descending});
            // Reopening with the tag walks records in its order; afterwards the table is reopened
            // with no tag before the next tag is added.
            table.close();
            table.open(TableBinding{folder.path(), "data.dbf", tag, true});
            std::vector<Decimal> walked;
            for (table.first(); !table.eof(); table.next())
                walked.push_back(Decimal::parse(table.text(column).toLatin1()).value_or(Decimal()));
            std::vector<Decimal> sorted = walked;
            std::sort(sorted.begin(), sorted.end());
            if (direction.descending)
                std::reverse(sorted.begin(), sorted.end());
            EXPECT_EQ(walked.size(), size_t(values.size()));
            // The walk is compared with its own sorted copy, so the check is on order; the size
            // check above makes sure no record was lost.
            EXPECT_TRUE(walked == sorted);
            table.close();
            table.open(TableBinding{folder.path(), "data.dbf", {}, true});
        }
    }
}

} // namespace
