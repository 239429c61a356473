#include "store/bulk_pass.h"

#include "store/file_lock.h"
#include "store/memo_file.h"
#include "store/open_table.h"
#include "store/store_error.h"
#include "store/table_navigator.h"

namespace numora::store {

namespace {

constexpr qsizetype HeldAppendBytes = 256 * 1024;
// Each batch of rewrites costs three flushes; a few MiB make them a small part of a pass.
constexpr qsizetype HeldRewriteBytes = 4 * 1024 * 1024;

// Releases the lock on every record's byte but the record being edited (0: none). The
// span is unlocked around that byte rather than as a whole and then taken again, so
// no other user can take the record in between.
void releaseRecordSpanKeeping(OpenTable &table, quint32 editedRecno)
{
    const int fd = table.files->fd();
    const off_t first = lock_region::FirstRecord;
    const off_t end = first + lock_region::RecordSpan;
    if (editedRecno == 0) {
        FileLock::unlock(fd, first, end - first);
        return;
    }
    const off_t kept = first + editedRecno;
    if (kept > first)
        FileLock::unlock(fd, first, kept - first);
    if (end > kept + 1)
        FileLock::unlock(fd, kept + 1, end - kept - 1);
    table.lockedRecno = editedRecno;
}

} // namespace

void BulkPass::begin(OpenTable &table, TableNavigator &navigator)
{
    table.requireWritable("update");
    if (table.bulk)
        throw DatabaseError(QStringLiteral("A bulk update of %1 is already running.").arg(table.fileName()));
    auto pass = std::make_unique<BulkPass>(table);
    OpenFiles &files = *table.files;
    const bool exclusive = table.binding.exclusive;
    if (!exclusive) {
        FileLock::lock(files.fd(), lock_region::Write, 1, LockKind::Exclusive);
        // Holding every record lock at once spares one lock call per record; when
        // another user edits a record, records are locked one by one instead.
        if (table.lockedRecno == 0)
            pass->allRecordsLocked_ = FileLock::tryLock(files.fd(), lock_region::FirstRecord, lock_region::RecordSpan, LockKind::Exclusive);
    }
    try {
        // The pass writes through its own journals, so a torn edit another handle left
        // behind is put right now rather than before every record.
        files.dbf->rollBackTornWrite();
        navigator.synchronise();
        pass->countAtStart_ = table.recordCountSeen;
        if (files.index && files.indexUsable && !files.expressions.empty()) {
            files.index->beginUpdate();
            pass->indexBegun_ = true;
        }
        if (files.memo)
            files.memo->holdHeader();
    } catch (...) {
        if (!exclusive) {
            if (pass->allRecordsLocked_)
                FileLock::unlock(files.fd(), lock_region::FirstRecord, lock_region::RecordSpan);
            FileLock::unlock(files.fd(), lock_region::Write, 1);
        }
        throw;
    }
    table.bulk = std::move(pass);
}

void BulkPass::end(OpenTable &table, TableNavigator &navigator, quint32 editedRecno)
{
    if (!table.bulk)
        return;
    const std::unique_ptr<BulkPass> pass = std::move(table.bulk);
    table.synchronised = false;
    // The locks go whether the commit gets through or not: a handle keeping the write
    // lock after a failed commit would shut every other user out until it closed.
    const auto releaseLocks = [&] {
        if (table.binding.exclusive)
            return;
        if (pass->allRecordsLocked_)
            releaseRecordSpanKeeping(table, editedRecno);
        FileLock::unlock(table.files->fd(), lock_region::Write, 1);
    };
    try {
        pass->writeDeferredHeaders();
    } catch (const DatabaseError &error) {
        if (pass->indexBegun_ && table.files->indexUsable)
            navigator.leaveIndexBehind();
        releaseLocks();
        throw DatabaseError(QStringLiteral("The records changed or added in %1 could not be kept (%2).").arg(table.fileName(), error.message()),
                            error.kind());
    }
    try {
        if (pass->indexBegun_ && table.files->indexUsable)
            table.files->index->commitUpdate(table.countUsableRecords());
    } catch (const DatabaseError &error) {
        navigator.leaveIndexBehind();
        releaseLocks();
        throw DatabaseError(QStringLiteral("The records are stored, but the index of %1 could not be updated (%2). "
                                           "The index will be rebuilt the next time the table is opened.")
                                .arg(table.fileName(), error.message()),
                            DatabaseErrorKind::Index);
    } catch (...) {
        releaseLocks();
        throw;
    }
    releaseLocks();
}

QByteArray BulkPass::read(quint32 recno)
{
    const int length = table_.layout().recordLength;
    if (heldFirst_ != 0 && recno >= heldFirst_)
        return held_.mid(qsizetype(recno - heldFirst_) * length, length);
    if (chunkFirst_ == 0 || recno < chunkFirst_ || recno >= chunkFirst_ + chunkCount_) {
        const quint32 count = std::min(ScanChunkRecords, recordsInFile() - recno + 1);
        table_.files->dbf->readRecords(recno, count, chunk_);
        overlayRewrites(recno, count, chunk_);
        chunkFirst_ = recno;
        chunkCount_ = count;
    }
    return chunk_.mid(qsizetype(recno - chunkFirst_) * length, length);
}

quint32 BulkPass::recordsInFile() const { return heldFirst_ != 0 ? heldFirst_ - 1 : table_.recordCountSeen; }

QByteArrayView BulkPass::heldAppend(quint32 recno) const
{
    const int length = table_.layout().recordLength;
    return QByteArrayView(held_).sliced(qsizetype(recno - recordsInFile() - 1) * length, length);
}

void BulkPass::overlayRewrites(quint32 firstRecno, quint32 count, QByteArray &records) const
{
    const int length = table_.layout().recordLength;
    for (auto it = rewrites_.lower_bound(firstRecno); it != rewrites_.end() && it->first - firstRecno < count; ++it)
        records.replace(qsizetype(it->first - firstRecno) * length, length, it->second.newImage);
}

bool BulkPass::holdAppend(quint32 recno, const QByteArray &bytes)
{
    if (!appendFailure_.isEmpty())
        throw DatabaseError(appendFailure_);
    const qsizetype length = bytes.size();
    const quint32 heldCount = quint32(held_.size() / length);
    if (heldFirst_ != 0 && recno >= heldFirst_ && recno < heldFirst_ + heldCount) {
        held_.replace(qsizetype(recno - heldFirst_) * length, length, bytes);
        return true;
    }
    if (recno <= table_.recordCountSeen)
        return false;
    if (heldFirst_ == 0)
        heldFirst_ = recno;
    held_.append(bytes);
    if (held_.size() >= HeldAppendBytes)
        writeAppends();
    return true;
}

void BulkPass::writeAppends()
{
    if (!appendFailure_.isEmpty())
        throw DatabaseError(appendFailure_);
    if (heldFirst_ == 0)
        return;
    try {
        table_.files->dbf->writeRecords(heldFirst_, held_);
    } catch (const DatabaseError &error) {
        appendFailure_ = error.message();
        table_.recordCountSeen = countAtStart_;
        uncountedUpTo_ = 0;
        heldFirst_ = 0;
        held_.clear();
        throw;
    }
    heldFirst_ = 0;
    held_.clear();
}

// A rewrite that could tear goes through the journal with the others of its batch, as a
// flush per record would make a pass over every record take minutes; one that cannot (a
// mark flipped, a short field changed) goes straight to the file.
void BulkPass::holdRewrite(quint32 recno, const QByteArray &bytes)
{
    if (!rewriteFailure_.isEmpty())
        throw DatabaseError(rewriteFailure_);
    DbfFile &dbf = *table_.files->dbf;
    if (const auto held = rewrites_.find(recno); held != rewrites_.end()) {
        held->second.newImage = bytes;
    } else if (QByteArray oldImage = read(recno); dbf.rewriteCanTear(recno, oldImage, bytes)) {
        rewrites_.emplace(recno, DbfFile::Rewrite{std::move(oldImage), bytes});
    } else {
        dbf.overwriteRecordDirectly(recno, bytes);
    }
    if (chunkFirst_ != 0 && recno >= chunkFirst_ && recno < chunkFirst_ + chunkCount_) {
        const int length = table_.layout().recordLength;
        chunk_.replace(qsizetype(recno - chunkFirst_) * length, length, bytes);
    }
    if (qsizetype(rewrites_.size()) * bytes.size() >= HeldRewriteBytes)
        writeRewrites();
}

void BulkPass::writeRewrites()
{
    if (!rewriteFailure_.isEmpty())
        throw DatabaseError(rewriteFailure_);
    try {
        table_.files->dbf->overwriteRecords(rewrites_);
    } catch (const DatabaseError &error) {
        // What the failed batch held is not in the file: nothing may read it from the
        // chunk either, and every later change of the pass fails with the same reason.
        rewriteFailure_ = error.message();
        chunkFirst_ = 0;
        rewrites_.clear();
        throw;
    }
    rewrites_.clear();
}

// The held records and the memo file's free-block word go before the count that makes
// the new records, which may name those blocks, visible.
void BulkPass::writeDeferredHeaders()
{
    writeRewrites();
    writeAppends();
    if (table_.files->memo)
        table_.files->memo->releaseHeader();
    if (uncountedUpTo_ > 0)
        table_.files->dbf->writeRecordCount(uncountedUpTo_, today_);
}

} // namespace numora::store
