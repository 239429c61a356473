// users.lst (the user accounts) and remind.dat (the maintenance dates): both read whole
// from memory.

#include "accounts/user_accounts.h"
#include "fuzz_input.h"
#include "settings/maintenance_dates.h"

using namespace numora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    (void)accounts::decodeUserAccounts(bytes);
    (void)settings::decodeMaintenanceDates(bytes);
    return 0;
}
