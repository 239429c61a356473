// The data file: its header and column descriptors, then every record it holds (up to a
// few hundred) taken apart column by column as the record form would.

#include "fuzz_input.h"
#include "store/dbf_file.h"
#include "store/record_buffer.h"
#include "store/store_error.h"

#include <algorithm>

using namespace numora::store;

namespace {

constexpr quint32 kRecordsLooked = 256;

void readColumns(const RecordBuffer &record)
{
    for (int column = 0; column < int(record.layout().fields.size()); ++column) {
        switch (record.layout().fields[size_t(column)].type) {
        case FieldType::Numeric: (void)record.decimal(column); break;
        case FieldType::Date: (void)record.date(column); break;
        case FieldType::Logical: (void)record.logical(column); break;
        case FieldType::Memo:
        case FieldType::Binary: (void)record.memoBlock(column); break;
        default: break;
        }
        (void)record.text(column);
        (void)record.isNull(column);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = numora::fuzz::writeInput(QStringLiteral("fuzz.dbf"), data, size);
    try {
        const DbfFile file(path, false);
        (void)file.readLastUpdate();
        const quint32 usable = std::min(file.countRecords().usable, kRecordsLooked);
        QByteArray bytes;
        if (usable > 0)
            file.readRecords(1, usable, bytes);
        RecordBuffer record(file.sharedLayout());
        for (quint32 recno = 1; recno <= usable; ++recno) {
            record.assign(file.readRecord(recno));
            (void)record.isDeleted();
            readColumns(record);
        }
    } catch (const DatabaseError &) {
    }
    return 0;
}
