#pragma once
// The questions the Options window asks once "&Close" has stored its controls: whether the
// data root really moves, and whether a system that has just become multi-user should
// protect its accounts by passwords.
//
// The next start looks for everything under the data root, so a new root is taken only when
// it is an existing folder (made on request) and is kept as an absolute path: a relative one
// would depend on the folder the program happens to start in.

#include "core/prompt.h"
#include "settings/database_options.h"
#include "settings/program_options.h"

#include <QString>

namespace numora::options {

namespace options_message {
inline const QString kChangeDataRoot =
    QStringLiteral("You may have to move all your data files to a new directory.\rAre you sure you want to "
                   "change your Data Directory?");
inline const QString kDataRootChanged =
    QStringLiteral("Data Root Directory changed.\rYou have to restart the program for the change to take effect.");
inline const QString kProtectAccounts = QStringLiteral("Do you want to protect user accounts by Passwords?");
QString createDataRoot(const QString &folder);
QString dataRootNotCreated(const QString &folder);
QString dataRootMissing(const QString &folder);
QString dataRootNotAFolder(const QString &folder);
} // namespace options_message

struct DataRootEdit {
    QString shownAtOpen; // the data root the page showed when the window opened
    QString typed;       // what the page shows now
};

// When the typed data root differs from the one shown at opening and the user confirms the
// move, takes it as the new data root, makes the last-used database no longer reopen (it
// lies under the old root) and tells the user to restart. A folder that is not there is
// offered to be made; when it is not made the old root stays, with a warning. True when the
// data root changed. A file of that name is refused as not a folder.
bool changeDataRoot(const DataRootEdit &edit, settings::ProgramOptions &program,
                    settings::DatabaseOptions &database, const QString &programFolder, Prompt &prompt);

// A system switched from one user to many while no password is asked: offers to ask one.
void offerPasswordProtection(settings::UsersCount before, settings::ProgramOptions &program, Prompt &prompt);

} // namespace numora::options
