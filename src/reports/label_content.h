#pragma once
// What one record puts on a label, read from the record once: a copy of the label prints
// the same texts and pictures again without going back in the table. A line holds a field
// and the fields joined to it; a memo is its whole text, word-wrapped when printed; a
// picture comes with its natural size.

#include "reports/label_definition.h"
#include "reports/report_entries.h"
#include "reports/report_value_text.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace numora::store {
class Table;
}

namespace numora::reports {

struct LabelField {
    enum class Kind { Line, Memo, Picture };
    Kind kind = Kind::Line;
    QString text;
    QImage picture;
    QSizeF naturalSize; // inches
};

using LabelRecord = std::vector<LabelField>;

// The entries of a label definition as the report's entries: the same checks on field
// indexes and on what may share a line, without widths.
ReportEntries labelEntries(const std::vector<LabelEntry> &entries, const QStringList &fieldNames,
                           const store::FieldList &fields);

// The fields of the record `table` stands on: a line is the value text of its first entry
// and, for each entry joined to it, a space and that entry's value text.
LabelRecord readLabelRecord(const store::Table &table, const ReportEntries &entries,
                            const ValueText &values);

} // namespace numora::reports
