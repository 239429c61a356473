// The main window's part in the user accounts: the security check other windows ask for
// before a destructive operation, the User Accounts window of the Options window, and the
// Password command.

#include "mainwin/widgets/main_window.h"

#include "accounts/login.h"
#include "accounts/password_change.h"
#include "accounts/widgets/login_dialog.h"
#include "accounts/widgets/password_dialog.h"
#include "accounts/widgets/user_accounts_dialog.h"

#include "core/log_categories.h"

namespace numora::mainwin {

bool TForm1::securityCheck()
{
    settings::RunSettings &run = settings_;
    if (accounts::securityCheckAsks(run.programOptions)) {
        const std::optional<accounts::LoginAttempt> attempt =
            accounts::TLoginDlg::ask(accounts::kSecurityCheckCaption, run.programOptions, this);
        if (!attempt)
            return false;
        // Not accepted: the operation is cancelled without a message, as the user expects
        // after a mistyped password; the identity stays what it was.
        if (accounts::checkIdentity(run.login, run.folders, run.programOptions,
                                    accounts::readUserAccounts(run.folders), *attempt)
            != accounts::LoginOutcome::Accepted) {
            qCInfo(lcSettings) << "security check not accepted";
            return false;
        }
    }
    // The identity now in force must be allowed to change the open database at all; an
    // operation that needs the supervisor in the public folder asks mayRunGuarded() itself.
    return accounts::mayRunGuarded(run.login, run.folders, false);
}

void TForm1::openUserAccounts()
{
    accounts::TUserAccountsDlg window(settings_.folders, prompt_, this);
    window.exec();
}

void TForm1::changePassword()
{
    accounts::PasswordChange change(settings_.login, settings_.folders, settings_.programOptions,
                                    prompt_, [this](const QString &question) {
                                        return accounts::TPasswordDlg::ask(question, this);
                                    });
    static_cast<void>(change.run()); // every outcome has been shown to the user
}

} // namespace numora::mainwin
