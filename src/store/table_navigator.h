#pragma once
// Where a handle stands and how it moves: through the selected tag, in entry order, or
// through a given record order, inside an optional key range; finding a key, going back
// to a bookmark, counting the records the range holds. Other handles' changes are picked
// up at each move, and a record deleted under the cursor is passed over.

#include "store/table.h"

#include <QByteArray>
#include <functional>
#include <memory>

namespace numora::store {

class OpenTable;
class RecordValues;

class TableNavigator {
public:
    enum class Start { First, Last, Current };

    TableNavigator(OpenTable &table, RecordValues &values);

    // Runs before the cursor leaves the current record, so that an edit in progress ends.
    std::function<void()> beforeMove;

    void reset(); // no range, no order, no record
    // With the read or write guard held: picks up other handles' changes and the
    // positions that depend on them.
    void synchronise();
    void leaveIndexBehind();

    // Takes the read guard and moves; `moveTo` is for a caller that holds it.
    void go(Start start, qint64 count);
    void moveTo(Start start, qint64 count);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    quint32 recno() const { return recno_; }
    quint32 recordCount();

    void loadRecord(quint32 recno);
    void leaveRecord() { recno_ = 0; } // a new record has no number until it is stored
    // Stands on the record just posted as `recno`, then follows its new key in the
    // selected tag once the index holds it.
    void standOnPosted(quint32 recno) { recno_ = recno; }
    void followPostedKey(const QByteArray &key);
    // After the current record was deleted: stands on the one that followed it, or the
    // new last one.
    void standAfterDelete();

    bool findKey(const QString &value);
    void setRange(const RecordBuffer &start, const RecordBuffer &end);
    void setRangeKeys(const QByteArray &start, const QByteArray &end);
    void cancelRange();
    bool hasRange() const { return rangeActive_; }
    void followOrder(std::shared_ptr<const RecordOrder> order);
    bool followsOrder() const { return order_ != nullptr; }
    bool gotoBookmark(const Bookmark &bookmark);

private:
    void leaveEditing();
    void refreshRangeBounds();
    bool onCurrentEntry() const;
    void positionOnOrdinal(qint64 ordinal);
    void markEmpty();
    quint32 liveRecordFrom(qint64 from, int step) const;
    void moveInTag(Start start, qint64 count);
    void moveInEntryOrder(Start start, qint64 count);
    void moveInOrder(Start start, qint64 count);
    bool loadLiveInOrder(qint64 position, int step);
    quint32 countLiveRecords() const;

    OpenTable &table_;
    RecordValues &values_;

    quint32 recno_ = 0;
    QByteArray key_;      // current record's key in the selected tag
    qint64 ordinal_ = -1; // its position in the tag, valid for the index seen last
    bool eof_ = true;
    bool bof_ = true;

    std::shared_ptr<const RecordOrder> order_;
    qint64 orderPosition_ = -1; // of recno_ in order_

    bool rangeActive_ = false;
    QByteArray rangeStart_;
    QByteArray rangeEnd_;
    quint32 rangeLow_ = 0; // ordinals [rangeLow_, rangeHigh_) of the tag
    quint32 rangeHigh_ = 0;
};

} // namespace numora::store
