#pragma once
// What the filter, Find and Replace share while one database is open. It belongs to the
// main window's session, never to the process: two windows or two tests each have their
// own.

namespace numora::search {

struct SearchState {
    // After a filter pass every stored record gets its mark from the current filter. A
    // non-stop search clears this, so that saving one of its records keeps the mark the
    // search gave it.
    bool marksFollowFilter = false;
};

} // namespace numora::search
