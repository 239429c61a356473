#pragma once
// What both layouts of a running job share: the page writer, the job's settings and
// entries, the records, their value texts and the running totals, and the few font
// changes every part of a report makes the same way.

#include "print/page_writer.h"
#include "reports/report_entries.h"
#include "reports/report_records.h"
#include "reports/report_settings.h"
#include "reports/report_totals.h"
#include "reports/report_value_text.h"

namespace numora::store {
class Table;
}

namespace numora::reports {

inline constexpr char kPrintingReportPage[] = "Printing Report Page";

struct ReportContext {
    print::PageWriter &writer;
    const store::Table &table;
    const ReportSettings &settings;
    const ReportEntries &entries;
    ReportRecords &records;
    const ValueText &values;
    ReportTotals &totals;

    // The body font in its style and colour.
    void useBodyFont() const;
    // The body font in black with the given emphasis, for labels, headings and "Totals:".
    void useEmphasis(bool bold, bool italic, bool underline) const;
    // Where the right margin begins.
    double rightEdge() const;
    // The text drawn since the writer last heard whose it was is the record's the table
    // stands on (PageWriter::subjectTextDrawn).
    void recordTextDrawn() const;
};

// Lines the page can still take. While the body has printed nothing on the page, that is
// at least one: a page whose header left no line moves to its last line. So every page
// takes something and every job comes to an end, however small the page or large the
// font or title.
int linesForBody(print::PageWriter &writer, bool pageHasBody);

} // namespace numora::reports
