// GCstar collections: the input is the .gcs file, read as a user's import would read it,
// every record and picture to the end. Its picture paths may name any file on the machine;
// only regular files that start like a picture may come back.

#include "collection/collection_source.h"
#include "collection_source_check.h"
#include "fuzz_input.h"

using namespace numora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::readWholeSource(
        collection::openGcstar(fuzz::writeInput(QStringLiteral("coins.gcs"), data, size)));
    return 0;
}
