// An OpenNumismat collection as the import meets it: the checks on opening, without a
// password and with the one the seed collection has, then every coin with its pictures.

#include "collection/open_numismat_source.h"
#include "fuzz_input.h"

using namespace numora::collection;

namespace {
// More coins than any input of the fuzzer's length can hold pages for.
constexpr int kCoinsRead = 1000;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = numora::fuzz::writeInput(QStringLiteral("fuzz.db"), data, size);
    for (const QString &password : {QString(), QStringLiteral("secret")}) {
        const OpenedSource opened = openOpenNumismat(path, password);
        if (!opened.source)
            continue;
        (void)opened.source->fields();
        (void)opened.source->recordCount();
        SourceRecord record;
        for (int coin = 0; coin < kCoinsRead && opened.source->next(record) == ReadStatus::Record; ++coin) {
        }
        (void)opened.source->error();
    }
    return 0;
}
