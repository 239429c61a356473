#pragma once
// The tab stops of the current line, placed on the sheet, and which of them the next
// cell goes to. Part of the page writer.

#include "print/page_writer.h"

#include <vector>

namespace numora::print {

class TabStops {
public:
    struct Placed {
        TabStop stop;
        double left = 0; // inches from the sheet's left edge
        double margin() const { return stop.innerMargin / 100.0; }
        double textStart() const { return left + margin(); }
        double textEnd() const { return left + stop.width - margin(); }
    };

    void clear();
    // A stop without a position goes where the previous one ends, the first of them at
    // `firstLeft` (the left margin).
    void add(const TabStop &stop, double firstLeft);
    void restart() { next_ = 0; }
    // The stop the next cell goes to, and on to the one after it; none past the last.
    const Placed *takeNext();
    // 1-based; none outside 1 to count().
    const Placed *at(int number) const;
    int count() const { return int(stops_.size()); }

private:
    std::vector<Placed> stops_;
    size_t next_ = 0;
};

} // namespace numora::print
