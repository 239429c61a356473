#include "accounts/login.h"

#include "settings/password_hash.h"
#include "store/folder_lookup.h"

namespace numora::accounts {

using settings::AccessLevel;
using settings::PasswordMode;

LoginFields loginFields(const settings::ProgramOptions &options)
{
    LoginFields fields;
    if (options.usersCount == settings::UsersCount::SingleUser) {
        fields.userIdShown = false;
        fields.presetUserId = QString::fromLatin1(kSupervisorUserId);
        fields.passwordFocused = true;
    } else {
        fields.passwordShown = options.passwordMode != PasswordMode::NotRequired;
    }
    return fields;
}

LoginOutcome logIn(settings::LoginState &login, settings::Folders &folders,
                   const settings::ProgramOptions &options, const UserAccountList &accounts,
                   const LoginAttempt &attempt)
{
    login.supervisor = false;
    folders.databaseFolder = folders.publicDatabaseFolder();
    login.accessLevel = AccessLevel::ReadWrite;

    const bool passwordRequired = options.passwordMode != PasswordMode::NotRequired;
    if (attempt.userId == QLatin1String(kSupervisorUserId)) {
        if (passwordRequired
            && !settings::passwordMatches(options.supervisorPassword, attempt.password))
            return LoginOutcome::Rejected;
        login.supervisor = true;
        login.userId = attempt.userId;
        return LoginOutcome::Accepted;
    }

    const qsizetype index = accounts.indexOfUserId(attempt.userId);
    if (index < 0)
        return LoginOutcome::Rejected;
    const UserAccount &account = accounts.accounts[index];
    if (passwordRequired && !settings::passwordMatches(account.password, attempt.password))
        return LoginOutcome::Rejected;
    login.userId = account.userId;
    folders.databaseFolder = accountFolder(folders, account);
    login.accessLevel = options.publicFilesAccess != settings::PublicFilesAccess::PerAccount
                            ? AccessLevel(int(options.publicFilesAccess))
                            : AccessLevel(int(account.publicAccess) + 1);
    return account.status == AccountStatus::NotActive ? LoginOutcome::AccountDeactivated
                                                      : LoginOutcome::Accepted;
}

bool securityCheckAsks(const settings::ProgramOptions &options)
{
    return options.passwordMode != PasswordMode::NotRequired
           && !options.supervisorPassword.isEmpty();
}

LoginOutcome checkIdentity(settings::LoginState &login, const settings::Folders &folders,
                           const settings::ProgramOptions &options,
                           const UserAccountList &accounts, const LoginAttempt &attempt)
{
    settings::LoginState checked = login;
    settings::Folders checkedFolders = folders;
    const LoginOutcome outcome = logIn(checked, checkedFolders, options, accounts, attempt);
    if (outcome == LoginOutcome::Accepted)
        login = checked;
    return outcome;
}

bool mayRunGuarded(const settings::LoginState &login, const settings::Folders &folders,
                   bool needsSupervisorInPublic)
{
    const bool publicOpen =
        store::isSameFolder(folders.databaseFolder, folders.publicDatabaseFolder());
    if (!publicOpen || login.supervisor)
        return true;
    return login.accessLevel == AccessLevel::ReadWrite && !needsSupervisorInPublic;
}

} // namespace numora::accounts
