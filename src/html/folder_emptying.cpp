/*
 * Turns the requested folder into its canonical path and refuses it when it is the root, the home
 * folder or a protected folder. It then asks once, and removes the regular files one by one,
 * counting those that went.
 */
#include "html/folder_emptying.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace numora::html {

namespace {

// canonicalFilePath gives an empty string for a path that does not exist, so a missing folder and
// an empty request both end up empty here.
QString canonical(const QString &folder) { return folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath(); }

bool isProtected(const QString &target, const FolderEmptying &request)
{
    if (target == QDir::rootPath() || target == canonical(request.homeFolder))
        return true;
    for (const QString &folder : request.protectedFolders)
        if (target == canonical(folder))
            return true;
    return false;
}

} // namespace

FolderEmptyingResult emptyReportFolder(const FolderEmptying &request, Prompt &prompt)
{
    const QString target = canonical(request.folder);
    if (target.isEmpty() || isProtected(target, request)) {
        // A missing folder returns quietly; only a protected folder or an empty request gets the
        // warning.
        if (!target.isEmpty() || request.folder.isEmpty())
            prompt.inform(QString::fromLatin1(kCannotDeleteFilesMessage).arg(request.folder), MessageKind::Warning);
        return {};
    }
    if (!prompt.confirm(QString::fromLatin1(kDeleteAllFilesMessage).arg(request.folder)))
        return {};
    FolderEmptyingResult result{.emptied = true, .deletedFiles = 0};
    // System and hidden entries are listed too: "all files" means every regular file.
    const QFileInfoList entries = QDir(target).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // isFile follows links, so links are skipped before it is asked.
        if (entry.isSymLink() || !entry.isFile())
            continue;
        // A file that cannot be removed marks the result as not emptied, but the remaining files
        // are still tried.
        if (QFile::remove(entry.filePath()))
            ++result.deletedFiles;
        else
            result.emptied = false;
    }
    if (!result.emptied)
        prompt.inform(QString::fromLatin1(kFilesNotDeletedMessage).arg(request.folder), MessageKind::Error);
    return result;
}

} // namespace numora::html
