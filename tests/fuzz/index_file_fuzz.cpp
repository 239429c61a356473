// The index file: header, tag directory and the pages of every tag, reached the ways the
// table reaches them (counting, stepping to an ordinal, seeking a key).

#include "fuzz_input.h"
#include "store/index_file.h"
#include "store/store_error.h"

#include <algorithm>

using namespace numora::store;

namespace {

constexpr quint32 kEntriesStepped = 64;

void walkTag(const IndexFile &index, int tag)
{
    const quint32 count = index.entryCount(tag);
    const quint32 step = std::max<quint32>(1, count / kEntriesStepped);
    for (quint32 ordinal = 0; ordinal < count; ordinal += step) {
        const IndexEntry entry = index.entryAt(tag, ordinal);
        (void)index.lowerBound(tag, QByteArrayView(entry.key));
        (void)index.upperBound(tag, QByteArrayView(entry.key));
        (void)index.ordinalOf(tag, entry);
    }
    (void)index.lowerBound(tag, QByteArrayView("M"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = numora::fuzz::writeInput(QStringLiteral("fuzz.mdx"), data, size);
    try {
        const IndexFile index(path, false);
        (void)index.isConsistent(index.dataRecordCount());
        for (int tag = 0; tag < int(index.tags().size()); ++tag) {
            try {
                walkTag(index, tag);
            } catch (const DatabaseError &) {
            }
        }
    } catch (const DatabaseError &) {
    }
    return 0;
}
