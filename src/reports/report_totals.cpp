/*
 * Keeps one exact sum per entry, indexed like the entry list. add() reads the current record's
 * value through ValueText, and text() formats a sum with its column's decimals. clear() must run
 * again whenever the number of entries changes, or at() will throw.
 */
#include "reports/report_totals.h"

namespace numora::reports {

ReportTotals::ReportTotals(const ReportEntries &entries, const ValueText &values)
    : entries_(entries), values_(values)
{}

void ReportTotals::clear() { sums_.assign(entries_.size(), store::Decimal()); }

void ReportTotals::add(size_t position)
{
    const ReportEntry &entry = entries_.at(position);
    if (!entry.isNumber())
        return;
    // A value that number() cannot give leaves the sum as it was.
    if (const std::optional<store::Decimal> value = values_.number(entry))
        sums_.at(position) = sums_.at(position) + *value;
}

QString ReportTotals::text(size_t position) const
{
    return values_.numberText(sum(position), entries_.at(position).decimals);
}

} // namespace numora::reports
