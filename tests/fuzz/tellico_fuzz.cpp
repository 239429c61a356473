// Tellico collections: the input is the .tc file, a ZIP or the XML alone, read as a user's
// import would read it, every record and picture to the end.

#include "collection/collection_source.h"
#include "collection_source_check.h"
#include "fuzz_input.h"

using namespace numora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::readWholeSource(
        collection::openTellico(fuzz::writeInput(QStringLiteral("coins.tc"), data, size)));
    return 0;
}
