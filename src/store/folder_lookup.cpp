/*
 * Finds a folder's entries by name regardless of letter case, and tells whether two paths reach
 * one folder. findIgnoringCase tries the exact path first, then scans the listing; resolveInFolder
 * falls back to the name as given, existsInFolder only checks.
 */
#include "store/folder_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace numora::store {

namespace {

QString findIgnoringCase(const QString &folder, const QString &name)
{
    const QString exact = QDir(folder).filePath(name);
    // An exact hit returns without listing the folder.
    if (QFileInfo::exists(exact))
        return exact;
    // Hidden entries and subfolders count too; among names differing only in case, the first
    // listed wins.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(entry);
    // A missing or unreadable folder lists nothing, so it lands here too.
    return {};
}

} // namespace

QString resolveInFolder(const QString &folder, const QString &name)
{
    const QString found = findIgnoringCase(folder, name);
    return found.isEmpty() ? QDir(folder).filePath(name) : found;
}

bool existsInFolder(const QString &folder, const QString &name)
{
    return !findIgnoringCase(folder, name).isEmpty();
}

bool isSameFolder(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // Reached when either stat fails.
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

} // namespace numora::store
