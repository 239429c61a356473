#pragma once
// The field entries of a print job as the layouts use them: each entry's table column,
// label, kind, width in inches and whether it shares the line of the entry before. A
// definition may come from a damaged file, so entries that name no field of the
// field-name list or no column of the table are left out, and a joined entry that has
// nothing it could join (the first, a memo or picture, or one after a memo or picture)
// prints on its own.

#include "reports/report_definition.h"
#include "store/field.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace numora::reports {

enum class EntryKind { Text, Number, Date, Memo, Picture };

struct ReportEntry {
    int column = 0; // of the table
    QString name;   // its label
    EntryKind kind = EntryKind::Text;
    int decimals = 0; // numbers: the column's own decimals
    bool joined = false;
    double width = 0; // inches; 0 for joined entries

    bool isNumber() const { return kind == EntryKind::Number; }
    // Memos and pictures take a block of their own, never a place on a shared line.
    bool standsAlone() const { return kind == EntryKind::Memo || kind == EntryKind::Picture; }
};

using ReportEntries = std::vector<ReportEntry>;

// Field index i is labelled fieldNames[i] and read from column i + 1 of the table.
ReportEntries reportEntries(const ReportDefinition &definition, double inchesPerUnit,
                            const QStringList &fieldNames, const store::FieldList &fields);

// The kind a column of this type prints as.
EntryKind entryKindOf(store::FieldType type);

// The entries printed on the line of `entries[anchor]`: it and those joined to it.
// Returns the position after the last of them.
size_t endOfGroup(const ReportEntries &entries, size_t anchor);

} // namespace numora::reports
