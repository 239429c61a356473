// options.dat in both of its layouts: the program's own options and a database's.

#include "fuzz_input.h"
#include "settings/database_options.h"
#include "settings/program_options.h"

using namespace numora::settings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = numora::fuzz::bytesOf(data, size);
    ProgramOptions options;
    decodeProgramOptions(bytes, options);
    (void)decodeDatabaseOptions(bytes);
    return 0;
}
