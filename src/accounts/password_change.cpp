#include "accounts/password_change.h"

#include "accounts/account_editing.h"
#include "accounts/account_file_lock.h"

#include "settings/password_hash.h"

namespace numora::accounts {

PasswordChange::PasswordChange(const settings::LoginState &login,
                               const settings::Folders &folders,
                               settings::ProgramOptions &options, Prompt &prompt,
                               AskPassword askPassword)
    : login_(login), folders_(folders), options_(options), prompt_(prompt),
      askPassword_(std::move(askPassword))
{
}

std::optional<QString> PasswordChange::askNewPassword(const QString &current)
{
    if (!current.isEmpty()) {
        const std::optional<QString> old = askPassword_(kOldPasswordQuestion);
        if (!old)
            return std::nullopt;
        if (!settings::passwordMatches(current, *old)) {
            prompt_.inform(message::kWrongPassword, MessageKind::Error);
            return std::nullopt;
        }
    }
    const std::optional<QString> typed = askPassword_(kNewPasswordQuestion);
    if (!typed)
        return std::nullopt;
    const std::optional<QString> again = askPassword_(kReenterPasswordQuestion);
    if (!again)
        return std::nullopt;
    if (*typed != *again) {
        prompt_.inform(message::kReenteredDifferent, MessageKind::Error);
        return std::nullopt;
    }
    return typed;
}

bool PasswordChange::storeForUser(const QString &newPassword)
{
    const AccountFileLock lock(folders_);
    if (!lock.held())
        return reportAccountsWrite(AccountsWrite::Failed, prompt_, lock.failure());
    UserAccountList list = readUserAccounts(folders_);
    const qsizetype index = list.indexOfUserId(login_.userId);
    if (index < 0) {
        prompt_.inform(message::kAccountNotFound, MessageKind::Error);
        return false;
    }
    list.accounts[index].password = settings::hashPassword(newPassword);
    return reportAccountsWrite(writeUserAccounts(folders_, list), prompt_);
}

bool PasswordChange::run()
{
    QString current;
    if (login_.supervisor) {
        current = options_.supervisorPassword;
    } else {
        const UserAccountList list = readUserAccounts(folders_);
        if (!list.whole) {
            prompt_.inform(message::kAccountFileDamaged, MessageKind::Error);
            return false;
        }
        const qsizetype index = list.indexOfUserId(login_.userId);
        if (index < 0) {
            prompt_.inform(message::kAccountNotFound, MessageKind::Error);
            return false;
        }
        current = list.accounts[index].password;
    }

    const std::optional<QString> newPassword = askNewPassword(current);
    if (!newPassword)
        return false;
    if (login_.supervisor)
        options_.supervisorPassword = settings::hashPassword(*newPassword);
    else if (!storeForUser(*newPassword))
        return false;

    prompt_.inform(message::kPasswordAccepted, MessageKind::Information);
    if (options_.passwordMode == settings::PasswordMode::NotRequired
        && prompt_.confirm(message::kActivatePasswords))
        options_.passwordMode = settings::PasswordMode::Required;
    return true;
}

} // namespace numora::accounts
