#include "store/open_table.h"

#include "store/bulk_pass.h"
#include "store/memo_file.h"
#include "store/record_journal.h"
#include "store/store_error.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace numora::store {

namespace {

// Keys computed the way an older program did sort differently from the ones this
// program computes, so such an index is stale as if the data had moved away from it.
bool indexFitsData(const IndexFile &index, quint32 recordCount)
{
    return index.isConsistent(recordCount) && index.keyVersion() == KeyExpression::KeysVersion;
}

} // namespace

OpenTable::OpenTable() = default;
OpenTable::~OpenTable() = default;

void OpenTable::open()
{
    damage.clear();
    TableFiles::finishInterruptedMaintenance(binding.folder, binding.fileName);
    openFiles();
    try {
        tag = -1;
        try {
            compileTags();
        } catch (const DatabaseError &error) {
            throw DatabaseError(error.message(), DatabaseErrorKind::Index);
        }
        {
            ReadGuard guard(*this);
            if (files->index)
                files->index->refresh();
            const quint32 count = countUsableRecords();
            files->indexUsable = files->index && indexFitsData(*files->index, count);
            lastUpdateSeen = files->dbf->readLastUpdate();
        }
        if (!binding.tagName.isEmpty()) {
            tag = files->index->tagIndex(binding.tagName);
            if (tag < 0)
                throw DatabaseError(QStringLiteral("The index tag %1 of %2 does not exist.").arg(binding.tagName, fileName()),
                                    DatabaseErrorKind::Index);
            requireIndexUsable();
        }
        synchronised = false;
    } catch (...) {
        files.reset();
        throw;
    }
}

void OpenTable::openFiles()
{
    const QString &folder = binding.folder;
    const bool readOnly = binding.readOnly;
    auto opened = std::make_unique<OpenFiles>();
    opened->paths = TablePaths::resolve(folder, fileName());
    if (!QFileInfo::exists(opened->paths.dbf))
        throw DatabaseError(QStringLiteral("The table %1 does not exist.").arg(QDir(folder).filePath(fileName())));
    opened->dbf = std::make_unique<DbfFile>(opened->paths.dbf, !readOnly);

    const LockKind openKind = binding.exclusive ? LockKind::Exclusive : LockKind::Shared;
    if (!FileLock::tryLock(opened->fd(), lock_region::Open, 1, openKind))
        throw DatabaseError(binding.exclusive
                                ? QStringLiteral("The table %1 is in use by another user; exclusive use is not possible.").arg(fileName())
                                : QStringLiteral("The table %1 is opened exclusively by another user.").arg(fileName()),
                            DatabaseErrorKind::InUse);
    // A table deleted between our open and our lock (deleteHeldTable) is gone, and a
    // handle on its unlinked files would write where nobody ever reads again.
    if (struct stat status{}; ::fstat(opened->fd(), &status) == 0 && status.st_nlink == 0)
        throw DatabaseError(QStringLiteral("The table %1 does not exist.").arg(QDir(folder).filePath(fileName())));
    // A record write a killed writer left cut short is rolled back before anyone reads it.
    if (!readOnly && QFileInfo::exists(RecordJournal(opened->paths.dbf).path())) {
        const ScopedLock writing(opened->fd(), lock_region::Write, 1, LockKind::Exclusive);
        opened->dbf->rollBackTornWrite();
    }
    if (!readOnly)
        removePassLeftovers(opened->paths, folder, fileName());

    // A memo file that went missing leaves every other column readable: its values read
    // as empty, a new one cannot be stored, and a repair makes the table whole again.
    if (opened->dbf->layout().hasMemoColumns() && QFileInfo::exists(opened->paths.dbt))
        opened->memo = std::make_unique<MemoFile>(opened->paths.dbt, !readOnly);
    if (QFileInfo::exists(opened->paths.mdx)) {
        try {
            opened->index = std::make_unique<IndexFile>(opened->paths.mdx, !readOnly);
        } catch (const DatabaseError &error) {
            throw DatabaseError(error.message(), DatabaseErrorKind::Index);
        }
    } else if (!binding.tagName.isEmpty()) {
        throw DatabaseError(QStringLiteral("The index file of %1 is missing.").arg(fileName()), DatabaseErrorKind::Index);
    }
    files = std::move(opened);
}

void OpenTable::close()
{
    files.reset();
    readPass = false;
    damage.clear();
    tag = -1;
}

void OpenTable::compileTags()
{
    files->expressions.clear();
    if (!files->index)
        return;
    for (const TagDefinition &definition : files->index->tags())
        files->expressions.push_back(KeyExpression::compile(definition.expression, layout().fields, layout().codec.encoding()));
}

void OpenTable::requireOpen() const
{
    if (!isOpen())
        throw DatabaseError(QStringLiteral("The table %1 is not open.").arg(fileName()));
}

void OpenTable::requireClosed(const char *what) const
{
    if (isOpen())
        throw DatabaseError(QStringLiteral("Cannot %1 while the table is open.").arg(QLatin1String(what)));
}

void OpenTable::requireExclusive(const char *what) const
{
    requireOpen();
    if (!binding.exclusive)
        throw DatabaseError(QStringLiteral("Cannot %1: this function requires exclusive use of %2.").arg(QLatin1String(what), fileName()));
}

void OpenTable::requireWritable(const char *what) const
{
    requireOpen();
    if (binding.readOnly)
        throw DatabaseError(QStringLiteral("Cannot %1: %2 is open read-only.").arg(QLatin1String(what), fileName()), DatabaseErrorKind::Permission);
}

void OpenTable::requireTag(const char *what) const
{
    requireOpen();
    if (tag < 0)
        throw DatabaseError(QStringLiteral("Cannot %1 without an index tag.").arg(QLatin1String(what)));
}

void OpenTable::requireIndexUsable() const
{
    if (tag >= 0 && !files->indexUsable)
    {
        // A cut-short data file is why its index no longer fits: that is what the user must hear.
        const QString why = damage.isEmpty() ? QString() : QLatin1Char(' ') + damage;
        throw DatabaseError(QStringLiteral("The index of %1 is out of date or damaged.%2").arg(fileName(), why),
                            DatabaseErrorKind::Index);
    }
}

bool OpenTable::needsLocking() const { return !binding.exclusive && !bulk && !readPass; }

// Called with the read or write guard held (or exclusive use), so that an append by
// another handle, which writes its record before raising the count, is never taken for
// a data file cut short. Such a file is worked with up to its last whole record; an
// index that reflects more records than that counts as stale.
quint32 OpenTable::countUsableRecords()
{
    const RecordCount count = files->dbf->countRecords();
    if (count.isCutShort() && damage.isEmpty())
        damage = count.damage;
    if (bulk && bulk->uncountedUpTo() > count.usable)
        return bulk->uncountedUpTo();
    return count.usable;
}

// Called with the read or write guard held.
bool OpenTable::lookForChanges()
{
    if ((bulk || readPass) && synchronised)
        return false; // we hold the lock: only our own changes happen, and we track them
    const quint32 count = countUsableRecords();
    bool changed = !synchronised || count != recordCountSeen;
    if (files->index && files->index->refresh())
        changed = true;
    recordCountSeen = count;
    synchronised = true;
    if (!changed)
        return false;
    // Inside a bulk pass the index header is the pass's own, marked dirty until the
    // pass commits, so it says nothing about whether the index follows the data: the
    // pass keeps the answer it found when it began.
    if (files->index && !bulk)
        files->indexUsable = indexFitsData(*files->index, count);
    requireIndexUsable();
    return true;
}

bool OpenTable::beginIndexUpdate()
{
    if (!files->index || files->expressions.empty())
        return false;
    if (!files->indexUsable) {
        // The data moves on without this index, so it must stay stale even when the
        // record counts come to agree again (as the next append to a cut-short data file
        // makes them).
        files->index->markStale();
        return false;
    }
    if (!bulk)
        files->index->beginUpdate();
    return true;
}

void OpenTable::commitIndexUpdate(quint32 dataRecordCount)
{
    if (!bulk)
        files->index->commitUpdate(dataRecordCount);
}

// The data file holds a change the index does not. The update's dirty mark stays in the
// index file, so every handle, and the next open on a tag, finds the index stale.
void OpenTable::abandonIndexUpdate()
{
    files->index->abandonUpdate();
    files->indexUsable = false;
    synchronised = false;
}

QByteArray OpenTable::readRecordBytes(quint32 recno) const
{
    return bulk ? bulk->read(recno) : files->dbf->readRecord(recno);
}

void OpenTable::writeRecordBytes(quint32 recno, const QByteArray &bytes)
{
    if (bulk && bulk->holdAppend(recno, bytes))
        return;
    // Callers hold the write lock and have just read the count.
    if (bulk)
        bulk->holdRewrite(recno, bytes);
    else if (recno <= recordCountSeen)
        files->dbf->overwriteRecord(recno, bytes);
    else
        files->dbf->writeRecord(recno, bytes);
}

// The records the data file holds: during a bulk pass, those before the held appends.
quint32 OpenTable::recordsInFile() const { return bulk ? bulk->recordsInFile() : recordCountSeen; }

void OpenTable::scanRecords(const std::function<void(quint32, QByteArrayView)> &visit) const
{
    QByteArray chunk;
    const int length = layout().recordLength;
    const quint32 inFile = recordsInFile();
    for (quint32 first = 1; first <= inFile; first += BulkPass::ScanChunkRecords) {
        const quint32 count = std::min(BulkPass::ScanChunkRecords, inFile - first + 1);
        files->dbf->readRecords(first, count, chunk);
        if (bulk)
            bulk->overlayRewrites(first, count, chunk);
        for (quint32 i = 0; i < count; ++i)
            visit(first + i, QByteArrayView(chunk).sliced(qsizetype(i) * length, length));
    }
    for (quint32 recno = inFile + 1; recno <= recordCountSeen; ++recno)
        visit(recno, bulk->heldAppend(recno));
}

void OpenTable::lockRecord(quint32 recno)
{
    if (binding.exclusive || (bulk && bulk->allRecordsLocked()))
        return;
    if (!FileLock::tryLock(files->fd(), lock_region::FirstRecord + recno, 1, LockKind::Exclusive))
        throw DatabaseError(QStringLiteral("Record locked by another user."), DatabaseErrorKind::InUse);
    lockedRecno = recno;
}

void OpenTable::releaseRecordLock()
{
    if (lockedRecno == 0)
        return;
    FileLock::unlock(files->fd(), lock_region::FirstRecord + lockedRecno, 1);
    lockedRecno = 0;
}

void OpenTable::beginReadPass()
{
    requireOpen();
    if (bulk || readPass)
        throw DatabaseError(QStringLiteral("A pass over %1 is already running.").arg(fileName()));
    if (!binding.exclusive)
        FileLock::lock(files->fd(), lock_region::Write, 1, LockKind::Shared);
    readPass = true;
    synchronised = false; // look for other users' changes once, now that they wait
}

void OpenTable::endReadPass()
{
    if (!readPass)
        return;
    readPass = false;
    if (!binding.exclusive)
        FileLock::unlock(files->fd(), lock_region::Write, 1);
    synchronised = false;
}

RegionGuard::RegionGuard(const OpenTable &table, LockKind kind) : fd_(table.needsLocking() ? table.files->fd() : -1)
{
    // A read pass holds the lock shared: a change now would run beside other readers.
    if (kind == LockKind::Exclusive && table.readPass)
        throw DatabaseError(QStringLiteral("The table %1 cannot change while it is being read through.").arg(table.fileName()));
    if (fd_ >= 0)
        FileLock::lock(fd_, lock_region::Write, 1, kind);
}

RegionGuard::~RegionGuard()
{
    if (fd_ >= 0)
        FileLock::unlock(fd_, lock_region::Write, 1);
}

} // namespace numora::store
