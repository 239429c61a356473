// A database's .idx: the sort it was left in.

#include "database/sort_state.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)numora::database::SortState::load(numora::fuzz::writeInput(QStringLiteral("coins.idx"), data, size));
    return 0;
}
