#include "settings/folders.h"

#include "settings/settings_messages.h"
#include "settings/shipped_files.h"

#include "core/folder_creation.h"
#include "core/log_categories.h"
#include "store/folder_lookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace numora::settings {

Folders Folders::forProgramFolder(const QString &programFolder)
{
    Folders folders;
    folders.programFolder = QDir::cleanPath(programFolder);
    folders.dataRoot = folders.programFolder;
    folders.currentFolder = folders.programFolder;
    return folders;
}

QString Folders::publicDatabaseFolder() const
{
    return store::resolveInFolder(dataRoot, kPublicFolderName);
}

QString Folders::privateDatabaseFolder(int accountNumber) const
{
    return store::resolveInFolder(dataRoot, QStringLiteral("data%1").arg(accountNumber, 4, 10,
                                                                         QLatin1Char('0')));
}

QString backupFolder(const QString &databaseFolder)
{
    return store::resolveInFolder(databaseFolder, kBackupFolderName);
}

void ensureDataFolders(Folders &folders, Prompt &prompt)
{
    const QString publicFolder = folders.publicDatabaseFolder();
    if (!QFileInfo(backupFolder(publicFolder)).isDir()) {
        QDir().mkdir(publicFolder); // when this fails, so does BACKUP below
        if (const QString failure = makeFolder(backupFolder(publicFolder)); !failure.isEmpty())
            prompt.inform(message::kCouldNotCreateDataDirectory, MessageKind::Warning, failure);
    }
    folders.currentFolder = folders.programFolder;
}

QString chooseProgramFolder(const ProgramFolderCandidates &candidates)
{
    if (!candidates.homeVariable.isEmpty())
        return QDir::cleanPath(candidates.homeVariable);
    const QFileInfo executableFolder(candidates.executableFolder);
    if (!candidates.executableFolder.isEmpty() && executableFolder.isWritable()
        && store::existsInFolder(candidates.executableFolder, kResourceMarkerFile))
        return QDir::cleanPath(candidates.executableFolder);
    return QDir::cleanPath(candidates.applicationDataFolder);
}

QString installedResourceFolder(const QString &executableFolder)
{
    return QDir::cleanPath(executableFolder + QStringLiteral("/../share/numora"));
}

QString locateResource(const QString &relativePath, const QString &programFolder,
                       const QString &executableFolder)
{
    QStringList folders{programFolder};
    if (!executableFolder.isEmpty())
        folders.prepend(installedResourceFolder(executableFolder));
    for (const QString &folder : folders) {
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + relativePath);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString setUpProgramFolder(const QString &homeFolder)
{
    ProgramFolderCandidates candidates;
    candidates.homeVariable = homeFolder.isEmpty() ? qEnvironmentVariable("NUMORA_HOME") : homeFolder;
    if (QCoreApplication::instance())
        candidates.executableFolder = QCoreApplication::applicationDirPath();
    candidates.applicationDataFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);

    const QString programFolder = chooseProgramFolder(candidates);
    QDir().mkpath(programFolder);
    if (!candidates.executableFolder.isEmpty()
        && programFolder != QDir::cleanPath(candidates.executableFolder))
        if (!ShippedFiles(programFolder).update(installedResourceFolder(candidates.executableFolder)))
            qCWarning(lcSettings) << "not every installed file could be copied to" << programFolder;
    return programFolder;
}

} // namespace numora::settings
