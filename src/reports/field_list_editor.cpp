/*
 * Keeps the included entries as one flat vector in which a group is an unjoined entry followed by
 * the joined entries after it. groupStart and groupEnd find a group's bounds, and include, exclude
 * and the moves work through them so that joined entries stay with their line. Both selections are
 * indexes, and any value out of range becomes -1. insert selects the new entry and moves the field
 * selection down. The free functions give default widths, convert entries to and from a report
 * definition and a label's line numbers, and read the field kinds from the record columns.
 */
#include "reports/field_list_editor.h"
#include "database/record_schema.h"

#include <algorithm>
#include <cmath>

namespace numora::reports {

namespace {

bool standsAlone(EntryKind kind) { return kind == EntryKind::Memo || kind == EntryKind::Picture; }

// Any kind without its own case, Text included, reaches the shared return of 2 inches.
double inchesOf(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Picture:
        return 4;
    case EntryKind::Memo:
        return 3;
    case EntryKind::Number:
        return 1.5;
    case EntryKind::Date:
        return 1;
    case EntryKind::Text:
        break;
    }
    return 2;
}

} // namespace

// Example: a memo in centimetres gives 3 × 2.54 × 100 = 762, and a number in inches gives 150.
int defaultEntryWidth(EntryKind kind, MeasureUnit unit)
{
    const double factor = unit == MeasureUnit::Centimetres ? 2.54 : 1;
    return int(std::lround(inchesOf(kind) * factor * 100));
}

QString widthText(int hundredths, QChar decimalSeparator)
{
    // 'g' with 15 significant digits drops trailing zeros, so 150 becomes "1.5", 200 becomes "2"
    // and 762 becomes "7.62".
    return QString::number(hundredths / 100.0, 'g', 15).replace(u'.', decimalSeparator);
}

FieldListEditor::FieldListEditor(std::vector<EntryKind> fieldKinds,
                                 std::function<int(EntryKind)> newEntryWidth)
    : fieldKinds_(std::move(fieldKinds)), newEntryWidth_(std::move(newEntryWidth))
{
    // With no fields the selection is -1, so include() does nothing.
    currentField_ = fieldKinds_.empty() ? -1 : 0;
}

void FieldListEditor::setEntries(FieldListEntries entries)
{
    entries_ = std::move(entries);
    for (FieldListEntry &entry : entries_)
        entry.width = std::clamp(entry.joined ? 0 : entry.width, 0, kMaxEntryWidth);
    if (!entries_.empty())
        entries_.front().joined = false;
    currentEntry_ = entries_.empty() ? -1 : 0;
    currentField_ = fieldKinds_.empty() ? -1 : 0;
}

void FieldListEditor::selectField(int field)
{
    currentField_ = field >= 0 && field < fieldCount() ? field : -1;
}

void FieldListEditor::selectEntry(int entry)
{
    currentEntry_ = entry >= 0 && entry < entryCount() ? entry : -1;
}

EntryKind FieldListEditor::kindOf(int fieldIndex) const
{
    return fieldIndex >= 0 && fieldIndex < fieldCount() ? fieldKinds_[size_t(fieldIndex)]
                                                        : EntryKind::Text;
}

FieldListEnabling FieldListEditor::enabling() const
{
    const bool haveFields = !fieldKinds_.empty();
    const bool haveEntries = !entries_.empty();
    return FieldListEnabling{
        .include = haveFields,
        .includeInSameLine = canIncludeInSameLine(),
        .includeAll = haveFields,
        .exclude = haveEntries,
        .excludeAll = haveEntries,
        .moveUp = haveEntries,
        .moveDown = haveEntries,
        .print = haveEntries,
    };
}

bool FieldListEditor::canIncludeInSameLine() const
{
    if (currentField_ < 0 || entries_.empty())
        return false;
    // With no entry selected, the last entry stands in for the anchor, because includeInSameLine
    // then appends at the end.
    const int anchor = currentEntry_ >= 0 ? currentEntry_ : entryCount() - 1;
    return !standsAlone(kindOf(currentField_))
           && !standsAlone(kindOf(entries_[size_t(anchor)].fieldIndex));
}

int FieldListEditor::groupStart(int entry) const
{
    // Flags [F,T,T,F]: groupStart(2) walks back to 0. Index 0 stops the loop, so a joined first
    // entry cannot run past the start.
    while (entry > 0 && entries_[size_t(entry)].joined)
        --entry;
    return entry;
}

int FieldListEditor::groupEnd(int entry) const
{
    // The entry's own flag is skipped, so a group head counts itself. With flags [F,T,T,F],
    // groupEnd(0) is 3 and groupEnd(3) is 4.
    ++entry;
    while (entry < entryCount() && entries_[size_t(entry)].joined)
        ++entry;
    return entry;
}

void FieldListEditor::insert(int position, FieldListEntry entry)
{
    entries_.insert(entries_.begin() + position, entry);
    currentEntry_ = position;
    moveFieldSelectionDown();
}

void FieldListEditor::moveFieldSelectionDown()
{
    // Stays on the last field rather than running past it.
    currentField_ = std::min(currentField_ + 1, fieldCount() - 1);
}

void FieldListEditor::include()
{
    if (currentField_ < 0)
        return;
    // The entry goes after the whole group, so a new line never splits the selected line in two.
    const int position = currentEntry_ >= 0 ? groupEnd(currentEntry_) : entryCount();
    const int width = newEntryWidth_ ? newEntryWidth_(kindOf(currentField_)) : 0;
    insert(position, FieldListEntry{.fieldIndex = currentField_, .joined = false, .width = width});
}

bool FieldListEditor::includeInSameLine()
{
    if (!canIncludeInSameLine())
        return false;
    // Directly after the selected entry, even in the middle of its group. Being joined, it stays
    // in that group.
    const int position = currentEntry_ >= 0 ? currentEntry_ + 1 : entryCount();
    insert(position, FieldListEntry{.fieldIndex = currentField_, .joined = true, .width = 0});
    return true;
}

void FieldListEditor::includeAll()
{
    entries_.clear();
    for (int field = 0; field < fieldCount(); ++field) {
        const int width = newEntryWidth_ ? newEntryWidth_(kindOf(field)) : 0;
        entries_.push_back(FieldListEntry{.fieldIndex = field, .joined = false, .width = width});
    }
    // The field selection is left as it was.
    currentEntry_ = entries_.empty() ? -1 : 0;
}

void FieldListEditor::exclude()
{
    if (currentEntry_ < 0)
        return;
    // A joined entry is removed alone. A group head takes its joined entries with it, so none of
    // them is left heading a line. With flags [F,T,F] and entry 0 selected, [0,2) is erased.
    const int end =
        entries_[size_t(currentEntry_)].joined ? currentEntry_ + 1 : groupEnd(currentEntry_);
    entries_.erase(entries_.begin() + currentEntry_, entries_.begin() + end);
    if (!entries_.empty())
        entries_.front().joined = false; // only a damaged list could leave a joined entry first
    // The same index now holds the entry after the removed ones, or the new last entry. On an
    // empty list it becomes -1.
    selectEntry(std::min(currentEntry_, entryCount() - 1));
}

void FieldListEditor::excludeAll()
{
    entries_.clear();
    currentEntry_ = -1;
}

void FieldListEditor::moveUp()
{
    const int entry = currentEntry_;
    if (entry <= 0)
        return;
    const auto at = entries_.begin();
    // A joined entry only swaps with a joined predecessor, so it never passes its group head into
    // another group.
    if (entries_[size_t(entry)].joined) {
        if (entries_[size_t(entry - 1)].joined) {
            std::iter_swap(at + entry - 1, at + entry);
            currentEntry_ = entry - 1;
        }
        return;
    }
    const int previous = groupStart(entry - 1);
    // Flags [F,T,F,T,T] with entry 2 selected: previous is 0, and rotate(0,2,5) puts the
    // three-entry group first with the selection at 0.
    std::rotate(at + previous, at + entry, at + groupEnd(entry));
    currentEntry_ = previous;
}

void FieldListEditor::moveDown()
{
    const int entry = currentEntry_;
    if (entry < 0)
        return;
    const auto at = entries_.begin();
    if (entries_[size_t(entry)].joined) {
        // A joined entry cannot move past the last entry of its group.
        if (entry + 1 < entryCount() && entries_[size_t(entry + 1)].joined) {
            std::iter_swap(at + entry, at + entry + 1);
            currentEntry_ = entry + 1;
        }
        return;
    }
    const int next = groupEnd(entry);
    // The last group has nowhere to go.
    if (next >= entryCount())
        return;
    const int nextEnd = groupEnd(next);
    std::rotate(at + entry, at + next, at + nextEnd);
    // The selected head moves down by the size of the group it passed. With flags [F,F,T] and
    // entry 0 selected, next is 1, nextEnd is 3 and the selection becomes 2.
    currentEntry_ = entry + (nextEnd - next);
}

void FieldListEditor::setCurrentWidth(int width)
{
    if (currentEntry_ < 0 || entries_[size_t(currentEntry_)].joined)
        return;
    entries_[size_t(currentEntry_)].width = std::clamp(width, 0, kMaxEntryWidth);
}

void FieldListEditor::convertWidths(const std::function<int(int)> &convert)
{
    for (FieldListEntry &entry : entries_)
        if (!entry.joined)
            entry.width = std::clamp(convert(entry.width), 0, kMaxEntryWidth);
}

void FieldListEditor::setNewEntryWidth(std::function<int(EntryKind)> newEntryWidth)
{
    newEntryWidth_ = std::move(newEntryWidth);
}

std::vector<int> lineNumbers(const FieldListEntries &entries)
{
    std::vector<int> lines;
    int line = 0;
    for (const FieldListEntry &entry : entries) {
        if (!entry.joined || line == 0)
            ++line;
        lines.push_back(line);
    }
    return lines;
}

FieldListEntries entriesFromLines(const std::vector<NumberedField> &fields)
{
    FieldListEntries entries;
    for (size_t i = 0; i < fields.size(); ++i)
        entries.push_back(FieldListEntry{.fieldIndex = fields[i].fieldIndex,
                                         .joined = i > 0 && fields[i].line == fields[i - 1].line,
                                         .width = 0});
    return entries;
}

FieldListEntries entriesOf(const ReportDefinition &definition)
{
    FieldListEntries entries;
    for (int position = 0; position < definition.entryCount(); ++position) {
        const bool joined = definition.isJoined(position);
        entries.push_back(FieldListEntry{.fieldIndex = definition.fieldIndex(position),
                                         .joined = joined,
                                         .width = joined ? 0 : definition.width(position)});
    }
    return entries;
}

void storeEntries(ReportDefinition &definition, const FieldListEntries &entries)
{
    definition.clearEntries();
    for (const FieldListEntry &entry : entries) {
        definition.addEntry(entry.fieldIndex, entry.joined ? 0 : entry.width);
        if (entry.joined)
            definition.setJoined(definition.entryCount() - 1, true);
    }
}

std::vector<EntryKind> fieldKindsOf(const store::FieldList &columns, int count)
{
    std::vector<EntryKind> kinds;
    for (int field = 0; field < count; ++field) {
        // Field N of the list is looked up at column fieldColumn(N + 1). A column past the end of
        // the list makes the field Text.
        const auto column = size_t(database::record_column::fieldColumn(field + 1));
        kinds.push_back(column < columns.size() ? entryKindOf(columns[column].type)
                                                : EntryKind::Text);
    }
    return kinds;
}

} // namespace numora::reports
