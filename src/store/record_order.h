#pragma once
// An order of a table's records that lives in memory, for a user who may not add the
// tag the order needs: another user has the table open (a new tag needs it alone), or
// this user may only read it. The chosen records' numbers, sorted by a key expression,
// are read in one pass and kept by the handle that shows them (Table::followOrder);
// nothing is written anywhere. A million records cost 4 MB; their keys are held only
// while the order is made.
//
// The order is what the table held when it was made: records added later are not in
// it, and one deleted since is passed over when the handle meets it.

#include "store/record_buffer.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace numora::store {

class Table;

class RecordOrder {
public:
    // Whether a record belongs to the order.
    using Keep = std::function<bool(quint32 recno, const RecordBuffer &record)>;
    using ReadProgress = std::function<void(quint32 done, quint32 total)>;

    explicit RecordOrder(std::vector<quint32> recnos) : recnos_(std::move(recnos)) {}

    // Reads every live record of `table`, which must be open without a tag and follow no
    // order, and keeps those `keep` takes, sorted by `keyExpression` (records of equal
    // keys in entry order, as an index tag has them). DatabaseError when the expression
    // does not compile or the table cannot be read; the table is left on its first record.
    static RecordOrder make(Table &table, const QString &keyExpression, bool descending, const Keep &keep,
                            const ReadProgress &readSoFar = {});

    qint64 size() const { return qint64(recnos_.size()); }
    quint32 at(qint64 position) const { return recnos_[size_t(position)]; }
    std::optional<qint64> positionOf(quint32 recno) const;

private:
    std::vector<quint32> recnos_;
};

} // namespace numora::store
