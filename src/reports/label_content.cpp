/*
 * Turns a label definition's entries into report entries and reads one record into label fields.
 * labelEntries drops field indexes outside 0 to 99 and rebuilds a width-less ReportDefinition,
 * leaving the other checks to reportEntries. readLabelRecord walks the resulting entries one group
 * at a time and makes one field per group.
 */
#include "reports/label_content.h"

#include "reports/natural_size.h"
#include "reports/report_picture.h"
#include "store/table.h"

namespace numora::reports {

namespace {

// Field indexes are below 100 by the stored form (line x 100 + index).
constexpr int kFieldIndexLimit = 100;

} // namespace

ReportEntries labelEntries(const std::vector<LabelEntry> &entries, const QStringList &fieldNames,
                           const store::FieldList &fields)
{
    ReportDefinition shape;
    for (const LabelEntry &entry : entries) {
        // An index no field has is left out here, as reportEntries leaves it out.
        if (entry.fieldIndex < 0 || entry.fieldIndex >= kFieldIndexLimit)
            continue;
        shape.addEntry(entry.fieldIndex, 0);
        shape.setJoined(shape.entryCount() - 1, entry.joined);
    }
    return reportEntries(shape, 1, fieldNames, fields);
}

LabelRecord readLabelRecord(const store::Table &table, const ReportEntries &entries,
                            const ValueText &values)
{
    LabelRecord record;
    for (size_t anchor = 0; anchor < entries.size();) {
        const ReportEntry &entry = entries[anchor];
        // anchor jumps to the group's end, so joined entries are read only through their head. A
        // memo or picture uses only its own entry.
        const size_t end = endOfGroup(entries, anchor);
        LabelField field;
        switch (entry.kind) {
        case EntryKind::Memo:
            field.kind = LabelField::Kind::Memo;
            field.text = table.text(entry.column);
            break;
        case EntryKind::Picture: {
            field.kind = LabelField::Kind::Picture;
            const QByteArray stored = table.bytes(entry.column);
            field.picture = reportPicture(stored);
            field.naturalSize = naturalSize(field.picture, stored);
            break;
        }
        case EntryKind::Text:
        case EntryKind::Number:
        case EntryKind::Date:
            field.text = values.of(entry);
            for (size_t joined = anchor + 1; joined < end; ++joined)
                field.text += u' ' + values.of(entries[joined]);
            break;
        }
        record.push_back(std::move(field));
        anchor = end;
    }
    return record;
}

} // namespace numora::reports
