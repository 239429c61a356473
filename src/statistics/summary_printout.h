#pragma once
// The summary's printout on the page-printing engine: "Summary By <field>" as the title of
// the first page, then the table in four boxed columns (name, count, total, share) under a
// header line that every page repeats, one line per group and a bold totals line. Lines
// stay above the bottom margin; what does not fit goes on the next page.

#include "print/page_writer.h"
#include "statistics/summary_layout.h"
#include "statistics/summary_table.h"

namespace numora::statistics {

// Portrait, one inch all round; the paper is the destination's (reports::LayoutPrinting).
print::PageSetup summaryPageSetup();

class SummaryPrintout {
public:
    // `table` must outlive the printout.
    SummaryPrintout(print::PageWriter &writer, const SummaryTable &table);

    print::PageEvents events();

    // The columns in inches, once the printout has begun: a number column is as wide as
    // its widest text in the font it prints in.
    const SummaryColumnWidths &columnWidths() const { return widths_; }

private:
    void measureColumns();
    bool printPage();
    void printTitle();
    void setTabs(const std::array<print::Justify, 4> &justify);
    void printLine(const QStringList &cells, bool bold, bool italic);
    // One group's line, which a message about characters no font has names.
    void printGroup(size_t row);
    bool roomForLine() const;

    print::PageWriter &writer_;
    const SummaryTable &table_;
    SummaryColumnWidths widths_;
    size_t nextRow_ = 0;
};

} // namespace numora::statistics
