#pragma once
// The running totals of the numeric entries of a print job: exact decimal sums of the
// values as stored, so a column of cents adds up to the cent however many records there
// are. A blank or damaged value adds nothing.

#include "reports/report_entries.h"
#include "reports/report_value_text.h"
#include "store/decimal.h"

#include <vector>

namespace numora::reports {

class ReportTotals {
public:
    ReportTotals(const ReportEntries &entries, const ValueText &values);

    // Zero for every entry of the entry list as it is now.
    void clear();
    // Adds the value of entries[position] in the current record; other than numbers add
    // nothing.
    void add(size_t position);
    store::Decimal sum(size_t position) const { return sums_.at(position); }
    // The sum with the decimals of its column.
    QString text(size_t position) const;

private:
    const ReportEntries &entries_;
    const ValueText &values_;
    std::vector<store::Decimal> sums_;
};

} // namespace numora::reports
