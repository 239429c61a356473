#include "reports/report_entries.h"

#include "database/record_schema.h"

namespace numora::reports {

EntryKind entryKindOf(store::FieldType type)
{
    switch (type) {
    case store::FieldType::Numeric:
        return EntryKind::Number;
    case store::FieldType::Date:
        return EntryKind::Date;
    case store::FieldType::Memo:
        return EntryKind::Memo;
    case store::FieldType::Binary:
        return EntryKind::Picture;
    case store::FieldType::Character:
    case store::FieldType::Logical:
        break;
    }
    return EntryKind::Text;
}

ReportEntries reportEntries(const ReportDefinition &definition, double inchesPerUnit,
                            const QStringList &fieldNames, const store::FieldList &fields)
{
    ReportEntries entries;
    for (int position = 0; position < definition.entryCount(); ++position) {
        const int fieldIndex = definition.fieldIndex(position);
        // The index counts fields from field 1, which is column 2: the record number and
        // the record mark come first.
        const int column = database::record_column::fieldColumn(fieldIndex + 1);
        if (fieldIndex < 0 || fieldIndex >= fieldNames.size() || column >= int(fields.size()))
            continue;
        ReportEntry entry;
        entry.column = column;
        entry.name = fieldNames.at(fieldIndex);
        entry.kind = entryKindOf(fields[size_t(column)].type);
        entry.decimals = std::max(0, int(fields[size_t(column)].decimals));
        entry.joined = definition.isJoined(position) && !entries.empty() && !entry.standsAlone()
                       && !entries.back().standsAlone();
        entry.width = entry.joined ? 0 : definition.width(position) / 100.0 * inchesPerUnit;
        entries.push_back(std::move(entry));
    }
    return entries;
}

size_t endOfGroup(const ReportEntries &entries, size_t anchor)
{
    size_t end = anchor + 1;
    while (end < entries.size() && entries[end].joined)
        ++end;
    return end;
}

} // namespace numora::reports
