#pragma once
// The field list editor of the report and label dialogs ("All Fields:" beside "Included
// Fields:"): which fields of the field-name list a printout shows, in which order, and
// which of them share the line of the entry before ("Include In The Same Line"). The
// report dialog keeps a width for each entry, the label dialog a line number for each;
// both edit the same list through this one model, and their windows draw it with
// FieldListEditorWidget.
//
// A group is an entry that is not joined and the joined entries that follow it; Include,
// Exclude and the moves work on groups so a joined entry never ends up first or detached
// from the line it was put on. Memos and pictures take a block of their own, so nothing
// is ever joined to one and one is never joined to anything.

#include "reports/report_definition.h"
#include "reports/report_entries.h"

#include <functional>
#include <vector>

namespace numora::reports {

struct FieldListEntry {
    int fieldIndex = 0; // position in the field-name list
    bool joined = false;
    int width = 0; // hundredths of the unit (report entries only); 0 when joined

    bool operator==(const FieldListEntry &) const = default;
};

using FieldListEntries = std::vector<FieldListEntry>;

// Which buttons (and the dialog's Print, Preview and Save) can be used.
struct FieldListEnabling {
    bool include = false;
    bool includeInSameLine = false;
    bool includeAll = false;
    bool exclude = false;
    bool excludeAll = false;
    bool moveUp = false;
    bool moveDown = false;
    bool print = false; // also Preview and Save: nothing to print without entries

    bool operator==(const FieldListEnabling &) const = default;
};

// The width a newly included entry gets, in hundredths of `unit`: binary (picture) 4,
// memo 3, number 1.5, date 1, anything else 2 units' worth of inches.
int defaultEntryWidth(EntryKind kind, MeasureUnit unit);

// A width in hundredths as the dialogs show it (hundredths / 100: "1.5", "7.62").
QString widthText(int hundredths, QChar decimalSeparator);

class FieldListEditor {
public:
    // `fieldKinds` holds the kind of each field of the field-name list, in its order.
    // `newEntryWidth` gives the width of a newly included entry (none: 0, as for labels).
    explicit FieldListEditor(std::vector<EntryKind> fieldKinds,
                             std::function<int(EntryKind)> newEntryWidth = {});

    int fieldCount() const { return int(fieldKinds_.size()); }
    const FieldListEntries &entries() const { return entries_; }
    int entryCount() const { return int(entries_.size()); }

    // Replaces the entries and selects the first entry and the first field. A joined first
    // entry (only a damaged file holds one) is taken as not joined.
    void setEntries(FieldListEntries entries);

    // Selections: -1 for none; out of range is taken as none.
    int currentField() const { return currentField_; }
    int currentEntry() const { return currentEntry_; }
    void selectField(int field);
    void selectEntry(int entry);

    FieldListEnabling enabling() const;
    // Whether the selected field may share the line of the selected entry (or the last
    // one when none is selected): neither may be a memo or a picture.
    bool canIncludeInSameLine() const;

    // Inserts the selected field after the selected entry's group (or at the end), selects
    // it and moves the field selection one down. Nothing without a selected field.
    void include();
    // The same, joined directly after the selected entry; false (and nothing changed) when
    // canIncludeInSameLine() refuses.
    [[nodiscard]] bool includeInSameLine();
    // Every field once, in order, none joined.
    void includeAll();
    // Removes the selected entry, and its joined entries when it heads a group.
    void exclude();
    void excludeAll();
    // A joined entry moves one place within its group; a group's first entry moves with
    // its joined entries past the whole neighbouring group.
    void moveUp();
    void moveDown();

    // The selected entry's width; ignored for a joined entry or without a selection.
    void setCurrentWidth(int width);
    // Every width through `convert` (a unit change); joined entries keep 0.
    void convertWidths(const std::function<int(int)> &convert);
    void setNewEntryWidth(std::function<int(EntryKind)> newEntryWidth);

    EntryKind kindOf(int fieldIndex) const; // Text for an index outside the list

private:
    int groupStart(int entry) const;
    int groupEnd(int entry) const; // one past the group's last entry
    void insert(int position, FieldListEntry entry);
    void moveFieldSelectionDown();

    std::vector<EntryKind> fieldKinds_;
    std::function<int(EntryKind)> newEntryWidth_;
    FieldListEntries entries_;
    int currentField_ = -1;
    int currentEntry_ = -1;
};

// Line numbers of the entries as a label definition keeps them: the first entry is on
// line 1, and each entry that is not joined starts the next line.
std::vector<int> lineNumbers(const FieldListEntries &entries);
// Entries from (field index, line number) pairs: an entry on the line of the one before
// is joined to it.
struct NumberedField {
    int fieldIndex = 0;
    int line = 0;
};
FieldListEntries entriesFromLines(const std::vector<NumberedField> &fields);

// The entries of a report definition and back (the definition's other fields untouched).
FieldListEntries entriesOf(const ReportDefinition &definition);
void storeEntries(ReportDefinition &definition, const FieldListEntries &entries);

// The kinds of the `count` fields of the field-name list, from the record table's columns;
// a field without a column is plain text.
std::vector<EntryKind> fieldKindsOf(const store::FieldList &columns, int count);

} // namespace numora::reports
