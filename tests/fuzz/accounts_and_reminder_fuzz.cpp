// users.lst (the user accounts) and remind.dat (the maintenance dates): both read whole
// from memory. Whatever the bytes, an account comes out with a status and public access
// the program knows: a damaged byte must never become a right.

#include "accounts/user_accounts.h"
#include "fuzz_input.h"
#include "settings/maintenance_dates.h"

#include <cstdlib>

using namespace numora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    for (const accounts::UserAccount &account : accounts::decodeUserAccounts(bytes).accounts)
        if (quint8(account.status) > quint8(accounts::AccountStatus::NotActive)
            || quint8(account.publicAccess) > quint8(accounts::PublicAccess::None))
            std::abort();
    (void)settings::decodeMaintenanceDates(bytes);
    return 0;
}
