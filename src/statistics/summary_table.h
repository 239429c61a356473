#pragma once
// The summary as the window's grid and the printout show it: the header, one row of
// texts per group in the groups' current order, and the totals.

#include "statistics/summary_model.h"

#include <QStringList>

#include <vector>

namespace numora::statistics {

struct SummaryTable {
    QString groupField; // the "Summary By" field's name
    QStringList header; // group field, "Count", value field, "   %"
    std::vector<QStringList> rows; // name, count, total, share
    QString totalCount;
    QString grandTotal;
};

SummaryTable summaryTable(const std::vector<SummaryGroup> &groups, const QString &groupField,
                          const QString &valueField);

// "Summary By " and the field: the printout's and the graph's title.
QString summaryTitle(const QString &groupField);

} // namespace numora::statistics
