#pragma once
// Who is working: filled by the login (the supervisor until someone else logs in) and
// read by the rules that depend on it. The folder the login opens is the database folder
// of Folders, so there is one place that says which folder is open.

#include "settings/folders.h"
#include "store/folder_lookup.h"

#include <QString>

namespace numora::settings {

enum class AccessLevel { ReadWrite = 1, ReadOnly = 2, None = 3 };

struct LoginState {
    bool supervisor = true;
    QString userId;
    AccessLevel accessLevel = AccessLevel::ReadWrite;
    // The data folder was missing and the user chose to look at the program folder's
    // databases meanwhile: nothing entered there would reach the collection.
    bool readOnlyRun = false;
};

// The program works read-only while a user who may not write the public database has it
// open, and for the whole of a run in the program folder's stead of a missing data folder.
// A user with no access at all never gets there by the menus; reached another way (a link
// the folder checks did not catch, an older options file), the folder is still not his to
// change.
inline bool worksReadOnly(const LoginState &login, const Folders &folders)
{
    return login.readOnlyRun
           || (login.accessLevel != AccessLevel::ReadWrite
               && store::isSameFolder(folders.databaseFolder, folders.publicDatabaseFolder()));
}

} // namespace numora::settings
