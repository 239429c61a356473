// log.dat: the maintenance log several users share.

#include "database/activity_log.h"
#include "fuzz_input.h"

using namespace numora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)fuzz::writeInput(QStringLiteral("log.dat"), data, size);
    fuzz::SilentPrompt prompt;
    database::ActivityLog log(fuzz::inputFolder(), prompt);
    log.read();
    return 0;
}
