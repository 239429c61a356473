#pragma once
// What the filter, Find and Replace share while one database is open. It belongs to the
// main window's session, never to the process: two windows or two tests each have their
// own.

#include "database/memory_marks.h"
#include "search/filter_list.h"

namespace numora::search {

struct SearchState {
    // The current filter: edited by the filter dialogs, loaded from filter.dat when a
    // database opens.
    FilterList filter;
    // After a filter pass every stored record gets its mark from the current filter. A
    // non-stop search clears this, so that saving one of its records keeps the mark the
    // search gave it.
    bool marksFollowFilter = false;
    // Set while this user may not change the records everyone reads: a filter pass and a
    // non-stop search then keep their marks here and write nothing.
    database::MemoryMarks *memoryMarks = nullptr;
};

} // namespace numora::search
