#include "statistics/summary_table.h"

namespace numora::statistics {

SummaryTable summaryTable(const std::vector<SummaryGroup> &groups, const QString &groupField,
                          const QString &valueField)
{
    SummaryTable table;
    table.groupField = groupField;
    table.header = {groupField, QStringLiteral("Count"), valueField, QStringLiteral("   %")};
    const SummaryTotals totals = summaryTotals(groups);
    const std::vector<store::Decimal> shares = summaryShares(groups, totals.total);
    table.rows.reserve(groups.size());
    for (size_t n = 0; n < groups.size(); ++n)
        table.rows.push_back({groups[n].name, QString::number(groups[n].count), fixedText(groups[n].total, 2),
                              fixedText(shares[n], 1)});
    table.totalCount = QString::number(totals.count);
    table.grandTotal = fixedText(totals.total, 2);
    return table;
}

QString summaryTitle(const QString &groupField) { return QStringLiteral("Summary By ") + groupField; }

} // namespace numora::statistics
