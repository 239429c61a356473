// The memo file, dBASE IV and dBASE III values alike: the header, then the values that
// the first blocks would hold, as the record form follows a record's pointers.

#include "fuzz_input.h"
#include "store/memo_file.h"
#include "store/store_error.h"

using namespace numora::store;

namespace {
constexpr quint32 kBlocksLooked = 16;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = numora::fuzz::writeInput(QStringLiteral("fuzz.dbt"), data, size);
    try {
        const MemoFile memo(path, false);
        for (quint32 block = 1; block <= kBlocksLooked; ++block) {
            try {
                (void)memo.read(block);
            } catch (const EngineError &) {
            }
        }
    } catch (const DatabaseError &) {
    }
    return 0;
}
