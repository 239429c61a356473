#include "store/record_editor.h"

#include "store/bulk_pass.h"
#include "store/memo_file.h"
#include "store/open_table.h"
#include "store/record_values.h"
#include "store/store_error.h"
#include "store/table_navigator.h"

#include <utility>

namespace numora::store {

RecordEditor::RecordEditor(OpenTable &table, RecordValues &values, TableNavigator &navigator)
    : table_(table), values_(values), navigator_(navigator)
{
}

void RecordEditor::stop()
{
    state_ = TableState::Inactive;
    values_.reset();
}

void RecordEditor::requireEditing(const char *what) const
{
    table_.requireOpen();
    if (state_ != TableState::Edit && state_ != TableState::Insert)
        throw DatabaseError(QStringLiteral("Cannot %1: the table is not in edit or insert state.").arg(QLatin1String(what)));
}

void RecordEditor::requireRecord(const char *what) const
{
    table_.requireOpen();
    if (navigator_.recno() == 0)
        throw DatabaseError(QStringLiteral("Cannot %1: there is no current record.").arg(QLatin1String(what)));
}

void RecordEditor::edit()
{
    requireRecord("edit");
    table_.requireWritable("edit");
    if (state_ == TableState::Edit)
        return;
    if (state_ != TableState::Browse)
        throw DatabaseError(QStringLiteral("Cannot edit: a new record is being inserted."));
    const quint32 recno = navigator_.recno();
    table_.lockRecord(recno);
    try {
        ReadGuard guard(table_);
        navigator_.synchronise();
        // Start from what the file holds now, not what we read earlier; in a bulk update
        // nobody else writes, so what we read is still current.
        if (!table_.bulk)
            navigator_.loadRecord(recno);
        if (values_.record().isDeleted())
            throw DatabaseError(QStringLiteral("The record was deleted by another user."));
        keysAtEdit_ = values_.keysOf(values_.record());
    } catch (...) {
        table_.releaseRecordLock();
        throw;
    }
    values_.dropMemoValues();
    state_ = TableState::Edit;
}

void RecordEditor::append()
{
    table_.requireWritable("append");
    if (state_ != TableState::Browse)
        throw DatabaseError(QStringLiteral("Cannot append: the current record is still being edited."));
    recnoBeforeInsert_ = navigator_.recno();
    values_.loadBlank();
    values_.dropMemoValues();
    keysAtEdit_.clear();
    navigator_.leaveRecord();
    state_ = TableState::Insert;
}

void RecordEditor::post()
{
    requireEditing("post");
    const bool inserting = state_ == TableState::Insert;
    WriteGuard guard(table_);
    navigator_.synchronise();
    const quint32 recno = inserting ? table_.recordCountSeen + 1 : navigator_.recno();
    values_.writeMemoValues();
    const std::vector<QByteArray> newKeys = values_.keysOf(values_.record());
    const bool maintainIndex = (inserting || newKeys != keysAtEdit_) && table_.beginIndexUpdate();
    storeRecord(recno, inserting, maintainIndex);

    // The record is stored. Whatever fails from here on must not leave the table in
    // edit or insert state: a second post would store the record a second time.
    const std::vector<QByteArray> oldKeys = std::exchange(keysAtEdit_, {});
    table_.releaseRecordLock();
    state_ = TableState::Browse;
    navigator_.standOnPosted(recno);
    try {
        OpenFiles &files = *table_.files;
        if (maintainIndex)
            updateIndexAfterPost(recno, inserting, oldKeys, newKeys);
        else if (inserting && files.index)
            files.indexUsable = false; // the index no longer covers every record
        if (files.index && !table_.bulk)
            files.index->refresh();
        if (table_.tag >= 0)
            navigator_.followPostedKey(newKeys[size_t(table_.tag)]);
    } catch (const DatabaseError &error) {
        navigator_.leaveIndexBehind();
        throw DatabaseError(QStringLiteral("The record is stored, but the index of %1 could not be updated (%2). "
                                           "The index will be rebuilt the next time the table is opened.")
                                .arg(table_.fileName(), error.message()),
                            DatabaseErrorKind::Index);
    }
}

// Writes the record and, for a new one, raises the count after it: the record is stored
// when this returns, and not stored when it throws.
void RecordEditor::storeRecord(quint32 recno, bool inserting, bool maintainIndex)
{
    BulkPass *bulk = table_.bulk.get();
    const QDate today = bulk ? bulk->today() : QDate::currentDate();
    try {
        // An edit's date goes first, so that the record's own bytes are the last write
        // that can fail.
        if (!inserting && today != table_.lastUpdateSeen) {
            table_.files->dbf->writeLastUpdate(today);
            table_.lastUpdateSeen = today;
        }
        table_.writeRecordBytes(recno, values_.record().bytes());
        if (inserting) {
            // A bulk pass raises the count once, at its end: one header write per record
            // is most of an append's cost. Until then nobody else can look, as the pass
            // holds the write lock, and a kill leaves the new records past the count.
            if (bulk)
                bulk->countAppendsUpTo(recno);
            else
                table_.files->dbf->writeRecordCount(recno, today);
            table_.lastUpdateSeen = today;
            table_.recordCountSeen = recno;
        }
    } catch (const DatabaseError &) {
        // A new record lies past the count no reader goes beyond, so whatever part of
        // it reached the file is invisible and the index still matches the data: close
        // the update unchanged rather than leave the table marked stale for every user.
        // An edited record may be written or half-written, so there the mark stays, and
        // stays also when a bulk update ends, which would otherwise commit the index as
        // if the record's old key were still right.
        if (inserting && maintainIndex)
            table_.commitIndexUpdate(table_.recordCountSeen);
        else if (maintainIndex)
            navigator_.leaveIndexBehind();
        throw;
    }
}

void RecordEditor::updateIndexAfterPost(quint32 recno, bool inserting, const std::vector<QByteArray> &oldKeys,
                                        const std::vector<QByteArray> &newKeys)
{
    IndexFile &index = *table_.files->index;
    for (int tag = 0; tag < int(newKeys.size()); ++tag) {
        if (!inserting && newKeys[size_t(tag)] == oldKeys[size_t(tag)])
            continue;
        if (!inserting)
            index.remove(tag, IndexEntry{oldKeys[size_t(tag)], recno});
        index.insert(tag, IndexEntry{newKeys[size_t(tag)], recno});
    }
    table_.commitIndexUpdate(table_.recordCountSeen);
}

void RecordEditor::cancel()
{
    table_.requireOpen();
    if (state_ == TableState::Browse)
        return;
    const bool inserting = state_ == TableState::Insert;
    table_.releaseRecordLock();
    values_.dropMemoValues();
    keysAtEdit_.clear();
    state_ = TableState::Browse;
    ReadGuard guard(table_);
    // A failed write of a bulk pass's held appends drops them all, and with them perhaps
    // the record the insert began on: the table then goes back to its first record.
    if (inserting && (recnoBeforeInsert_ == 0 || recnoBeforeInsert_ > table_.recordCountSeen)) {
        navigator_.synchronise();
        navigator_.moveTo(TableNavigator::Start::First, 0);
    } else {
        navigator_.loadRecord(inserting ? recnoBeforeInsert_ : navigator_.recno());
    }
}

bool RecordEditor::remove()
{
    requireRecord("delete");
    table_.requireWritable("delete");
    if (state_ == TableState::Insert) {
        cancel();
        return false;
    }
    const quint32 recno = navigator_.recno();
    const bool heldLock = state_ == TableState::Edit;
    if (!heldLock)
        table_.lockRecord(recno);
    try {
        WriteGuard guard(table_);
        navigator_.synchronise();
        RecordBuffer record(table_.files->dbf->sharedLayout(), table_.readRecordBytes(recno));
        if (record.isDeleted())
            throw DatabaseError(QStringLiteral("The record was deleted by another user."));
        const std::vector<QByteArray> keys = values_.keysOf(record);
        const bool maintainIndex = table_.beginIndexUpdate();
        record.setDeleted(true);
        table_.writeRecordBytes(recno, record.bytes());
        if (maintainIndex) {
            for (int tag = 0; tag < int(keys.size()); ++tag)
                table_.files->index->remove(tag, IndexEntry{keys[size_t(tag)], recno});
            table_.commitIndexUpdate(table_.recordCountSeen);
        }
        values_.dropMemoValues();
        keysAtEdit_.clear();
        state_ = TableState::Browse;
        table_.releaseRecordLock();
        navigator_.standAfterDelete();
    } catch (...) {
        if (!heldLock)
            table_.releaseRecordLock();
        throw;
    }
    return true;
}

void RecordEditor::flush()
{
    table_.requireOpen();
    OpenFiles &files = *table_.files;
    if (table_.bulk)
        table_.bulk->writeRewrites();
    files.dbf->sync();
    if (files.memo)
        files.memo->sync();
    if (files.index)
        files.index->sync();
}

} // namespace numora::store
