#pragma once
// Repair, backup and restore: each copies the record table's records into a work table
// and puts it in place through the swap journal only once it is whole, so a run that
// fails or is killed leaves the table, or the last backup, as it was.

#include "core/progress.h"
#include "core/prompt.h"
#include "database/list_transfer.h"
#include "database/master_table.h"
#include "database/sorted_view.h"
#include "database/table_opener.h"
#include "database/untidied_note.h"
#include "store/table.h"

#include <QString>

namespace numora::database {

// The step of a repair, backup or restore that failed, so the user hears which: a
// missing backup must not read like a full disk, nor a full disk like a missing backup.
enum class CopyStep {
    None,       // nothing failed, or only records were damaged
    Missing,    // the table to copy from is not there
    Unfinished, // an earlier swap left a journal that could not be finished
    Source,     // the table to copy from could not be opened
    Lists,      // the lookup lists could not be copied beside their targets
    WorkTable,  // the work table could not be made or opened
    Copy,       // the copy could not be written
    Swap,       // the copy could not be put in place
};

// What a record-copying maintenance run reports.
struct [[nodiscard]] CopyResult {
    bool ok = false;
    int nextNumber = 1; // records posted + 1
    int damaged = 0;
    // Another user has the table open, so nothing was touched; the user has been told.
    bool refused = false;
    // The copy could not be written (a full disk, a refused permission), so it replaced
    // nothing: the table or the last backup is as it was.
    bool written = true;
    QString reason; // why it failed, when the store said
    CopyStep failed = CopyStep::None;
};

class TableCopies {
public:
    TableCopies(store::Table &records, TableOpener &opener, MasterTable &master, SortedView &view, Prompt &prompt, Progress &progress);

    CopyResult repair();
    // Backup takes the lookup lists along, and restore brings the backup's back when
    // `lists`; each list comes in the same swap as the record table, or none does.
    CopyResult backup();
    CopyResult restore(bool lists);
    // Every record of `source` into `target`, numbered anew from 1.
    CopyResult copyRecords(store::Table &source, store::Table &target);
    // What the last run left undone once it was carried out; empty when nothing was.
    const QString &untidied() const { return untidied_.text(); }

private:
    [[nodiscard]] bool copyOneRecord(store::Table &source, store::Table &target, int &number);
    [[nodiscard]] bool recordTableOpens();
    QString finishInterruptedBackup(const QString &backupFolder) const;
    CopyResult rebuildRecordTable(const store::TableBinding *source, ListTransfer *lists);
    void counterFollows(const CopyResult &result);

    store::Table &record_;
    TableOpener &opener_;
    MasterTable &master_;
    SortedView &view_;
    Prompt &prompt_;
    Progress &progress_;
    UntidiedNote untidied_;
};

} // namespace numora::database
