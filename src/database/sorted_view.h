#pragma once
// The order and range the record list shows: the sort (SortState, kept in <base>.idx)
// and the tag that serves it, made on demand; the filter state; the letter ranges and
// their counts. A filtered list whose marked tag cannot be made is ordered in memory.

#include "core/progress.h"
#include "core/prompt.h"
#include "database/database_hooks.h"
#include "database/memory_marks.h"
#include "database/open_retry.h"
#include "database/record_columns.h"
#include "database/sort_state.h"
#include "database/table_opener.h"
#include "store/table.h"

#include <QChar>

#include <array>
#include <optional>

namespace numora::database {

class SortedView {
public:
    static constexpr int LetterCount = 26;

    SortedView(store::Table &records, TableOpener &opener, RecordColumns &columns, const DatabaseHooks &hooks, Prompt &prompt,
               Progress &progress);

    SortState &index() { return index_; }

    [[nodiscard]] bool applySort();
    // After opening or a maintenance pass: a sort that cannot be applied has told the
    // user and leaves the order as it was.
    void buildSortTag(const store::TagDefinition &tag);
    void applySortOrEntryOrder();
    // A new order shows all records: the filter state goes off. False, with the order
    // and the filter state as they were, when the table cannot take the new order.
    [[nodiscard]] bool changeSort(const SortDescriptor &descriptor);
    // False, with the former state kept, when the table cannot take the new one. A
    // filtered list whose marked tag this user cannot make (another user has the table
    // open, or he may not change it), or whose marks are in memoryMarks(), is shown in an
    // order kept in memory (store::RecordOrder) until the next sort, filter or open.
    [[nodiscard]] bool setFilterState(FilterState state);
    FilterState filterState() const { return filterState_; }
    // Writes the sort descriptor (<base>.idx); nothing, and true, while the user may
    // only read the database.
    [[nodiscard]] bool saveSort();

    // True when the range is the letter's; false when letter tabs cannot be used.
    bool viewRange(std::optional<QChar> letter);
    void countLetters();
    void recountLetter(QChar letter);
    quint32 letterCount(QChar letter) const;
    bool letterTabsUsable() const;
    // A record moved from one letter's range to another's (0: none).
    void moveLetterCount(QChar from, QChar to);
    QChar recordLetter() const; // 0 when the primary sort column is not text
    QChar recordLetter(const store::Table &table) const; // of another handle's current record

    // Where the filter pass and the non-stop search of a user who may not change the
    // records keep their marks; dropped at every open.
    MemoryMarks &memoryMarks() { return memoryMarks_; }

    // Until the first open is through, a sort that fails is only logged.
    bool indexErrorSilence() const { return indexErrorSilence_; }
    void reportSortFailures() { indexErrorSilence_ = false; }

private:
    OpenResult makeSortTag(const QString &tagName, const SortKey &key);
    void followMarksInMemory();
    void openSortTag(const QString &tagName);

    store::Table &record_;
    TableOpener &opener_;
    RecordColumns &columns_;
    const DatabaseHooks &hooks_;
    Prompt &prompt_;
    Progress &progress_;
    SortState index_;
    FilterState filterState_ = FilterState::AllRecords;
    MemoryMarks memoryMarks_;
    bool indexErrorSilence_ = true;
    std::array<quint32, LetterCount> letterCounts_{};
};

} // namespace numora::database
