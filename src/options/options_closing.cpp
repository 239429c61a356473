#include "options/options_closing.h"

#include <QDir>
#include <QFileInfo>

namespace numora::options {

namespace options_message {

QString createDataRoot(const QString &folder)
{
    return QStringLiteral("The Data Root Directory does not exist:\r%1\rDo you want to create it?").arg(folder);
}

QString dataRootNotCreated(const QString &folder)
{
    return QStringLiteral("Could not create the Data Root Directory:\r%1\rThe Data Root Directory was not changed.")
        .arg(folder);
}

QString dataRootMissing(const QString &folder)
{
    return QStringLiteral("The Data Root Directory does not exist:\r%1\rThe Data Root Directory was not changed.")
        .arg(folder);
}

QString dataRootNotAFolder(const QString &folder)
{
    return QStringLiteral("The Data Root Directory is a file, not a folder:\r%1\rThe Data Root Directory was not changed.")
        .arg(folder);
}

} // namespace options_message

namespace {

// The typed folder as an absolute path; an empty text names the program folder.
QString absoluteFolder(const QString &typed, const QString &programFolder)
{
    return QDir::cleanPath(QDir(programFolder).absoluteFilePath(typed.trimmed()));
}

// Whether `folder` exists or was made at the user's request; tells the user when it is not.
bool ensureFolder(const QString &folder, Prompt &prompt)
{
    const QFileInfo found(folder);
    if (found.isDir())
        return true;
    // Offering to make a folder where a file stands could only fail.
    if (found.exists()) {
        prompt.inform(options_message::dataRootNotAFolder(folder), MessageKind::Warning);
        return false;
    }
    if (!prompt.confirm(options_message::createDataRoot(folder))) {
        prompt.inform(options_message::dataRootMissing(folder), MessageKind::Warning);
        return false;
    }
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
        return true;
    prompt.inform(options_message::dataRootNotCreated(folder), MessageKind::Warning);
    return false;
}

} // namespace

bool changeDataRoot(const DataRootEdit &edit, settings::ProgramOptions &program,
                    settings::DatabaseOptions &database, const QString &programFolder, Prompt &prompt)
{
    if (edit.typed.trimmed() == edit.shownAtOpen.trimmed())
        return false;
    if (prompt.ask(options_message::kChangeDataRoot, MessageKind::Warning, Button::Yes | Button::No) != Button::Yes)
        return false;
    const QString folder = absoluteFolder(edit.typed, programFolder);
    if (!ensureFolder(folder, prompt))
        return false;
    database.initialDataFile = settings::InitialDataFile::LoadDefault;
    program.dataRoot = folder;
    prompt.inform(options_message::kDataRootChanged, MessageKind::Information);
    return true;
}

void offerPasswordProtection(settings::UsersCount before, settings::ProgramOptions &program, Prompt &prompt)
{
    if (before != settings::UsersCount::SingleUser || program.usersCount != settings::UsersCount::MultiUser
        || program.passwordMode != settings::PasswordMode::NotRequired)
        return;
    if (prompt.confirm(options_message::kProtectAccounts))
        program.passwordMode = settings::PasswordMode::Required;
}

} // namespace numora::options
