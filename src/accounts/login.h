#pragma once
// The login steps (`TLoginDlg`'s OK), as pure rules over the run's state: the start-up
// gate and the security check before a destructive operation both use them. The window
// only gathers the typed user ID and password.

#include "accounts/user_accounts.h"

#include "settings/login_state.h"
#include "settings/program_options.h"

namespace numora::accounts {

enum class LoginOutcome { Accepted, Rejected, AccountDeactivated };

inline constexpr char kSupervisorUserId[] = "Supervisor";

struct LoginAttempt {
    QString userId;
    QString password;
};

// How the Login window shows itself: a 1-user system asks only for the supervisor's
// password; a multi-user one asks for a user ID, and for a password unless none is
// required.
struct LoginFields {
    bool userIdShown = true;
    bool passwordShown = true;
    bool passwordFocused = false; // else the user ID box has the focus
    QString presetUserId;
};
LoginFields loginFields(const settings::ProgramOptions &options);

// The login steps: the supervisor flag cleared, the public folder and full access first,
// then the supervisor or the first account with the typed user ID. An accepted user
// works in the account's folder at the access the options or the account grant; a
// deactivated account has had those settings made too.
LoginOutcome logIn(settings::LoginState &login, settings::Folders &folders,
                   const settings::ProgramOptions &options, const UserAccountList &accounts,
                   const LoginAttempt &attempt);

// The security check asks for a password only when the program is protected by one.
bool securityCheckAsks(const settings::ProgramOptions &options);

// The identity a security check establishes. The login steps run on copies, so a check
// that is not accepted changes nothing. An accepted one takes the supervisor flag, user
// ID and access level of the identity used, but the database that is open stays open:
// its folder does not move to the account's.
LoginOutcome checkIdentity(settings::LoginState &login, const settings::Folders &folders,
                           const settings::ProgramOptions &options,
                           const UserAccountList &accounts, const LoginAttempt &attempt);

// Whether the identity now logged in may run a guarded operation on the open database:
// not while the program works read-only or the user has no access to the public folder
// open, and, where `needsSupervisorInPublic`, in the public folder only as the
// supervisor. Maintenance and database deletion ask this after an accepted check.
bool mayRunGuarded(const settings::LoginState &login, const settings::Folders &folders,
                   bool needsSupervisorInPublic);

} // namespace numora::accounts
