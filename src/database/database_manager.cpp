#include "database/database_manager.h"

#include "database/database_files.h"
#include "database/quiet_steps.h"
#include "store/folder_lookup.h"
#include "store/posix_io.h"

#include <QDir>

#include <algorithm>
#include <limits>

namespace numora::database {

namespace {

const QString kCouldNotCopy = QStringLiteral("Could not Copy the record!");

} // namespace

DatabaseManager::DatabaseManager(Prompt &prompt, Progress &progress)
    : prompt_(prompt),
      opener_(programFolder, location, readOnlyForUser, hooks, prompt, progress),
      master_(opener_),
      changes_(master_.table(), [this] { master_.findOrAddRow(); }, prompt),
      view_(record_, opener_, columns_, hooks, prompt, progress),
      maintenance_(record_, opener_, view_, changes_, hooks, prompt),
      copies_(record_, opener_, master_, view_, prompt, progress)
{
    changes_.attach(record_);
}

// ---------------------------------------------------------------------------
// Open database

bool DatabaseManager::openDatabase()
{
    master_.forgetHighestNumber();
    view_.memoryMarks().clear();
    opener_.setReadOnly(opener_.folderIsReadOnly());
    if (const OpenResult master = master_.open(); !master) {
        prompt_.inform(QStringLiteral("Could not Open the Master.dbf file!"), MessageKind::Error, master.reason());
        return false;
    }
    // The copy buffer serves Copy, Paste and the record templates only: without it the
    // collection is still shown, and those commands say why they cannot run.
    copyBufferFailure_.clear();
    if (const OpenResult copy = openCopyBuffer(); !copy) {
        copyBufferFailure_ = copy.reason();
        prompt_.inform(QStringLiteral("The Copy/Paste file (copy.dbf) could not be opened, so Copy, Paste and the record templates are not available."),
                       MessageKind::Warning, copy.reason());
    }
    record_.close();
    record_.bind(opener_.recordTable());
    // A repair or restore killed while swapping tables may have left no data file for a
    // moment, which must not be mistaken for a missing database.
    if (const OpenResult finished = opener_.finishInterruptedMaintenance(); !finished) {
        prompt_.inform(QStringLiteral("Could not Open the database! A maintenance run that was cut short could not be finished."), MessageKind::Error,
                       finished.reason());
        return false;
    }
    if (!openOrCreateRecordTable())
        return false;
    columns_.readDecimals(record_);
    // From here on a sort that fails is reported, read-only or not: a read-only folder
    // refuses every new tag, and the user must hear why the order did not change.
    view_.reportSortFailures();
    if (opener_.readOnly())
        return true;
    try {
        master_.findOrAddRow();
    } catch (const store::DatabaseError &error) {
        // Numbering makes the row again for the first new record; until a row exists no
        // record is numbered, so no other table's counter is used. The row's append has
        // been taken back where it failed.
        prompt_.inform(QStringLiteral("Could not add this database to the Master.dbf file! New records cannot be numbered until it is added."),
                       MessageKind::Warning, error.message());
    }
    return true;
}

// The copy buffer is never left empty: its first row is the buffer itself.
OpenResult DatabaseManager::openCopyBuffer()
{
    store::Table &copy = copy_.table();
    copy.close();
    copy_.enterFolder(location.folder);
    const OpenResult opened = opener_.openOrMake(copy, opener_.inDatabaseFolder(kCopyFile), [this] { opener_.createTable(QDir(location.folder).filePath(kCopyFile), false); });
    if (!opened || opener_.readOnly())
        return opened;
    try {
        if (copy.isEmpty()) {
            copy.append();
            copy.post();
        }
        return {};
    } catch (const store::DatabaseError &error) {
        ignoringErrors([&] { copy.cancel(); });
        return OpenResult(error);
    }
}

// Only a missing or damaged record table is replaced by a new one; one that cannot be
// opened for any other reason (permission, another user) is left as it is and nothing
// opens. A folder holding none of the table's files is a first
// start, so the table is made without a word; a memo or index file left without its
// data file means a database went missing, which the user is told.
bool DatabaseManager::openOrCreateRecordTable()
{
    if (!anyTableFile(location.folder, baseName(location.tableFileName)))
        return createRecordTableAnew({}, {});
    if (!store::existsInFolder(location.folder, location.tableFileName)) {
        const SetAside setAside = opener_.setAsideLeftovers();
        if (!setAside) {
            prompt_.inform(QStringLiteral("Could not Open the database! %1 is missing, and what is left of it could not be renamed, so no new database was created.")
                               .arg(location.tableFileName),
                           MessageKind::Error, setAside.failure);
            return false;
        }
        return createRecordTableAnew(QStringLiteral("Could not Open the database! %1 is missing. A new database will be created. The files left of it were renamed to %2.")
                                         .arg(location.tableFileName, setAside.fileName),
                                     {});
    }
    const OpenResult opened = openRecordTable();
    if (opened)
        return true;
    if (opened.kind() != store::DatabaseErrorKind::Damaged) {
        prompt_.inform(QStringLiteral("Could not Open the database! Its files were left as they are."), MessageKind::Error, opened.reason());
        return false;
    }
    const SetAside setAside = opener_.setAsideDamaged(location.tableFileName);
    if (!setAside) {
        prompt_.inform(QStringLiteral("Could not Open the database! The damaged file could not be renamed, so no new database was created."),
                       MessageKind::Error, setAside.failure);
        return false;
    }
    return createRecordTableAnew(
        QStringLiteral("Could not Open the database! A new database will be created. The original file (if existed) was renamed to %1.").arg(setAside.fileName),
        opened.reason());
}

OpenResult DatabaseManager::openRecordTable()
{
    const OpenResult opened = opener_.openNamed(record_, opener_.recordTable());
    if (!opened)
        return opened;
    tellOfDamage(record_.damage());
    columns_.derive(record_);
    tellOfMissingMemoFile();
    view_.index().descriptor = SortState::load(opener_.sortFilePath());
    view_.index().keepForUndo();
    view_.applySortOrEntryOrder();
    return {};
}

// A data file cut short opens with its whole records; the user learns once, at the
// open, what was lost and how to keep the rest.
void DatabaseManager::tellOfDamage(const QString &damage)
{
    if (!damage.isEmpty())
        prompt_.inform(damage + QStringLiteral("\rOnly the whole records are shown. Advanced/Maintenance/Repair Data File saves them into a sound file."),
                       MessageKind::Warning);
}

// The store opens a table whose memo file went missing with those columns empty; the
// user must know why their notes and pictures are gone, and how to store new ones.
void DatabaseManager::tellOfMissingMemoFile()
{
    const QString memoFile = baseName(location.tableFileName) + QStringLiteral(".dbt");
    if (columns_.memo().empty() && columns_.binary().empty())
        return;
    if (store::existsInFolder(location.folder, memoFile))
        return;
    prompt_.inform(QStringLiteral("The memo file %1 is missing, so the notes and pictures of every record show empty and new ones cannot be stored.\r"
                                  "Advanced/Maintenance/Repair Data File makes a new memo file and keeps the records.")
                       .arg(memoFile),
                   MessageKind::Warning);
}

bool DatabaseManager::createRecordTableAnew(const QString &notice, const QString &reason)
{
    if (!notice.isEmpty())
        prompt_.inform(notice, MessageKind::Warning, reason);
    try {
        record_.close();
        opener_.requireWritableFolder();
        opener_.createTable(QDir(location.folder).filePath(location.tableFileName), true);
        view_.index().descriptor = {};
        view_.index().keepForUndo();
        record_.open(opener_.recordTable());
        columns_.derive(record_);
        view_.applySortOrEntryOrder();
        return true;
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        prompt_.inform(QStringLiteral("Could not Open the new database!"), MessageKind::Error, error.message());
        return false;
    }
}

// The master table is opened the way openDatabase() opens it, with the folder's own
// write access; the open database's location and access are back afterwards, whatever
// happened.
OpenResult DatabaseManager::openMasterIn(const QString &folder)
{
    struct Restore {
        DatabaseManager &manager;
        DatabaseLocation location;
        bool readOnly;
        ~Restore()
        {
            manager.location = location;
            manager.opener_.setReadOnly(readOnly);
        }
    } restore{*this, location, opener_.readOnly()};
    location.folder = folder;
    opener_.setReadOnly(!store::posix::mayWrite(folder));
    return master_.open();
}

OpenResult DatabaseManager::returnMaster()
{
    const OpenResult opened = master_.open();
    if (!opened)
        return opened;
    try {
        if (!master_.findRow())
            qCInfo(lcDatabase) << "the open database has no master row yet";
    } catch (const store::DatabaseError &error) {
        return OpenResult(error);
    }
    return {};
}

void DatabaseManager::closeAll()
{
    for (store::Table *table : {&record_, &copy_.table(), &master_.table()})
        ignoringErrors([table] { table->close(); });
}

bool DatabaseManager::gotoPosition(qint64 position)
{
    if (!record_.isOpen())
        return false;
    record_.first();
    if (position > 0)
        record_.moveBy(int(std::min<qint64>(position, std::numeric_limits<int>::max())));
    return true;
}

quint32 DatabaseManager::recordCount() { return record_.isOpen() ? record_.recordCount() : 0; }

// ---------------------------------------------------------------------------
// Copy buffer

bool DatabaseManager::copyBufferMissing()
{
    if (copy_.table().isOpen())
        return false;
    prompt_.inform(kCouldNotCopy, MessageKind::Error, copyBufferFailure_);
    return true;
}

bool DatabaseManager::copyRecord(qint64 position)
{
    if (copyBufferMissing())
        return false;
    gotoPosition(position);
    if (record_.eof()) {
        prompt_.inform(QStringLiteral("Empty Record - Not Copied!"), MessageKind::Warning);
        return false;
    }
    if (const ChangeResult copied = copy_.copyFrom(record_, changes_); !copied) {
        changes_.report(copied, kCouldNotCopy, MessageKind::Error);
        return false;
    }
    return true;
}

bool DatabaseManager::copyForm(const RecordChanges::RowWriter &writeControls)
{
    if (copyBufferMissing())
        return false;
    if (const ChangeResult copied = copy_.copyFromForm(writeControls, changes_); !copied) {
        changes_.report(copied, kCouldNotCopy, MessageKind::Error);
        return false;
    }
    return true;
}

bool DatabaseManager::pasteRecord(qint64 position)
{
    if (!copy_.filled())
        return false;
    gotoPosition(position);
    const bool pastEnd = record_.eof();
    const QChar oldLetter = pastEnd ? QChar() : view_.recordLetter();
    if (const ChangeResult pasted = copy_.pasteInto(record_, pastEnd, changes_); !pasted) {
        changes_.report(pasted, QStringLiteral("Could not Paste the record!"), MessageKind::Error);
        return false;
    }
    view_.moveLetterCount(oldLetter, view_.recordLetter());
    return true;
}

// Deleted rows of copy.dbf count for nothing (rows are counted among live ones), so a
// pack that another user prevents leaves every template on its row; it only wastes space.
bool DatabaseManager::packCopyBuffer()
{
    store::Table &copy = copy_.table();
    QString reason;
    try {
        copy.open(opener_.inDatabaseFolder(kCopyFile, {}, true));
        // Its rows are gone once the swap is promised; the rest is the next open's.
        if (const store::Leftover left = copy.pack(false); !left.none())
            qCInfo(lcDatabase) << left.reason;
    } catch (const store::DatabaseError &error) {
        reason = error.message();
    } catch (const store::EngineError &error) {
        reason = error.message();
    }
    ignoringErrors([&] { copy.open(opener_.inDatabaseFolder(kCopyFile)); });
    if (!reason.isEmpty())
        prompt_.inform(kNeedsExclusiveUse, MessageKind::Error, reason);
    return reason.isEmpty();
}

} // namespace numora::database
