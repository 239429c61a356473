#pragma once
// The summary's groups: the records of the record table grouped by one column's value,
// each with a count and an exact total of a numeric column, in the list's filter scope.
// The table is read through a second, read-only handle in entry order, so the list's
// own handle, position and range stay as they were. The dialog, the graph and the
// printout present what this model computes.

#include "database/sort_state.h"
#include "store/decimal.h"
#include "store/table.h"

#include <QString>
#include <functional>
#include <vector>

namespace numora::statistics {

struct SummaryGroup {
    QString name;          // the key as first met; "" for blank dates
    qint64 count = 0;      // records, or the sum of their quantities
    store::Decimal total;  // the value column summed, or quantity × value summed
};

struct SummaryColumns {
    int group = -1;    // the column the records are grouped by
    int value = -1;    // the numeric column that is totalled
    int quantity = -1; // a column holding each record's quantity; -1: every record counts once
    int mark = -1;     // the record mark the filter scope tests
};

struct SummaryResult {
    std::vector<SummaryGroup> groups; // in the order first met
    QString error;                    // empty when the table was read
    bool ok() const { return error.isEmpty(); }
};

// Opens the second view; the default opens `binding` read-only in entry order.
using SummaryViewOpener = std::function<void(store::Table &view)>;

// Groups the records of the table `binding` names that `scope` admits. Dates group by
// month under "yyyy/mm" (blank dates form the group ""); other columns by their text
// with letter case ignored, the form met first naming the group. A view that cannot be
// opened or read gives an error and no groups.
[[nodiscard]] SummaryResult computeSummary(const store::TableBinding &binding, const SummaryColumns &columns,
                                           database::FilterState scope, const SummaryViewOpener &openView = {});

// Whether the list's filter scope takes a record with this mark text.
bool scopeAdmits(database::FilterState scope, const QString &mark);

enum class SummaryOrder { Name, Value };

// Name: ascending, letter case ignored. Value: by total, descending; of equal totals the
// group that came later comes first.
void sortSummary(std::vector<SummaryGroup> &groups, SummaryOrder order);

struct SummaryTotals {
    qint64 count = 0;
    store::Decimal total;
};
SummaryTotals summaryTotals(const std::vector<SummaryGroup> &groups);

// Each group's share of `grandTotal` in percent, rounded to one decimal on its own (so
// the shares may sum to 99.9 or 100.1); 0.0 for every group when the grand total is 0.
std::vector<store::Decimal> summaryShares(const std::vector<SummaryGroup> &groups, store::Decimal grandTotal);

// Fixed notation with `decimals` places, no grouping, "." as point: the summary's texts.
QString fixedText(store::Decimal value, int decimals);

struct PieSlice {
    QString name;
    store::Decimal value;
};

// The pie's slices: one per group with a positive total, in the groups' order; groups
// whose total is at most 2 % of the positive totals' sum fold into a last "OTHER" slice.
// Zero and negative totals have no slice; none at all gives no slices.
std::vector<PieSlice> pieSlices(const std::vector<SummaryGroup> &groups);

// "Items Per Page:" as typed: blank, unreadable or below 1 gives 1.
int itemsPerPageFrom(const QString &text);

struct GraphPage {
    int page = 1;       // 1-based, within 1 .. pageCount
    int pageCount = 1;
    int firstItem = 0;  // the first item shown (and the legend's first)
    int itemCount = 0;  // items shown on this page
    bool pagingShown = false; // Previous and Next, only with more than one page
    bool previousEnabled = false;
    bool nextEnabled = false;
};

// The page `page` (brought into range) of `items` bars or points at `itemsPerPage`
// (below 1 counts as 1).
GraphPage graphPage(int items, int itemsPerPage, int page);

} // namespace numora::statistics
