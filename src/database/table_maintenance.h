#pragma once
// The maintenance passes that work on the record table where it is: reindex, pack,
// delete indexes and empty, each under exclusive use (the user is told when another user
// has the table open, and nothing changes), and deleting the filter's range of records.

#include "core/prompt.h"
#include "database/database_hooks.h"
#include "database/record_changes.h"
#include "database/sorted_view.h"
#include "database/table_opener.h"
#include "database/untidied_note.h"
#include "store/table.h"

#include <QString>

#include <functional>
#include <optional>

namespace numora::database {

// What deleting the records of the filter's range did.
struct [[nodiscard]] RangeDeletion {
    int deleted = 0;
    int notDeleted = 0; // shown by another user, or left when a failure stopped the pass
    QString reason;     // the store's word on the first record left
};

class TableMaintenance {
public:
    TableMaintenance(store::Table &records, TableOpener &opener, SortedView &view, RecordChanges &changes, const DatabaseHooks &hooks,
                     Prompt &prompt);

    [[nodiscard]] bool reindex();
    [[nodiscard]] bool pack();
    // Deletes every tag but IDX0 and IDX1; the table is reopened without a tag.
    [[nodiscard]] bool deleteIndexes();
    // The number of records the table held; nothing when it could not be emptied.
    [[nodiscard]] std::optional<quint32> empty();
    // Deletes every record of the filter state's range (letter ranges aside), each
    // through RecordChanges. A record another user shows is left and the pass goes on.
    RangeDeletion deleteRangeRecords();
    // What the last pass left undone once it was carried out; empty when nothing was.
    const QString &untidied() const { return untidied_.text(); }

private:
    bool reopenForMaintenance(const std::function<void(store::Table &)> &work, bool keepTag);

    store::Table &record_;
    TableOpener &opener_;
    SortedView &view_;
    RecordChanges &changes_;
    const DatabaseHooks &hooks_;
    Prompt &prompt_;
    UntidiedNote untidied_;
};

} // namespace numora::database
