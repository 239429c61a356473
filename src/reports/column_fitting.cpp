#include "reports/column_fitting.h"

namespace numora::reports {

void fitColumns(ReportEntries &entries, double printableWidth)
{
    double sum = 0;
    for (size_t position = 0; position < entries.size(); ++position) {
        ReportEntry &entry = entries[position];
        if (entry.joined)
            continue;
        sum += entry.width;
        if (sum <= printableWidth)
            continue;
        entry.width -= sum - printableWidth;
        // A column narrowed to nothing goes too: no heading, value or picture could show
        // in it.
        const size_t kept = entry.width > 0 ? position + 1 : position;
        entries.erase(entries.begin() + qsizetype(kept), entries.end());
        return;
    }
}

} // namespace numora::reports
