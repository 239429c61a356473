#include "store/table_files.h"

#include "store/file_lock.h"
#include "store/folder_lookup.h"
#include "store/index_file.h"
#include "store/key_expression.h"
#include "store/memo_file.h"
#include "store/dbf_file.h"
#include "store/posix_io.h"
#include "store/store_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace numora::store {

namespace {

QString fileNameOf(const QString &path) { return QFileInfo(path).fileName(); }

// Where a swap of the table's files keeps its journal. While the database layer swaps
// whole tables the data file may be missing for a moment; then the journal is looked up
// ignoring letter case, like the table's other files.
QString journalPathOf(const QString &folder, const QString &fileName)
{
    const QString dbf = resolveInFolder(folder, fileName);
    if (QFileInfo::exists(dbf))
        return QFileInfo(dbf).dir().filePath(journalNameFor(dbf));
    return resolveInFolder(folder, companionName(fileName, "jnl"));
}

// Another handle anywhere holding the table open makes whole-table file operations
// (delete, rename, empty) unsafe; they ask the open region first.
void requireNoOtherUser(const QString &dbfPath)
{
    // An exclusive lock needs a descriptor open for writing; a file we cannot write we
    // cannot delete or rename for others either.
    const int fd = ::open(QFile::encodeName(dbfPath).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    const bool free = FileLock::tryLock(fd, lock_region::Open, 1, LockKind::Exclusive);
    ::close(fd);
    if (!free)
        throw DatabaseError(QStringLiteral("The table %1 is in use by another user.").arg(fileNameOf(dbfPath)), DatabaseErrorKind::InUse);
}

} // namespace

TablePaths TablePaths::resolve(const QString &folder, const QString &fileName)
{
    TablePaths paths;
    paths.dbf = resolveInFolder(folder, fileName);
    const QString actualName = QFileInfo(paths.dbf).fileName();
    paths.dbt = resolveInFolder(folder, companionName(actualName, "dbt"));
    paths.mdx = resolveInFolder(folder, companionName(actualName, "mdx"));
    return paths;
}

QString companionName(const QString &dataFileName, const char *lowerExtension)
{
    const QFileInfo info(dataFileName);
    const QString extension = QString::fromLatin1(lowerExtension);
    const bool upper = !info.suffix().isEmpty() && info.suffix() == info.suffix().toUpper();
    return info.completeBaseName() + QLatin1Char('.') + (upper ? extension.toUpper() : extension);
}

QString journalNameFor(const QString &dbfPath) { return companionName(fileNameOf(dbfPath), "jnl"); }

// A killed pass's files can be as large as the table, so they go at the next open
// rather than waiting for the next pass of the same kind. A journal still naming them
// would need them, so nothing goes while one is there.
void removePassLeftovers(const TablePaths &paths, const QString &folder, const QString &fileName)
{
    if (QFileInfo::exists(journalPathOf(folder, fileName)))
        return;
    for (const QString &leftover : {packedPath(paths.dbf), packedPath(paths.dbt), emptiedPath(paths.dbf),
                                    emptiedPath(paths.dbt), freshIndexPath(paths.mdx)})
        if (QFileInfo::exists(leftover))
            posix::removeLeftover(leftover);
}

void TableFiles::create(const QString &path, const FieldList &fields, TextEncoding encoding)
{
    DbfFile::create(path, fields, encoding);
    const bool hasMemo = std::any_of(fields.begin(), fields.end(), [](const FieldDescriptor &field) { return isMemoType(field.type); });
    if (hasMemo) {
        const QFileInfo info(path);
        MemoFile::create(info.dir().filePath(companionName(info.fileName(), "dbt")), info.completeBaseName());
    }
}

Leftover TableFiles::replace(const QString &folder, const QString &fileName, const QString &replacementName,
                             const QString &setAsideName, bool heldHere, const std::vector<FileRename> &alongside)
{
    // An unfinished earlier run is finished first: until then the set-aside table may be
    // the only whole copy, and it is deleted below.
    finishInterruptedMaintenance(folder, fileName);
    const TablePaths current = TablePaths::resolve(folder, fileName);
    const TablePaths replacement = TablePaths::resolve(folder, replacementName);
    if (!QFileInfo::exists(replacement.dbf))
        throw DatabaseError(QStringLiteral("The table %1 does not exist.").arg(replacement.dbf));
    if (!heldHere)
        requireNoOtherUser(current.dbf);
    requireNoOtherUser(replacement.dbf);
    remove(folder, setAsideName);
    const std::vector<QString> currentFiles = current.dataFileLast();
    const std::vector<QString> replacementFiles = replacement.dataFileLast();
    const std::vector<QString> setAsideFiles = TablePaths::resolve(folder, setAsideName).dataFileLast();
    std::vector<FileRename> renames;
    for (size_t i = 0; i < currentFiles.size(); ++i)
        if (QFileInfo::exists(currentFiles[i]))
            renames.push_back({fileNameOf(currentFiles[i]), fileNameOf(setAsideFiles[i])});
    for (size_t i = 0; i < replacementFiles.size(); ++i) {
        if (!QFileInfo::exists(replacementFiles[i]))
            continue;
        posix::syncFile(replacementFiles[i]); // whole on disk before the journal promises it
        renames.push_back({fileNameOf(replacementFiles[i]), fileNameOf(currentFiles[i])});
    }
    renames.insert(renames.end(), alongside.begin(), alongside.end());
    return swapFiles(folder, journalNameFor(current.dbf), renames);
}

bool TableFiles::finishInterruptedMaintenance(const QString &folder, const QString &fileName)
{
    const QFileInfo journal(journalPathOf(folder, fileName));
    return finishInterruptedSwap(journal.path(), journal.fileName());
}

void TableFiles::copy(const QString &sourcePath, const QString &destinationPath)
{
    const QFileInfo sourceInfo(sourcePath);
    const TablePaths source = TablePaths::resolve(sourceInfo.path(), sourceInfo.fileName());
    if (!QFileInfo::exists(source.dbf))
        throw DatabaseError(QStringLiteral("The table %1 does not exist.").arg(sourcePath));
    const QFileInfo destinationInfo(destinationPath);
    remove(destinationInfo.path(), destinationInfo.fileName());

    // Writers wait while we copy, so the three files agree with each other.
    const int fd = ::open(QFile::encodeName(source.dbf).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw DatabaseError(QStringLiteral("Cannot read the table %1.").arg(sourcePath));
    struct CloseOnExit {
        int fd;
        ~CloseOnExit() { ::close(fd); }
    } closer{fd};
    ScopedLock guard(fd, lock_region::Write, 1, LockKind::Shared);

    const QString destinationName = destinationInfo.fileName();
    // The data file comes last, so a copy cut short leaves no table under the new name,
    // never a data file without the memo file its records point into.
    const std::vector<std::pair<QString, QString>> copies = {
        {source.dbt, destinationInfo.dir().filePath(companionName(destinationName, "dbt"))},
        {source.mdx, destinationInfo.dir().filePath(companionName(destinationName, "mdx"))},
        {source.dbf, destinationInfo.filePath()},
    };
    for (const auto &[from, to] : copies) {
        if (!QFileInfo::exists(from))
            continue;
        const QString partial = to + QStringLiteral(".copy");
        try {
            posix::copyFile(from, partial);
            posix::renameFile(partial, to);
        } catch (const DatabaseError &error) {
            posix::removeLeftover(partial);
            throw DatabaseError(QStringLiteral("Cannot copy %1 to %2: %3").arg(from, to, error.what()), error.kind());
        }
        QFile(to).setPermissions(QFile(to).permissions() | QFileDevice::WriteOwner);
    }
}

void TableFiles::rename(const QString &folder, const QString &fromName, const QString &toName)
{
    const TablePaths from = TablePaths::resolve(folder, fromName);
    if (!QFileInfo::exists(from.dbf))
        throw DatabaseError(QStringLiteral("The table %1 does not exist.").arg(QDir(folder).filePath(fromName)));
    if (existsInFolder(folder, toName))
        throw DatabaseError(QStringLiteral("Cannot rename %1: a table named %2 exists already.").arg(fromName, toName));
    requireNoOtherUser(from.dbf);
    const QDir dir(folder);
    const std::vector<std::pair<QString, QString>> renames = {
        {from.dbt, dir.filePath(companionName(toName, "dbt"))},
        {from.mdx, dir.filePath(companionName(toName, "mdx"))},
        {from.dbf, dir.filePath(toName)}, // last: the table exists under one name at a time
    };
    for (const auto &[source, target] : renames) {
        if (!QFileInfo::exists(source))
            continue;
        posix::removeFile(target);
        posix::renameFile(source, target);
    }
}

void TableFiles::remove(const QString &folder, const QString &fileName)
{
    const TablePaths paths = TablePaths::resolve(folder, fileName);
    requireNoOtherUser(paths.dbf);
    for (const QString &path : paths.all())
        posix::removeFile(path);
}

bool TableFiles::indexHoldsOlderKeys(const QString &folder, const QString &fileName)
{
    const TablePaths paths = TablePaths::resolve(folder, fileName);
    if (!QFileInfo::exists(paths.mdx))
        return false;
    try {
        const IndexFile index(paths.mdx, false);
        return !index.isDirty() && index.keyVersion() != KeyExpression::KeysVersion;
    } catch (const DatabaseError &) {
        return false; // unreadable: damage, not age
    }
}

} // namespace numora::store
