#include "database/table_copies.h"

#include "database/database_files.h"
#include "database/quiet_steps.h"
#include "store/folder_lookup.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace numora::database {

namespace {

const QString kBackupFolder = QStringLiteral("BACKUP");

CopyResult failedAt(CopyStep step, const QString &reason) { return CopyResult{.reason = reason, .failed = step}; }

// Removes a work table that never went in place, whatever step failed: a failed run
// must leave nothing beside the files it was to replace (a backup's folder is the one
// the user copies to other media). Declared before the handle on the work table, so
// that handle is closed first.
class WorkTableCleanup {
public:
    explicit WorkTableCleanup(QString folder) : folder_(std::move(folder)) {}
    ~WorkTableCleanup()
    {
        if (!inPlace_)
            ignoringErrors([&] { store::Table::deleteTable(folder_, kWorkFile); });
    }
    WorkTableCleanup(const WorkTableCleanup &) = delete;
    WorkTableCleanup &operator=(const WorkTableCleanup &) = delete;
    // The swap's journal has it now: renamed in place, or by the next open.
    void putInPlace() { inPlace_ = true; }

private:
    QString folder_;
    bool inPlace_ = false;
};

} // namespace

TableCopies::TableCopies(store::Table &records, TableOpener &opener, MasterTable &master, SortedView &view, Prompt &prompt,
                         Progress &progress)
    : record_(records), opener_(opener), master_(master), view_(view), prompt_(prompt), progress_(progress)
{
}

// Copies the current source record into a new target record numbered `number`.
// Returns false when a column could not be read; a failed post is cancelled, so the
// target never keeps a half-written record, and thrown on: it is not damage of the
// source but a copy that cannot be finished.
bool TableCopies::copyOneRecord(store::Table &source, store::Table &target, int &number)
{
    bool whole = true;
    try {
        target.append();
        for (int column = 0; column < int(source.fields().size()); ++column) {
            try {
                target.copyColumnFrom(column, source, column);
            } catch (const store::EngineError &) {
                whole = false;
            }
        }
        target.setInteger(0, number);
        target.post();
        ++number;
    } catch (const store::DatabaseError &) {
        ignoringErrors([&] { target.cancel(); });
        throw;
    }
    return whole;
}

CopyResult TableCopies::copyRecords(store::Table &source, store::Table &target)
{
    CopyResult result;
    progress_.setTotal(int(source.recordCount()));
    try {
        store::BulkUpdate bulk(target); // one index commit for the whole copy
        for (source.first(); !source.eof() && source.recNo() != 0; source.next()) {
            if (!copyOneRecord(source, target, result.nextNumber))
                ++result.damaged;
            progress_.step();
        }
        bulk.finish();
        target.close();
    } catch (const store::DatabaseError &error) {
        // A full disk or a refused permission: the copy is not whole, so it must
        // replace nothing, and its records are not damaged ones.
        logFailure(error);
        ignoringErrors([&] { target.close(); });
        return CopyResult{.ok = false, .nextNumber = result.nextNumber, .written = false, .reason = error.message(), .failed = CopyStep::Copy};
    }
    result.ok = result.damaged == 0;
    return result;
}

bool TableCopies::recordTableOpens()
{
    if (record_.isOpen())
        return true;
    const QString tag = record_.tagName();
    try {
        record_.open(opener_.recordTable(tag));
        return true;
    } catch (const store::DatabaseError &error) {
        if (error.kind() != store::DatabaseErrorKind::Index) {
            logFailure(error);
            return false;
        }
    }
    opener_.mendIndex(opener_.location().tableFileName);
    try {
        record_.open(opener_.recordTable());
        return true;
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return false;
    }
}

// A backup cut short between its renames is finished before anything reads BACKUP or
// makes a work table there: until then its data file may be missing for the moment, and
// the work table may be what the journal still has to put in place. Returns why it
// could not be finished (another backup at work, a file in the folder's place).
QString TableCopies::finishInterruptedBackup(const QString &backupFolder) const
{
    if (!QFileInfo(backupFolder).isDir())
        return {};
    try {
        store::Table::finishInterruptedMaintenance(backupFolder, opener_.location().tableFileName);
        return {};
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return error.message();
    }
}

// Repair and restore fill the work table and put it in place of the record table,
// holding the record table exclusively from before the copy until the last rename:
// another process that opened it meanwhile would go on writing into the set-aside
// files, and its records would be lost. `source` is the table copied from; none: the
// record table itself. The counter is raised before the swap, so whichever table a
// crash leaves in place, none of its numbers is handed out again. The record table is
// left closed.
CopyResult TableCopies::rebuildRecordTable(const store::TableBinding *source, ListTransfer *lists)
{
    record_.close();
    store::Table held;
    if (const OpenResult exclusive = opener_.openNamed(held, opener_.recordTable({}, true)); !exclusive) {
        prompt_.inform(kNeedsExclusiveUse, MessageKind::Error, exclusive.reason());
        CopyResult refused;
        refused.refused = true;
        return refused;
    }
    store::Table backup;
    if (source) {
        if (const OpenResult opened = TableOpener::openSecondHandle(backup, *source); !opened)
            return failedAt(CopyStep::Source, opened.reason());
    }
    WorkTableCleanup cleanup(opener_.location().folder);
    try {
        opener_.createWorkTable(opener_.location().folder, true);
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return failedAt(CopyStep::WorkTable, error.message());
    }
    store::Table target;
    if (const OpenResult opened = TableOpener::openSecondHandle(target, opener_.inDatabaseFolder(kWorkFile, {}, true)); !opened)
        return failedAt(CopyStep::WorkTable, opened.reason());
    CopyResult result = copyRecords(source ? backup : held, target);
    backup.close();
    if (!result.written)
        return result;
    try {
        ignoringErrors([&] { master_.raiseCounter(result.nextNumber); });
        untidied_.note(held.replaceWhileHeld(kWorkFile, kSetAsideFile, lists ? lists->renames() : std::vector<store::FileRename>{}).reason);
        cleanup.putInPlace();
        if (lists)
            lists->swapped();
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return CopyResult{.ok = false, .nextNumber = result.nextNumber, .damaged = result.damaged, .reason = error.message(), .failed = CopyStep::Swap};
    }
    return result;
}

// The records were numbered anew from 1, so the master counter follows them down. It
// was raised before the swap, so one left higher only skips numbers: the table is
// replaced all the same, and the user hears what was left.
void TableCopies::counterFollows(const CopyResult &result)
{
    try {
        master_.setCounter(result.nextNumber);
    } catch (const store::DatabaseError &error) {
        untidied_.note(QStringLiteral("The record number counter could not be lowered to follow them: ") + error.message());
    }
}

CopyResult TableCopies::repair()
{
    untidied_.clear();
    if (const OpenResult finished = opener_.finishInterruptedMaintenance(); !finished)
        return failedAt(CopyStep::Unfinished, finished.reason());
    CopyResult result = rebuildRecordTable(nullptr, nullptr);
    if (result.ok || result.damaged > 0)
        counterFollows(result);
    view_.applySortOrEntryOrder();
    return result;
}

CopyResult TableCopies::backup()
{
    untidied_.clear();
    if (!recordTableOpens())
        return {};
    store::Table source;
    if (const OpenResult opened = TableOpener::openSecondHandle(source, opener_.recordTable()); !opened)
        return failedAt(CopyStep::Source, opened.reason());
    const QString backupFolder = QDir(opener_.location().folder).filePath(kBackupFolder);
    QDir().mkpath(backupFolder);
    if (const QString failure = finishInterruptedBackup(backupFolder); !failure.isEmpty())
        return failedAt(CopyStep::Unfinished, failure);
    // The new backup replaces the last one only once it is whole: a backup killed
    // half-way must not leave the user with half a backup.
    WorkTableCleanup cleanup(backupFolder);
    store::Table target;
    try {
        opener_.createWorkTable(backupFolder, false);
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return failedAt(CopyStep::WorkTable, error.message());
    }
    if (const OpenResult opened = TableOpener::openSecondHandle(target, {.folder = backupFolder, .fileName = kWorkFile, .exclusive = true}); !opened)
        return failedAt(CopyStep::WorkTable, opened.reason());
    CopyResult result = copyRecords(source, target);
    if (!result.written)
        return result;
    try {
        ListTransfer lists(opener_.location().folder, backupFolder);
        untidied_.note(store::Table::replaceTable(backupFolder, opener_.location().tableFileName, kWorkFile, kSetAsideFile, lists.renames()).reason);
        cleanup.putInPlace();
        lists.swapped();
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return CopyResult{.ok = false, .nextNumber = result.nextNumber, .damaged = result.damaged, .reason = error.message(), .failed = CopyStep::Swap};
    }
    ignoringErrors([&] { store::Table::deleteTable(backupFolder, kSetAsideFile); });
    return result;
}

CopyResult TableCopies::restore(bool lists)
{
    untidied_.clear();
    if (const OpenResult finished = opener_.finishInterruptedMaintenance(); !finished)
        return failedAt(CopyStep::Unfinished, finished.reason());
    const QString backupFolder = QDir(opener_.location().folder).filePath(kBackupFolder);
    if (const QString failure = finishInterruptedBackup(backupFolder); !failure.isEmpty())
        return failedAt(CopyStep::Unfinished, failure);
    if (!store::existsInFolder(backupFolder, opener_.location().tableFileName))
        return failedAt(CopyStep::Missing, {});
    // The backup's lists are copied beside the database's before anything is replaced,
    // and go in with the record table: a backup whose lists are not whole, or that has
    // none to give while the database has some, replaces nothing.
    std::optional<ListTransfer> transfer;
    if (lists) {
        try {
            if (!ListTransfer::anyListIn(backupFolder) && ListTransfer::anyListIn(opener_.location().folder))
                throw store::DatabaseError(QStringLiteral("%1 holds no lookup list.").arg(QDir::toNativeSeparators(backupFolder)));
            transfer.emplace(backupFolder, opener_.location().folder);
        } catch (const store::DatabaseError &error) {
            logFailure(error);
            return failedAt(CopyStep::Lists, error.message());
        }
    }
    // The backup is copied into the work table first, so the record table stays whole
    // until the restored one is complete.
    const store::TableBinding backup{.folder = backupFolder, .fileName = opener_.location().tableFileName};
    CopyResult result = rebuildRecordTable(&backup, transfer ? &*transfer : nullptr);
    if (result.ok || result.damaged > 0)
        counterFollows(result);
    view_.applySortOrEntryOrder();
    return result;
}

} // namespace numora::database
