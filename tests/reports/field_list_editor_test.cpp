// The field list editor's operations as tables. Entries are written as field letters, a
// joined entry with "+" before it: "A +B C" is A and B on one line, then C. The fields are
// A and B text, C a number, D a date, M a memo and P a picture.

#include "reports/field_list_editor.h"

#include <QStringList>

#include <cctype>

#include <gtest/gtest.h>

using namespace numora::reports;

namespace {

// A letter's position in this string is its field index, so the order must match fieldKinds().
const QString kLetters = QStringLiteral("ABCDMP");

// Gives the kinds in letter order: A and B text, C a number, D a date, M a memo, P a picture.
std::vector<EntryKind> fieldKinds()
{
    return {EntryKind::Text, EntryKind::Text, EntryKind::Number,
            EntryKind::Date, EntryKind::Memo, EntryKind::Picture};
}

// A null character stands for "no field selected" and gives -1; so does any letter not in
// kLetters, through indexOf.
int fieldOf(QChar letter) { return letter.isNull() ? -1 : int(kLetters.indexOf(letter)); }

// Skipping empty parts makes "" an empty list. The last character of each word is the field
// letter, a leading '+' sets joined, and every width is 0.
FieldListEntries parse(const QString &text)
{
    FieldListEntries entries;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const bool joined = word.startsWith(u'+');
        entries.push_back(
            FieldListEntry{.fieldIndex = fieldOf(word.back()), .joined = joined, .width = 0});
    }
    return entries;
}

// The inverse of parse, so that results can be compared as text in the table.
QString show(const FieldListEntries &entries)
{
    QStringList words;
    for (const FieldListEntry &entry : entries)
        words << (entry.joined ? QStringLiteral("+") : QString()) + kLetters.at(entry.fieldIndex);
    return words.join(u' ');
}

// Entries are set before the entry is selected, because the selection is an index into the list
// just set.
FieldListEditor editorWith(const QString &entries, int entry, QChar field)
{
    FieldListEditor editor(fieldKinds());
    editor.setEntries(parse(entries));
    editor.selectEntry(entry);
    editor.selectField(fieldOf(field));
    return editor;
}

enum class Operation { Include, IncludeInSameLine, Exclude, MoveUp, MoveDown };

// One row of the operation table: the list and selection before an operation, then the list and
// selected entry expected after it.
struct OperationCase {
    const char *what;
    const char *entries;
    int entry;  // selected entry, -1 for none
    char field; // selected field, 0 for none
    Operation operation;
    const char *expected;
    int selected; // entry selected afterwards
};

class FieldListOperations : public ::testing::TestWithParam<OperationCase> {};

TEST_P(FieldListOperations, ChangeTheListByGroups)
{
    // Each row runs on a fresh editor, so no state passes between cases.
    const OperationCase &c = GetParam();
    FieldListEditor editor =
        editorWith(QString::fromLatin1(c.entries), c.entry, QChar::fromLatin1(c.field));
    switch (c.operation) {
    case Operation::Include:
        editor.include();
        break;
    case Operation::IncludeInSameLine:
        // includeInSameLine reports whether it changed the list. The expected result is taken from
        // whether the row's list changes, so a refused row has to leave its list text unchanged,
        // as "A C" with M does.
        EXPECT_EQ(editor.includeInSameLine(),
                  QString::fromLatin1(c.expected) != QString::fromLatin1(c.entries));
        break;
    case Operation::Exclude:
        editor.exclude();
        break;
    case Operation::MoveUp:
        editor.moveUp();
        break;
    case Operation::MoveDown:
        editor.moveDown();
        break;
    }
    // The whole list is compared in the letter notation, including the joined marks.
    EXPECT_EQ(show(editor.entries()).toStdString(), c.expected);
    EXPECT_EQ(editor.currentEntry(), c.selected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, FieldListOperations, ::testing::Values(
    OperationCase{"include after the selected entry's group", "A +B C", 0, 'D', Operation::Include, "A +B D C", 2},
    OperationCase{"include from inside a group goes after it", "A +B +D C", 1, 'M', Operation::Include, "A +B +D M C", 3},
    OperationCase{"include without a selected entry appends", "A C", -1, 'D', Operation::Include, "A C D", 2},
    OperationCase{"include into an empty list", "", -1, 'M', Operation::Include, "M", 0},
    OperationCase{"same line directly after the entry", "A +B C", 0, 'D', Operation::IncludeInSameLine, "A +D +B C", 1},
    OperationCase{"same line without a selected entry joins the last", "A C", -1, 'D', Operation::IncludeInSameLine, "A C +D", 2},
    OperationCase{"same line refused for a memo field", "A C", 0, 'M', Operation::IncludeInSameLine, "A C", 0},
    OperationCase{"same line refused for a picture field", "A C", 1, 'P', Operation::IncludeInSameLine, "A C", 1},
    OperationCase{"same line refused after a memo entry", "A M", 1, 'B', Operation::IncludeInSameLine, "A M", 1},
    OperationCase{"same line refused after a picture entry", "P", 0, 'B', Operation::IncludeInSameLine, "P", 0},
    OperationCase{"same line refused into an empty list", "", -1, 'A', Operation::IncludeInSameLine, "", -1},
    OperationCase{"exclude takes the group", "A +B +D C", 0, 'A', Operation::Exclude, "C", 0},
    OperationCase{"exclude a joined entry alone", "A +B +D C", 1, 'A', Operation::Exclude, "A +D C", 1},
    OperationCase{"exclude the last selects the new last", "A C +D", 1, 'A', Operation::Exclude, "A", 0},
    OperationCase{"exclude without a selection", "A C", -1, 'A', Operation::Exclude, "A C", -1},
    OperationCase{"joined moves up within its group", "A +B +D", 2, 'A', Operation::MoveUp, "A +D +B", 1},
    OperationCase{"joined never moves before its group's first", "C A +B", 2, 'A', Operation::MoveUp, "C A +B", 2},
    OperationCase{"group moves up past the whole group before", "A +B C +D", 2, 'A', Operation::MoveUp, "C +D A +B", 0},
    OperationCase{"first group stays up", "A +B C", 0, 'A', Operation::MoveUp, "A +B C", 0},
    OperationCase{"joined moves down within its group", "A +B +D C", 1, 'A', Operation::MoveDown, "A +D +B C", 2},
    OperationCase{"joined never leaves its group downwards", "A +B C", 1, 'A', Operation::MoveDown, "A +B C", 1},
    OperationCase{"group moves down past the whole group after", "A +B C +D M", 0, 'A', Operation::MoveDown, "C +D A +B M", 2},
    OperationCase{"last group stays down", "A C +D", 1, 'A', Operation::MoveDown, "A C +D", 1}),
    [](const auto &param) {
        // Turns the row's description into a test name; non-alphanumerics become underscores, so
        // "include into an empty list" becomes include_into_an_empty_list. The cast to unsigned
        // char keeps isalnum defined for bytes above 127.
        std::string name = param.param.what;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });
// clang-format on

TEST(FieldListEditor, IncludingMovesTheFieldSelectionDownAndStopsAtTheLast)
{
    // M is index 4. Including it moves the field selection to P, the last field; including again
    // adds P and leaves the selection on P, giving "M P".
    FieldListEditor editor = editorWith("", -1, u'M');
    editor.include();
    EXPECT_EQ(editor.currentField(), fieldOf(u'P'));
    editor.include();
    EXPECT_EQ(editor.currentField(), fieldOf(u'P'));
    EXPECT_EQ(show(editor.entries()), "M P");
}

TEST(FieldListEditor, IncludeAllAndExcludeAll)
{
    // includeAll replaces the list instead of adding to it: the starting "C +D" does not appear
    // twice, and each field gets its own line.
    FieldListEditor editor = editorWith("C +D", 1, u'A');
    editor.includeAll();
    EXPECT_EQ(show(editor.entries()), "A B C D M P");
    EXPECT_EQ(editor.currentEntry(), 0);
    editor.excludeAll();
    EXPECT_TRUE(editor.entries().empty());
    EXPECT_EQ(editor.currentEntry(), -1);
}

TEST(FieldListEditor, ADamagedListStartingJoinedIsTakenAsAGroupHead)
{
    // A list may not begin with a joined entry; setEntries clears the first entry's joined mark.
    FieldListEditor editor = editorWith("+A +B C", 0, u'A');
    EXPECT_EQ(show(editor.entries()), "A +B C");
}

// One row of the enabling table; fields may be empty, to cover an editor with no field names at
// all.
struct EnablingCase {
    const char *what;
    std::vector<EntryKind> fields;
    const char *entries;
    int entry;
    char field;
    FieldListEnabling expected;
};

class FieldListEnablingTable : public ::testing::TestWithParam<EnablingCase> {};

TEST_P(FieldListEnablingTable, FollowsTheListsAndTheSelection)
{
    const EnablingCase &c = GetParam();
    // Built directly instead of with editorWith, so that each row can choose its own field kinds.
    FieldListEditor editor(c.fields);
    editor.setEntries(parse(QString::fromLatin1(c.entries)));
    editor.selectEntry(c.entry);
    editor.selectField(fieldOf(QChar::fromLatin1(c.field)));
    // c.what is streamed into the failure message so it names the row.
    EXPECT_EQ(editor.enabling(), c.expected) << c.what;
}

// Every flag false.
constexpr FieldListEnabling kNothing{};
// With an empty list only adding is possible; same-line joining is refused in that case, as the
// operation table shows.
constexpr FieldListEnabling kOnlyInclude{.include = true, .includeAll = true};
constexpr FieldListEnabling kEverything{.include = true,
                                        .includeInSameLine = true,
                                        .includeAll = true,
                                        .exclude = true,
                                        .excludeAll = true,
                                        .moveUp = true,
                                        .moveDown = true,
                                        .print = true};
// kEverything without includeInSameLine, for the memo and picture refusals.
constexpr FieldListEnabling kAllButSameLine{.include = true,
                                            .includeAll = true,
                                            .exclude = true,
                                            .excludeAll = true,
                                            .moveUp = true,
                                            .moveDown = true,
                                            .print = true};

// In the last row no entry is selected, so joining would attach to the last entry, a memo, and
// same-line stays off.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldListEnablingTable,
    ::testing::Values(
        EnablingCase{"no field names", {}, "", -1, 0, kNothing},
        EnablingCase{"nothing included yet", fieldKinds(), "", -1, 'A', kOnlyInclude},
        EnablingCase{"plain field and entry", fieldKinds(), "A C", 1, 'B', kEverything},
        EnablingCase{"memo field selected", fieldKinds(), "A C", 1, 'M', kAllButSameLine},
        EnablingCase{"memo entry selected", fieldKinds(), "A M", 1, 'B', kAllButSameLine},
        EnablingCase{"no entry selected, memo last", fieldKinds(), "A M", -1, 'B',
                     kAllButSameLine}));

TEST(FieldListEditor, NewEntriesGetTheDefaultWidthOfTheirKindInTheUnit)
{
    struct Case {
        EntryKind kind;
        int inches;
        int centimetres;
    };
    // Each centimetre figure is the inch figure times 2.54, for example 150 × 2.54 = 381 and 400 ×
    // 2.54 = 1016.
    for (const Case &c : {Case{EntryKind::Picture, 400, 1016}, Case{EntryKind::Memo, 300, 762},
                          Case{EntryKind::Number, 150, 381}, Case{EntryKind::Date, 100, 254},
                          Case{EntryKind::Text, 200, 508}}) {
        EXPECT_EQ(defaultEntryWidth(c.kind, MeasureUnit::Inches), c.inches);
        EXPECT_EQ(defaultEntryWidth(c.kind, MeasureUnit::Centimetres), c.centimetres);
    }

    // The width function supplies the width of each newly included entry from its kind.
    FieldListEditor editor(fieldKinds(), [](EntryKind kind) {
        return defaultEntryWidth(kind, MeasureUnit::Centimetres);
    });
    editor.selectField(fieldOf(u'M'));
    editor.include();
    EXPECT_EQ(editor.entries().back().width, 762);
    editor.selectField(fieldOf(u'A'));
    // Refused because the last entry is the memo just added.
    ASSERT_FALSE(editor.includeInSameLine()); // after a memo
    // Including A moves the field selection on to B, which the same-line call then joins to A with
    // no width of its own.
    editor.include();
    ASSERT_TRUE(editor.includeInSameLine());
    EXPECT_EQ(editor.entries().back().width, 0);
}

TEST(FieldListEditor, JoinedEntriesKeepNoWidth)
{
    // The selected entry is the joined B.
    FieldListEditor editor = editorWith("A +B", 1, u'A');
    // The head ends at 100 after the conversion, which adds 100, so setting a width on a joined
    // entry did not reach the group's head either.
    editor.setCurrentWidth(250);
    // The conversion skips joined entries, since B stays at 0 while the head goes from 0 to 100.
    editor.convertWidths([](int width) { return width + 100; });
    EXPECT_EQ(editor.entries()[1].width, 0);
    EXPECT_EQ(editor.entries()[0].width, 100);
}

TEST(FieldListEditor, LineNumbersAndBack)
{
    // Lines count from 1, and only entries that are not joined start a new line.
    const FieldListEntries entries = parse("A +B C M +D");
    EXPECT_EQ(lineNumbers(entries), (std::vector<int>{1, 1, 2, 3, 3}));
    // Pairs are (field index, line). A pair on the same line as the one before it becomes a joined
    // entry, so this list rebuilds "A +B C M +D" in its given order.
    EXPECT_EQ(entriesFromLines({{0, 1}, {1, 1}, {2, 2}, {4, 3}, {3, 3}}), entries);
}

TEST(FieldListEditor, ReportDefinitionEntriesRoundTrip)
{
    // addEntry takes a field index and a width; setJoined(1, true) joins the second entry to the
    // first.
    ReportDefinition definition;
    definition.addEntry(4, 350);
    definition.addEntry(5, 0);
    definition.setJoined(1, true);
    definition.addEntry(99, 120);
    const FieldListEntries entries = entriesOf(definition);
    ASSERT_EQ(entries.size(), 3u);
    // The joined entry keeps its width of 0.
    EXPECT_EQ(entries[1], (FieldListEntry{.fieldIndex = 5, .joined = true, .width = 0}));
    EXPECT_EQ(entries[2].fieldIndex, 99); // kept as stored: the printer skips it

    ReportDefinition copy;
    // Storing the converted entries back must reproduce the original cells exactly.
    storeEntries(copy, entries);
    EXPECT_EQ(copy.cells(), definition.cells());
}

} // namespace
