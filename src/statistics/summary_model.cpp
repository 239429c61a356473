#include "statistics/summary_model.h"

#include "store/store_error.h"
#include "store/text_codec.h"

#include <QHash>
#include <algorithm>

namespace numora::statistics {

namespace {

// The read lock is held a chunk at a time: other users' saves wait at most one chunk,
// not the whole pass, and the handle does not look for their changes at every record.
constexpr int RecordsPerChunk = 4096;

QString groupKey(const store::Table &view, int column, bool isDate)
{
    if (!isDate)
        return view.text(column);
    // Four-digit years: 1925-05 and 2025-05 are different months.
    const QDate date = view.date(column);
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM")) : QString();
}

} // namespace

bool scopeAdmits(database::FilterState scope, const QString &mark)
{
    // A mark that does not read as a number counts as 0, outside the filter.
    const int value = mark.trimmed().toInt();
    switch (scope) {
    case database::FilterState::Normal:
        return value > 1;
    case database::FilterState::Reversed:
        return value <= 1;
    case database::FilterState::AllRecords:
        break;
    }
    return true;
}

SummaryResult computeSummary(const store::TableBinding &binding, const SummaryColumns &columns,
                             database::FilterState scope, const SummaryViewOpener &openView)
{
    SummaryResult result;
    try {
        store::Table view;
        if (openView) {
            openView(view);
        } else {
            store::TableBinding readOnly = binding.withTag({}).withExclusive(false);
            readOnly.readOnly = true;
            view.open(readOnly);
        }
        const int columnCount = int(view.fields().size());
        const auto inTable = [columnCount](int column) { return column >= 0 && column < columnCount; };
        if (!inTable(columns.group) || !inTable(columns.value)
            || (columns.quantity >= 0 && !inTable(columns.quantity))
            || (scope != database::FilterState::AllRecords && !inTable(columns.mark)))
            throw store::DatabaseError(QStringLiteral("The summary names a column the table does not have."));

        const bool isDate = view.fields()[size_t(columns.group)].type == store::FieldType::Date;
        QHash<QString, size_t> groupOf; // folded key -> position in result.groups
        view.first();
        while (!view.eof()) {
            store::ReadPass pass(view);
            for (int n = 0; n < RecordsPerChunk && !view.eof(); ++n, view.next()) {
                if (scope != database::FilterState::AllRecords && !scopeAdmits(scope, view.text(columns.mark)))
                    continue;
                const QString key = groupKey(view, columns.group, isDate);
                const QString folded = store::TextCodec::foldForOrder(key);
                auto found = groupOf.constFind(folded);
                if (found == groupOf.constEnd()) {
                    found = groupOf.insert(folded, result.groups.size());
                    result.groups.push_back(SummaryGroup{key, 0, store::Decimal()});
                }
                SummaryGroup &group = result.groups[found.value()];
                const store::RecordBuffer &record = view.currentRecord();
                const store::Decimal value = record.decimal(columns.value).value_or(store::Decimal());
                if (columns.quantity < 0) {
                    group.count += 1;
                    group.total = group.total + value;
                } else {
                    const auto quantity = record.decimal(columns.quantity);
                    const long long q = quantity ? quantity->toInteger() : 0;
                    group.count += q;
                    group.total = group.total + value * q;
                }
            }
        }
    } catch (const store::DatabaseError &error) {
        result.groups.clear();
        result.error = error.message();
    }
    return result;
}

void sortSummary(std::vector<SummaryGroup> &groups, SummaryOrder order)
{
    if (order == SummaryOrder::Name) {
        std::stable_sort(groups.begin(), groups.end(), [](const SummaryGroup &a, const SummaryGroup &b) {
            return QString::localeAwareCompare(a.name.toCaseFolded(), b.name.toCaseFolded()) < 0;
        });
        return;
    }
    // Equal totals end in the reverse of their order before: reversing first and then
    // sorting stably gives that without inserting one by one.
    std::reverse(groups.begin(), groups.end());
    std::stable_sort(groups.begin(), groups.end(),
                     [](const SummaryGroup &a, const SummaryGroup &b) { return a.total > b.total; });
}

SummaryTotals summaryTotals(const std::vector<SummaryGroup> &groups)
{
    SummaryTotals totals;
    for (const SummaryGroup &group : groups) {
        totals.count += group.count;
        totals.total = totals.total + group.total;
    }
    return totals;
}

std::vector<store::Decimal> summaryShares(const std::vector<SummaryGroup> &groups, store::Decimal grandTotal)
{
    std::vector<store::Decimal> shares;
    shares.reserve(groups.size());
    for (const SummaryGroup &group : groups)
        shares.push_back((group.total * 100).dividedBy(grandTotal, 1).value_or(store::Decimal()));
    return shares;
}

QString fixedText(store::Decimal value, int decimals)
{
    return QString::fromLatin1(value.toFixed(48, decimals)).trimmed();
}

std::vector<PieSlice> pieSlices(const std::vector<SummaryGroup> &groups)
{
    const store::Decimal zero;
    store::Decimal positive;
    for (const SummaryGroup &group : groups)
        if (group.total > zero)
            positive = positive + group.total;

    std::vector<PieSlice> slices;
    store::Decimal other;
    for (const SummaryGroup &group : groups) {
        if (!(group.total > zero))
            continue;
        // At most 2 %: total × 50 not above the sum, exact where a ratio would round.
        if (group.total * 50 <= positive)
            other = other + group.total;
        else
            slices.push_back(PieSlice{group.name, group.total});
    }
    if (other > zero)
        slices.push_back(PieSlice{QStringLiteral("OTHER"), other});
    return slices;
}

int itemsPerPageFrom(const QString &text)
{
    bool read = false;
    const int value = text.trimmed().toInt(&read);
    return read && value >= 1 ? value : 1;
}

GraphPage graphPage(int items, int itemsPerPage, int page)
{
    GraphPage result;
    const int perPage = std::max(itemsPerPage, 1);
    items = std::max(items, 0);
    result.pageCount = std::max(1, (items + perPage - 1) / perPage);
    result.page = std::clamp(page, 1, result.pageCount);
    result.firstItem = (result.page - 1) * perPage;
    result.itemCount = std::clamp(items - result.firstItem, 0, perPage);
    result.pagingShown = result.pageCount > 1;
    result.previousEnabled = result.pagingShown && result.page > 1;
    result.nextEnabled = result.pagingShown && result.page < result.pageCount;
    return result;
}

} // namespace numora::statistics
