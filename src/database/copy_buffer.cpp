/*
 * Moves a record's fields into and out of the buffer table's first row through RecordChanges, and
 * tracks in filled_ whether a copy has succeeded since the folder last changed.
 */
#include "database/copy_buffer.h"

#include "database/record_schema.h"

#include <QDir>

namespace numora::database {

void CopyBuffer::enterFolder(const QString &folder)
{
    // Paths are compared cleaned, so a trailing separator or "./" does not count as another
    // folder.
    if (QDir::cleanPath(folder) != QDir::cleanPath(table_.folder()))
        filled_ = false;
}

ChangeResult CopyBuffer::copyFrom(const store::Table &record, RecordChanges &changes)
{
    table_.first();
    ChangeResult result = changes.copyRecord(record, table_, record_column::FirstField, false);
    if (result)
        filled_ = true;
    return result;
}

ChangeResult CopyBuffer::copyFromForm(const RecordChanges::RowWriter &writeControls, RecordChanges &changes)
{
    table_.first();
    ChangeResult result = changes.writeRow(table_, writeControls);
    if (result)
        filled_ = true;
    return result;
}

ChangeResult CopyBuffer::pasteInto(store::Table &record, bool asNewRecord, RecordChanges &changes)
{
    table_.first();
    return changes.copyRecord(table_, record, record_column::FirstField, asNewRecord);
}

} // namespace numora::database
