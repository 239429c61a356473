#pragma once
// Keeps the one open database: the master table, the copy buffer and the record table
// of a database folder. It opens or creates them, numbers new records through the
// master table's row, and copies records to and from the copy buffer. Its parts do the
// rest: SortedView the order and range the list shows, TableMaintenance and TableCopies
// the maintenance passes, TableOpener the opening and making of each table.
//
// It runs on the user-interface thread; messages reach the user through the prompt,
// long passes report through the progress interface, and the main window learns of a
// new sort through a hook.

#include "core/progress.h"
#include "core/prompt.h"
#include "database/copy_buffer.h"
#include "database/database_hooks.h"
#include "database/database_location.h"
#include "database/master_table.h"
#include "database/open_retry.h"
#include "database/record_changes.h"
#include "database/record_columns.h"
#include "database/sorted_view.h"
#include "database/table_copies.h"
#include "database/table_maintenance.h"
#include "database/table_opener.h"
#include "store/table.h"

#include <QString>

namespace numora::database {

class DatabaseManager {
public:
    DatabaseManager(Prompt &prompt, Progress &progress);

    DatabaseHooks hooks;

    // Where the database lives. Set before openDatabase().
    QString programFolder;
    DatabaseLocation location{QStringLiteral("data.dbf"), {}};
    // Set before openDatabase() when the user's rights make this database read-only (a
    // read-only account in the shared public folder). Everyone else starts from what is
    // in that folder, so nothing is made or rewritten there: no new sort tag, no .idx.
    // The user's own order lives for this run only.
    bool readOnlyForUser = false;

    store::Table &recordTable() { return record_; }
    store::Table &copyBuffer() { return copy_.table(); }
    store::Table &master() { return master_.table(); }
    MasterTable &masterTable() { return master_; }
    // Every change to a record goes through here.
    RecordChanges &changes() { return changes_; }
    TableOpener &opener() { return opener_; }
    SortedView &view() { return view_; }
    TableMaintenance &maintenance() { return maintenance_; }
    TableCopies &copies() { return copies_; }
    // Column sets of the open record table.
    const RecordColumns &columns() const { return columns_; }

    // Opens the master table, the copy buffer and the record table, making those that
    // are missing. A table that exists but cannot be opened is left as it is and the
    // open fails with the reason shown, unless it is damaged: then it is set aside under
    // the first free name of bad$$$.dbf, bad$$$1.dbf ... (never over an earlier one) and
    // a new, empty one is made.
    [[nodiscard]] bool openDatabase();
    void closeAll();
    // Since the last open: the folder or the record table cannot be written, so every
    // table is open for reading only and nothing is made or changed.
    bool readOnly() const { return opener_.readOnly(); }

    bool gotoPosition(qint64 position); // false: no record table is open
    quint32 recordCount();

    // Copy buffer. A failure has been shown to the user when these return false.
    [[nodiscard]] bool copyRecord(qint64 position);
    [[nodiscard]] bool pasteRecord(qint64 position);
    // Writes the record form's controls into the copy buffer.
    [[nodiscard]] bool copyForm(const RecordChanges::RowWriter &writeControls);
    [[nodiscard]] bool copyBufferFilled() const { return copy_.filled(); }
    // False when copy.dbf could neither be opened nor made at the last open; Copy, Paste
    // and the record templates then have nothing to work on.
    bool copyBufferOpen() { return copy_.table().isOpen(); }
    // Drops deleted rows from copy.dbf (a template deleted); needs exclusive use, which
    // the user is told when another user has the table open.
    [[nodiscard]] bool packCopyBuffer();

    // The database list of another folder: the master handle moves to that folder's
    // master table (made when missing) until returnMaster() puts it back on the open
    // database's row.
    [[nodiscard]] OpenResult openMasterIn(const QString &folder);
    [[nodiscard]] OpenResult returnMaster();

private:
    OpenResult openCopyBuffer();
    // Tells the user why nothing can be copied when the copy buffer did not open.
    bool copyBufferMissing();
    [[nodiscard]] bool openOrCreateRecordTable();
    OpenResult openRecordTable();
    void tellOfDamage(const QString &damage);
    void tellOfMissingMemoFile();
    [[nodiscard]] bool createRecordTableAnew(const QString &notice, const QString &reason);

    Prompt &prompt_;
    store::Table record_;
    CopyBuffer copy_;
    TableOpener opener_;
    MasterTable master_;
    RecordChanges changes_;
    RecordColumns columns_;
    SortedView view_;
    TableMaintenance maintenance_;
    TableCopies copies_;
    QString copyBufferFailure_; // why copy.dbf did not open, while it is closed
};

} // namespace numora::database
