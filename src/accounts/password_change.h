#pragma once
// The main window's Password command: the supervisor changes the supervisor password,
// a user the password of the account found by the user ID logged in. The window asks the
// questions ("Password Dialog"); these rules decide and store.
//
// A user's new password is stored by reading users.lst again under the account file
// lock, changing that one account and writing the list whole, so a change made meanwhile
// by another process is kept, and a list read only up to damage is never written back.

#include "accounts/user_accounts.h"

#include "core/prompt.h"
#include "settings/login_state.h"
#include "settings/program_options.h"

#include <functional>
#include <optional>

namespace numora::accounts {

namespace message {
inline const QString kWrongPassword = QStringLiteral("Wrong Password!");
inline const QString kReenteredDifferent = QStringLiteral("Reentered Password is different!");
inline const QString kPasswordAccepted = QStringLiteral("New Password accepted!");
inline const QString kActivatePasswords = QStringLiteral(
    "Do you want to activate the Password System next time you start the program?");
inline const QString kAccountNotFound =
    QStringLiteral("Your user account was not found, so the password was not changed!");
} // namespace message

inline const QString kOldPasswordQuestion = QStringLiteral("Enter Your Old Password:");
inline const QString kNewPasswordQuestion = QStringLiteral("Enter New Password:");
inline const QString kReenterPasswordQuestion = QStringLiteral("Reenter New Password:");

// Asks for a password with the given line; nothing on Cancel.
using AskPassword = std::function<std::optional<QString>(const QString &question)>;

class PasswordChange {
public:
    PasswordChange(const settings::LoginState &login, const settings::Folders &folders,
                   settings::ProgramOptions &options, Prompt &prompt, AskPassword askPassword);

    // Runs the questions and stores the new password; true when it was stored. The
    // supervisor password goes into `options`, saved with them at the end of the run.
    bool run();

private:
    // The new password once the old one was confirmed and the new one typed twice alike.
    std::optional<QString> askNewPassword(const QString &current);
    bool storeForUser(const QString &newPassword);

    const settings::LoginState &login_;
    const settings::Folders &folders_;
    settings::ProgramOptions &options_;
    Prompt &prompt_;
    AskPassword askPassword_;
};

} // namespace numora::accounts
