#include "database/table_opener.h"

#include "database/database_files.h"
#include "database/quiet_steps.h"
#include "store/folder_lookup.h"
#include "store/posix_io.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace numora::database {

namespace {

const QString kBadFile = QStringLiteral("bad$$$"); // a damaged table set aside: bad$$$, then bad$$$1, bad$$$2 ...
constexpr int kMaxSetAsides = 999;
constexpr const char *kTableExtensions[] = {".dbf", ".dbt", ".mdx"};

} // namespace

bool anyTableFile(const QString &folder, const QString &base)
{
    return std::any_of(std::begin(kTableExtensions), std::end(kTableExtensions),
                       [&](const char *extension) { return store::existsInFolder(folder, base + QLatin1String(extension)); });
}

TableOpener::TableOpener(const QString &programFolder, const DatabaseLocation &location, const bool &readOnlyForUser, const DatabaseHooks &hooks,
                         Prompt &prompt, Progress &progress)
    : programFolder_(programFolder), location_(location), readOnlyForUser_(readOnlyForUser), hooks_(hooks), prompt_(prompt), progress_(progress)
{
}

QString TableOpener::databasePath(const QString &fileName) const { return store::resolveInFolder(location_.folder, fileName); }

QString TableOpener::templatePath(const QString &fileName) const { return store::resolveInFolder(programFolder_, fileName); }

QString TableOpener::sortFilePath() const { return databasePath(baseName(location_.tableFileName) + QStringLiteral(".idx")); }

store::TableBinding TableOpener::inDatabaseFolder(const QString &fileName, const QString &tag, bool exclusive) const
{
    return {.folder = location_.folder, .fileName = fileName, .tagName = tag, .exclusive = exclusive, .readOnly = readOnly_};
}

// A folder the user may not change, or a record table whose data file they may not
// write, is opened for reading: the collection can still be browsed, and every change
// is refused before it begins instead of failing half-way.
bool TableOpener::folderIsReadOnly() const
{
    const QString records = databasePath(location_.tableFileName);
    return !store::posix::mayWrite(location_.folder) || (QFileInfo::exists(records) && !store::posix::mayWrite(records));
}

// Names what cannot be written: the folder, or only the record table in a folder that
// can, where the user would otherwise look for the fault in the wrong place.
void TableOpener::requireWritableFolder() const
{
    if (readOnlyForUser_)
        throw store::DatabaseError(QStringLiteral("You have read-only access to %1, so nothing can be made in it.").arg(QDir::toNativeSeparators(location_.folder)),
                                   store::DatabaseErrorKind::Permission);
    if (!readOnly_)
        return;
    const QString reason = store::posix::mayWrite(location_.folder)
                               ? QStringLiteral("%1 cannot be written, so the database is open for reading only and nothing is made beside it.")
                                     .arg(QDir::toNativeSeparators(databasePath(location_.tableFileName)))
                               : QStringLiteral("%1 cannot be written, so nothing can be made in it.").arg(QDir::toNativeSeparators(location_.folder));
    throw store::DatabaseError(reason, store::DatabaseErrorKind::Permission);
}

OpenResult TableOpener::openNamed(store::Table &table, const store::TableBinding &binding)
{
    const QString &fileName = binding.fileName;
    table.close();
    table.bind(binding);
    if (!store::existsInFolder(location_.folder, fileName))
        return OpenResult(store::DatabaseError(QStringLiteral("The table %1 does not exist.").arg(fileName)));
    QString unusableIndex;
    try {
        table.open();
        return {};
    } catch (const store::DatabaseError &error) {
        // Only an unusable index is replaced, from the templates. The data and memo
        // files are never touched here, and a table another user holds keeps its index,
        // since replacing it would break theirs.
        if (error.kind() == store::DatabaseErrorKind::Index && !readOnly_ && mendIndex(fileName))
            unusableIndex = error.message();
    }
    const OpenResult opened = openWithRetries([&] { table.open(); }, binding.exclusive, fileName, prompt_);
    if (opened && !unusableIndex.isEmpty())
        tellIndexRebuilt(fileName, unusableIndex);
    return opened;
}

// An index an older program wrote is rebuilt in place, keeping its tags, and not
// reported: nothing was damaged. Returns whether the index was damaged.
bool TableOpener::mendIndex(const QString &fileName)
{
    const bool olderKeysOnly = store::Table::indexHoldsOlderKeys(location_.folder, fileName);
    if (!olderKeysOnly)
        rescueIndex(fileName);
    regenerateQuietly(fileName);
    return !olderKeysOnly;
}

void TableOpener::rescueIndex(const QString &fileName)
{
    const QString indexName = baseName(fileName) + QStringLiteral(".mdx");
    store::posix::removeLeftover(databasePath(indexName));
    const QString target = QDir(location_.folder).filePath(baseName(store::resolveInFolder(location_.folder, fileName)) + QStringLiteral(".mdx"));
    const QString lower = fileName.toLower();
    if (lower == kDataTemplate || lower == kMasterFile) {
        ignoringErrors([&] { store::posix::copyFile(templatePath(baseName(lower) + QStringLiteral(".mdx")), target); });
        return;
    }
    // Any other record table gets the data template's tags, made under its own name.
    const QString scratch = QDir(programFolder_).filePath(fileName);
    ignoringErrors([&] {
        store::Table::copyTable(templatePath(kDataTemplate), scratch);
        store::posix::copyFile(store::resolveInFolder(programFolder_, indexName), target);
    });
    ignoringErrors([&] { store::Table::deleteTable(programFolder_, fileName); });
}

void TableOpener::tellIndexRebuilt(const QString &fileName, const QString &why)
{
    prompt_.inform(QStringLiteral("The index of %1 could not be used and was rebuilt.").arg(fileName), MessageKind::Warning, why);
}

// Rebuilding reads every record, seconds on a large collection, so the Progress window
// is up for it as it is while a new sort index is made.
void TableOpener::regenerateIndexes(const QString &fileName)
{
    const HookScope shown(hooks_.progressShown);
    progress_.setCaption(kSortingCaption);
    progress_.setTotal(1);
    store::Table table;
    table.open(inDatabaseFolder(fileName, {}, true));
    table.regenerateIndexes();
    progress_.setPosition(1);
}

void TableOpener::regenerateQuietly(const QString &fileName)
{
    ignoringErrors([&] { regenerateIndexes(fileName); });
}

// Whatever a table is made for, it never replaces files someone else made: a name that
// is taken, even by a lone memo or index file, fails the creation.
void TableOpener::createFromTemplate(const QString &templateName, const QString &path)
{
    const QFileInfo target(path);
    for (const char *extension : kTableExtensions) {
        const QString file = target.completeBaseName() + QLatin1String(extension);
        if (store::existsInFolder(target.path(), file))
            throw store::DatabaseError(QStringLiteral("%1 exists already and is not replaced.").arg(store::resolveInFolder(target.path(), file)));
    }
    store::Table::copyTable(templatePath(templateName), path);
}

void TableOpener::createTable(const QString &path, bool keepTags)
{
    createFromTemplate(kDataTemplate, path);
    if (!keepTags)
        removeIndexOf(path);
}

void TableOpener::removeIndexOf(const QString &path)
{
    const QFileInfo info(path);
    const QString index = store::resolveInFolder(info.path(), info.completeBaseName() + QStringLiteral(".mdx"));
    store::posix::removeFile(index);
}

void TableOpener::createMaster() { createFromTemplate(kMasterFile, QDir(location_.folder).filePath(kMasterFile)); }

// The work table is the program's own: one left behind was a copy a pass did not finish
// (a swap already begun is finished before this), so it is discarded.
void TableOpener::createWorkTable(const QString &folder, bool keepTags)
{
    store::Table::deleteTable(folder, kWorkFile);
    createTable(QDir(folder).filePath(kWorkFile), keepTags);
}

// The first of bad$$$, bad$$$1, bad$$$2 ... none of whose files exists, in any letter
// case, so a set-aside never replaces an earlier one.
QString TableOpener::freeSetAsideName() const
{
    for (int n = 0; n <= kMaxSetAsides; ++n) {
        const QString base = n == 0 ? kBadFile : kBadFile + QString::number(n);
        if (!anyTableFile(location_.folder, base))
            return base + QStringLiteral(".dbf");
    }
    return {};
}

namespace {

// The free set-aside name as a target, or why there is none.
SetAside setAsideName(const QString &freeName)
{
    if (freeName.isEmpty())
        return {{}, QStringLiteral("Every name from %1.dbf to %1%2.dbf is taken.").arg(kBadFile).arg(kMaxSetAsides)};
    return {freeName, {}};
}

} // namespace

SetAside TableOpener::setAsideDamaged(const QString &fileName)
{
    const SetAside target = setAsideName(freeSetAsideName());
    if (!target)
        return target;
    try {
        store::Table::renameTable(location_.folder, QFileInfo(databasePath(fileName)).fileName(), target.fileName);
        return target;
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return {{}, error.message()};
    }
}

// A memo or index file whose data file went missing is kept under the first free
// set-aside name, never deleted: it may be all that is left of the records, and a new
// table cannot be made beside it. `fileName` names what was kept, comma-separated.
SetAside TableOpener::setAsideLeftovers()
{
    try {
        requireWritableFolder();
    } catch (const store::DatabaseError &error) {
        return {{}, error.message()};
    }
    const SetAside target = setAsideName(freeSetAsideName());
    if (!target)
        return target;
    QStringList kept;
    for (const char *extension : {".dbt", ".mdx"}) {
        const QString leftover = baseName(location_.tableFileName) + QLatin1String(extension);
        if (!store::existsInFolder(location_.folder, leftover))
            continue;
        const QString keptName = baseName(target.fileName) + QLatin1String(extension);
        try {
            store::posix::renameFile(databasePath(leftover), QDir(location_.folder).filePath(keptName));
        } catch (const store::DatabaseError &error) {
            logFailure(error);
            return {{}, error.message()};
        }
        kept << keptName;
    }
    return {kept.join(QStringLiteral(", ")), {}};
}

OpenResult TableOpener::openOrMake(store::Table &table, const store::TableBinding &binding, const std::function<void()> &make)
{
    if (store::existsInFolder(location_.folder, binding.fileName)) {
        const OpenResult opened = openNamed(table, binding);
        if (opened || opened.kind() != store::DatabaseErrorKind::Damaged)
            return opened;
        const QString onDisk = QFileInfo(databasePath(binding.fileName)).fileName();
        const SetAside setAside = setAsideDamaged(binding.fileName);
        if (!setAside) // the user learns both: what is wrong with it, and why it stays
            return OpenResult(store::DatabaseError(opened.reason() + QStringLiteral("\r") + setAside.failure));
        prompt_.inform(QStringLiteral("%1 was damaged. It was renamed to %2 and a new %3 was made.").arg(onDisk, setAside.fileName, binding.fileName),
                       MessageKind::Warning, opened.reason());
    }
    try {
        requireWritableFolder();
        make();
        table.open(binding);
        return {};
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return OpenResult(error);
    }
}

OpenResult TableOpener::openSecondHandle(store::Table &handle, const store::TableBinding &binding)
{
    try {
        handle.open(binding);
        return {};
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return OpenResult(error);
    }
}

// A repair or restore killed while swapping tables is finished before anything looks
// at the record table's files or replaces the set-aside table, which until then may be
// the only whole copy.
OpenResult TableOpener::finishInterruptedMaintenance()
{
    return openWithRetries([&] { store::Table::finishInterruptedMaintenance(location_.folder, location_.tableFileName); }, false, location_.tableFileName,
                           prompt_);
}

} // namespace numora::database
