// options.dat in both of its layouts: the program's own options and a database's. The
// program's security choices always come out as values the program knows, whatever the
// bytes: a damaged choice must never become a right.

#include "fuzz_input.h"
#include "settings/database_options.h"
#include "settings/program_options.h"

#include <cstdlib>

using namespace numora::settings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = numora::fuzz::bytesOf(data, size);
    ProgramOptions options;
    (void)decodeProgramOptions(bytes, options);
    const auto known = [](auto value, auto last) { return qint16(value) >= 0 && qint16(value) <= qint16(last); };
    if (!known(options.passwordMode, PasswordMode::NotRequired)
        || !known(options.publicFilesAccess, PublicFilesAccess::None)
        || !known(options.usersCount, UsersCount::MultiUser))
        std::abort();
    (void)decodeDatabaseOptions(bytes);
    return 0;
}
