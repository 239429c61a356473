#include "database/memory_marks.h"

#include "database/record_schema.h"

namespace numora::database {

void MemoryMarks::set(quint32 recno, bool marked)
{
    if (recno >= marks_.size())
        marks_.resize(size_t(recno) + 1, 0);
    marks_[recno] = marked ? '2' : '0';
}

char MemoryMarks::markOf(quint32 recno, const store::RecordBuffer &record) const
{
    if (recno < marks_.size() && marks_[recno] != 0)
        return marks_[recno];
    const QByteArrayView own = record.rawField(record_column::Mark);
    return own.isEmpty() ? ' ' : own.front();
}

} // namespace numora::database
