#pragma once
// Writing the filter's verdict into the record mark (column 1): for every record in one
// filter pass, and for one record each time it is saved after a pass. The main window
// runs the pass for "A&pply" and the quick filter; the database layer's save path calls
// the save hook through RecordChanges::markRecord.

#include "database/record_changes.h"
#include "search/search_state.h"

#include <QString>

namespace numora {
class Progress;
}

namespace numora::search {

inline const QString kApplyingFilterCaption = QStringLiteral("Applying Filter - Please Wait...");

// What one filter pass did.
struct [[nodiscard]] FilterPassResult {
    bool ran = false;     // false for an empty filter, which marks nothing
    int records = 0;      // records visited
    int changed = 0;      // marks written
    int inUse = 0;        // records another user held, whose marks stayed as they were
    database::ChangeResult failure; // a change that failed for any other reason ends the pass
};

// Marks every record of `table` "2" or "0" by the filter in `state` and sets
// marksFollowFilter. Records are visited in entry order, whatever the table's tag and
// range: a handle on a tag is reopened in entry order for the pass and reopened on its
// tag afterwards, on its first record, without its range (the caller sets the view
// again). Only a mark that changes is written; the table's before-save hook is detached
// meanwhile, since the pass sets the mark itself. The table must be in browse state: the
// caller has stored or cancelled the record it showed.
FilterPassResult runFilterPass(SearchState &state, store::Table &table, Progress &progress);

// The message for records the pass could not mark, empty when it marked them all.
QString inUseMessage(const FilterPassResult &result);
// Tells the user what went wrong in a pass, if anything.
void reportFilterPass(const FilterPassResult &result, Prompt &prompt);

// The mark a record gets when it is saved: while the filter is empty, "2" for a new
// record and the mark it has for a stored one; unchanged until the first filter pass
// (or after a non-stop search or replace); else the filter's verdict.
void markOnSave(const SearchState &state, store::Table &row);

// Makes every save through `changes` run markOnSave. `state` must outlive `changes`'
// use of it.
void followFilterOnSave(database::RecordChanges &changes, const SearchState &state);

} // namespace numora::search
