/*
 * Builds a RecordOrder by walking the table once inside a read pass. For each record the keep
 * predicate accepts, it evaluates a compiled key expression and stores the key with the record
 * number. It then sorts those pairs and keeps only the numbers. CurrentRecord lets the expression
 * read whatever record the table is on, so each key must be evaluated before the table moves.
 * positionOf searches the kept numbers linearly.
 */
#include "store/record_order.h"

#include "store/index_page.h"
#include "store/key_expression.h"
#include "store/table.h"

#include <algorithm>

namespace numora::store {

namespace {

// Reads fields and memo bytes from the table's current record, not from a fixed buffer, so its
// answers change as the table moves.
class CurrentRecord : public KeyRecordSource {
public:
    explicit CurrentRecord(const Table &table) : table_(table) {}
    QByteArrayView rawField(int column) const override { return table_.currentRecord().rawField(column); }
    QByteArray memoBytes(int column) const override { return table_.bytes(column); }

private:
    const Table &table_;
};

} // namespace

RecordOrder RecordOrder::make(Table &table, const QString &keyExpression, bool descending, const Keep &keep,
                              const ReadProgress &readSoFar)
{
    const KeyExpression expression = KeyExpression::compile(keyExpression, table.fields(), table.textEncoding());
    const CurrentRecord source(table);
    std::vector<IndexEntry> entries;
    {
        // Scoped so the read pass ends before table.first() repositions the table.
        ReadPass pass(table);
        const quint32 total = table.recordCount();
        quint32 done = 0;
        for (table.first(); !table.eof(); table.next()) {
            if (keep(table.recNo(), table.currentRecord()))
                entries.push_back(IndexEntry{expression.evaluate(source), table.recNo()});
            // Counts every record visited, kept or not.
            if (readSoFar)
                readSoFar(++done, total);
        }
    }
    table.first();
    // KeyOrder(descending) decides the direction; after this loop only record numbers survive, and
    // the keys are freed with entries.
    std::sort(entries.begin(), entries.end(), index_detail::KeyOrder(descending));
    std::vector<quint32> recnos;
    recnos.reserve(entries.size());
    for (const IndexEntry &entry : entries)
        recnos.push_back(entry.recno);
    return RecordOrder(std::move(recnos));
}

std::optional<qint64> RecordOrder::positionOf(quint32 recno) const
{
    // Linear scan costing up to size() comparisons; nullopt when the record was never in the
    // order, such as one added after it was made.
    const auto found = std::find(recnos_.begin(), recnos_.end(), recno);
    if (found == recnos_.end())
        return std::nullopt;
    return qint64(found - recnos_.begin());
}

} // namespace numora::store
