#pragma once
// One source record's values in a row of the record table's layout. A value lands in its
// field only when it fits as it is: a text longer than its column, a number or date that
// does not read, or a second value for a number or date field goes whole into the Notes
// as "Caption: value", so nothing is cut or lost on the way.

#include "collection/collection_source.h"
#include "collection/field_mapping.h"

#include <QHash>
#include <QStringList>

namespace numora::store {
class Table;
}

namespace numora::collection {

struct FilledRecord {
    QStringList notes;   // the Notes lines, in source field order
    int unmapped = 0;    // values whose field goes to the Notes
    int moved = 0;       // values that did not fit their field
};

class RecordFiller {
public:
    RecordFiller(const FieldMapping &mapping, const QList<SourceField> &fields);

    // Writes the mapped values into the row in insert state; the Notes are the caller's,
    // who adds the pictures' lines.
    FilledRecord fill(store::Table &row, const SourceRecord &record) const;
    // What names the record in a report: its description's value, else its first value.
    QString titleOf(const SourceRecord &record) const;
    QString captionOf(const QString &key) const;

private:
    // Whether `value` went into `column` (joined after a text already there).
    bool place(store::Table &row, int column, const QString &value) const;

    const FieldMapping &mapping_;
    QHash<QString, QString> captions_;
};

}  // namespace numora::collection
