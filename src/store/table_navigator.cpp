/*
 * Moves one table handle's cursor through its records in one of three orders: a followed
 * RecordOrder, the selected index tag (within an optional key range of ordinals), or entry order
 * passing over records whose first byte is the '*' deletion mark. Each public move takes the
 * table's read guard, calls synchronise to catch up with other handles' changes, then goes through
 * moveTo, which first runs beforeMove and then picks the order. The cursor is recno_, key_ and
 * ordinal_ (its index position), plus orderPosition_ in a followed order; the record's values land
 * in the shared RecordValues. Range setters clear the table's synchronised flag before moving to
 * the first record.
 */
#include "store/table_navigator.h"

#include "store/open_table.h"
#include "store/record_order.h"
#include "store/record_values.h"
#include "store/store_error.h"

#include <algorithm>
#include <optional>

namespace numora::store {

TableNavigator::TableNavigator(OpenTable &table, RecordValues &values) : table_(table), values_(values) {}

// Both end flags are set, so a caller looping until eof stops at once.
void TableNavigator::reset()
{
    recno_ = 0;
    rangeActive_ = false;
    order_.reset();
    eof_ = bof_ = true;
}

void TableNavigator::leaveEditing()
{
    if (beforeMove)
        beforeMove();
}

// Works only when lookForChanges reports something and a tag is selected. The ordinal is found
// again from (key_, recno_): if another handle deleted the record or changed its key, lowerBound
// lands on its successor, which onCurrentEntry then detects.
void TableNavigator::synchronise()
{
    if (!table_.lookForChanges() || table_.tag < 0)
        return;
    refreshRangeBounds();
    if (recno_ != 0)
        ordinal_ = table_.files->index->lowerBound(table_.tag, IndexEntry{key_, recno_});
}

void TableNavigator::leaveIndexBehind()
{
    // ordinal_ -1 makes onCurrentEntry false until the cursor is placed again.
    table_.abandonIndexUpdate();
    ordinal_ = -1;
}

// The bounds are a half-open span of ordinals [rangeLow_, rangeHigh_). The max keeps an inverted
// range empty: low 50 and upper bound 10 give 50..50, so rangeHigh_ - rangeLow_ in recordCount is
// 0 rather than a wrapped count.
void TableNavigator::refreshRangeBounds()
{
    const IndexFile &index = *table_.files->index;
    if (!rangeActive_) {
        rangeLow_ = 0;
        rangeHigh_ = index.entryCount(table_.tag);
        return;
    }
    rangeLow_ = index.lowerBound(table_.tag, rangeStart_);
    rangeHigh_ = std::max(rangeLow_, index.upperBound(table_.tag, rangeEnd_));
}

// Whether the entry at ordinal_ is still the current record (another handle may have
// deleted it or changed its key, leaving ordinal_ on its successor).
bool TableNavigator::onCurrentEntry() const
{
    const IndexFile &index = *table_.files->index;
    if (recno_ == 0 || ordinal_ < 0 || ordinal_ >= qint64(index.entryCount(table_.tag)))
        return false;
    const IndexEntry entry = index.entryAt(table_.tag, quint32(ordinal_));
    // Both recno and key must match; a key another user edited counts as moved.
    return entry.recno == recno_ && entry.key == key_;
}

void TableNavigator::loadRecord(quint32 recno)
{
    values_.load(table_.readRecordBytes(recno));
    recno_ = recno;
}

// The ordinal must lie below the tag's entry count; callers clamp it or take it from a search.
void TableNavigator::positionOnOrdinal(qint64 ordinal)
{
    const IndexEntry entry = table_.files->index->entryAt(table_.tag, quint32(ordinal));
    // An entry for a record the data file does not hold, or holds deleted, shows the
    // index is damaged; the caller rebuilds it.
    const bool recordHeld = entry.recno != 0 && entry.recno <= table_.recordCountSeen;
    if (recordHeld)
        loadRecord(entry.recno);
    if (!recordHeld || values_.record().isDeleted()) {
        // The flag is set first so that requireIndexUsable acts on it.
        table_.files->indexUsable = false;
        table_.requireIndexUsable();
    }
    key_ = entry.key;
    ordinal_ = ordinal;
}

// After this, recNo() reads 0 and both end flags hold.
void TableNavigator::markEmpty()
{
    values_.loadBlank();
    recno_ = 0;
    key_.clear();
    ordinal_ = -1;
    eof_ = bof_ = true;
}

// Entry order: the live record nearest to `from` in the direction `step` (+1 or -1),
// or 0 when there is none.
quint32 TableNavigator::liveRecordFrom(qint64 from, int step) const
{
    // Stops at record 1 or at recordCountSeen. From 5 going -1, with records 5 and 4 deleted, it
    // returns 3. An empty read counts as live.
    for (qint64 recno = from; recno >= 1 && recno <= qint64(table_.recordCountSeen); recno += step) {
        const QByteArray bytes = table_.readRecordBytes(quint32(recno));
        if (bytes.isEmpty() || bytes[0] != '*')
            return quint32(recno);
    }
    return 0;
}

void TableNavigator::go(Start start, qint64 count)
{
    table_.requireOpen();
    // The guard covers both the catch-up and the move, so the positions found stay valid for the
    // move.
    ReadGuard guard(table_);
    synchronise();
    moveTo(start, count);
}

// The one place that moves the cursor: from the first, last or current record by
// `count` records inside the range, setting the end flags the way callers loop on them.
void TableNavigator::moveTo(Start start, qint64 count)
{
    leaveEditing();
    // A followed order takes precedence; followOrder refuses a handle with a tag, so the two never
    // meet.
    if (order_)
        moveInOrder(start, count);
    else if (table_.tag >= 0)
        moveInTag(start, count);
    else
        moveInEntryOrder(start, count);
}

void TableNavigator::moveInTag(Start start, qint64 count)
{
    if (rangeLow_ >= rangeHigh_) {
        markEmpty();
        return;
    }
    qint64 target = 0;
    switch (start) {
    case Start::First:
        target = rangeLow_;
        break;
    case Start::Last:
        target = qint64(rangeHigh_) - 1;
        break;
    // When ordinal_ sits on the successor of a vanished record, moving forward by one must stay
    // put. From ordinal 7 with the old entry gone, next gives target 7, and prior gives 6.
    case Start::Current:
        if (recno_ == 0)
            target = count > 0 ? rangeLow_ : qint64(rangeHigh_) - 1;
        else if (onCurrentEntry() || count <= 0)
            target = ordinal_ + count;
        else
            target = ordinal_ + count - 1; // ordinal_ already stands on the successor
        break;
    }
    // Flags are set before clamping: from ordinal 19 in range [10,20), next gives target 20, so
    // eof is set and the cursor stays on 19.
    eof_ = start == Start::Last || target >= qint64(rangeHigh_);
    bof_ = start == Start::First || target < qint64(rangeLow_);
    positionOnOrdinal(std::clamp<qint64>(target, rangeLow_, qint64(rangeHigh_) - 1));
}

void TableNavigator::moveInEntryOrder(Start start, qint64 count)
{
    quint32 recno = 0;
    switch (start) {
    case Start::First:
        recno = liveRecordFrom(1, 1);
        eof_ = false;
        bof_ = true;
        break;
    case Start::Last:
        recno = liveRecordFrom(table_.recordCountSeen, -1);
        eof_ = true;
        bof_ = false;
        break;
    // Count 0 keeps the record. With no current record, the loop finds nothing, sets the end flag
    // of its direction, and falls back to the first live record.
    case Start::Current: {
        recno = recno_;
        eof_ = bof_ = false;
        const int step = count >= 0 ? 1 : -1;
        for (qint64 left = std::abs(count); left > 0; --left) {
            const quint32 found = recno == 0 ? 0 : liveRecordFrom(qint64(recno) + step, step);
            if (found == 0) {
                (step > 0 ? eof_ : bof_) = true;
                break;
            }
            recno = found;
        }
        if (recno == 0)
            recno = liveRecordFrom(1, 1);
        break;
    }
    }
    if (recno == 0) {
        markEmpty();
        return;
    }
    loadRecord(recno);
    // A Current move that lands here restarts at the first live record, not next to the old
    // position.
    if (values_.record().isDeleted()) // deleted by another user since we last looked
        moveInEntryOrder(start == Start::Last ? Start::Last : Start::First, 0);
}

// A record another user deleted since the order was made is passed over in the
// direction of the move, as entry order passes over deleted records.
void TableNavigator::moveInOrder(Start start, qint64 count)
{
    // From position 4 of 5, next gives target 5: eof is set, and the search starts at 4 going
    // forward. If nothing live lies that way, it searches backward, and only a fully dead order
    // ends empty.
    const qint64 size = order_->size();
    if (size == 0) {
        markEmpty();
        return;
    }
    qint64 target = 0;
    switch (start) {
    case Start::First:
        break;
    case Start::Last:
        target = size - 1;
        break;
    case Start::Current: {
        std::optional<qint64> at;
        // The stored position is reused while it still holds recno_; otherwise the order is
        // searched.
        if (recno_ != 0)
            at = orderPosition_ >= 0 && orderPosition_ < size && order_->at(orderPosition_) == recno_
                     ? std::optional<qint64>(orderPosition_)
                     : order_->positionOf(recno_);
        target = at ? *at + count : (count > 0 ? 0 : size - 1);
        break;
    }
    }
    eof_ = start == Start::Last || target >= size;
    bof_ = start == Start::First || target < 0;
    const int step = start == Start::Last || count < 0 ? -1 : 1;
    const qint64 from = std::clamp<qint64>(target, 0, size - 1);
    if (loadLiveInOrder(from, step))
        return;
    (step > 0 ? eof_ : bof_) = true;
    if (!loadLiveInOrder(from, -step))
        markEmpty();
}

bool TableNavigator::loadLiveInOrder(qint64 position, int step)
{
    // Skips recno 0, numbers beyond the data file as last seen, and deleted records; only a live
    // hit updates orderPosition_.
    for (; position >= 0 && position < order_->size(); position += step) {
        const quint32 recno = order_->at(position);
        if (recno == 0 || recno > table_.recordCountSeen)
            continue;
        loadRecord(recno);
        if (!values_.record().isDeleted()) {
            orderPosition_ = position;
            return true;
        }
    }
    return false;
}

// The handle must be open and have no tag; orderPosition_ is reset so that no stale position is
// trusted.
void TableNavigator::followOrder(std::shared_ptr<const RecordOrder> order)
{
    table_.requireOpen();
    if (table_.tag >= 0)
        throw DatabaseError(QStringLiteral("The table %1 is open on a tag and cannot follow another order.").arg(table_.fileName()));
    order_ = std::move(order);
    orderPosition_ = -1;
    go(Start::First, 0);
}

quint32 TableNavigator::recordCount()
{
    table_.requireOpen();
    ReadGuard guard(table_);
    synchronise();
    // The order's size counts every entry it holds, including ones moveInOrder would pass over.
    if (order_)
        return quint32(order_->size());
    if (table_.tag >= 0)
        return rangeHigh_ - rangeLow_;
    return countLiveRecords();
}

quint32 TableNavigator::countLiveRecords() const
{
    quint32 live = 0;
    // Reads every record up to recordCountSeen, so the count costs a full pass over the data file.
    table_.scanRecords([&](quint32, QByteArrayView bytes) {
        if (bytes[0] != '*')
            ++live;
    });
    return live;
}

// After a post changed the key, the range bounds and the ordinal are recomputed from the new key,
// since the entry may have moved or entered or left the range.
void TableNavigator::followPostedKey(const QByteArray &key)
{
    key_ = key;
    refreshRangeBounds();
    ordinal_ = table_.files->index->lowerBound(table_.tag, IndexEntry{key_, recno_});
}

void TableNavigator::standAfterDelete()
{
    // Clearing the flag forces synchronise to recompute, because this handle's own delete changed
    // the index.
    table_.synchronised = false;
    synchronise();
    if (table_.tag >= 0) {
        // ordinal_ now points at the successor; if the deleted record was the last in range, min
        // steps back to the new last.
        ordinal_ = std::min<qint64>(ordinal_, qint64(rangeHigh_) - 1);
        if (ordinal_ < qint64(rangeLow_))
            markEmpty();
        else
            positionOnOrdinal(ordinal_);
    } else {
        // In entry order it prefers the next live record, otherwise the previous one.
        const quint32 following = liveRecordFrom(qint64(recno_) + 1, 1);
        const quint32 found = following != 0 ? following : liveRecordFrom(qint64(recno_) - 1, -1);
        found == 0 ? markEmpty() : loadRecord(found);
    }
}

bool TableNavigator::findKey(const QString &value)
{
    table_.requireTag("find a key");
    ReadGuard guard(table_);
    synchronise();
    const IndexFile &index = *table_.files->index;
    const QByteArray wanted = table_.layout().codec.encode(value);
    // In a descending tag the longer keys that start with `wanted` come before it.
    const bool descending = index.tags()[size_t(table_.tag)].descending;
    const QByteArray seekKey = descending ? wanted + QByteArray(IndexFile::MaxKeyLength, '\xFF') : wanted;
    // Searching from rangeLow_ keeps a hit inside the range. In an ascending tag, "SM" lands on
    // the first key not below it, such as "SMITH", which must start with "SM".
    const quint32 ordinal = std::max(rangeLow_, index.lowerBound(table_.tag, seekKey));
    if (ordinal >= rangeHigh_ || !index.entryAt(table_.tag, ordinal).key.startsWith(wanted))
        return false;
    leaveEditing();
    positionOnOrdinal(ordinal);
    eof_ = bof_ = false;
    return true;
}

// The keys are evaluated from the records when set; later edits to those buffers leave the range
// as it is.
void TableNavigator::setRange(const RecordBuffer &start, const RecordBuffer &end)
{
    table_.requireTag("set a range");
    rangeStart_ = values_.keyOf(table_.tag, start);
    rangeEnd_ = values_.keyOf(table_.tag, end);
    rangeActive_ = true;
    table_.synchronised = false;
    go(Start::First, 0);
}

void TableNavigator::setRangeKeys(const QByteArray &start, const QByteArray &end)
{
    table_.requireTag("set a range");
    rangeStart_ = start;
    // Every key that begins with `end` sorts no later than `end` followed by 0xFF bytes.
    rangeEnd_ = end + QByteArray(IndexFile::MaxKeyLength, '\xFF');
    // For start "A" and end "C", the padded end is "C" followed by 0xFF bytes; in a descending tag
    // that becomes the start and "A" the end, so the index walks from the high key down.
    if (table_.files->index->tags()[size_t(table_.tag)].descending)
        std::swap(rangeStart_, rangeEnd_);
    rangeActive_ = true;
    table_.synchronised = false;
    go(Start::First, 0);
}

void TableNavigator::cancelRange()
{
    table_.requireOpen();
    rangeActive_ = false;
    table_.synchronised = false;
    go(Start::First, 0);
}

bool TableNavigator::gotoBookmark(const Bookmark &bookmark)
{
    // Every check comes before leaveEditing, so a failed jump leaves an edit in progress
    // untouched.
    table_.requireOpen();
    if (!bookmark.isValid())
        return false;
    ReadGuard guard(table_);
    synchronise();
    if (bookmark.recno > table_.recordCountSeen)
        return false;
    const RecordBuffer record(table_.files->dbf->sharedLayout(), table_.readRecordBytes(bookmark.recno));
    if (record.isDeleted())
        return false;
    if (table_.tag >= 0) {
        // The ordinal is looked up from the record's current key, so a record whose key moved it
        // out of the range fails.
        const auto ordinal = table_.files->index->ordinalOf(table_.tag, IndexEntry{values_.keyOf(table_.tag, record), bookmark.recno});
        if (!ordinal || *ordinal < rangeLow_ || *ordinal >= rangeHigh_)
            return false;
        leaveEditing();
        positionOnOrdinal(*ordinal);
    } else {
        const std::optional<qint64> position = order_ ? order_->positionOf(bookmark.recno) : std::nullopt;
        if (order_ && !position)
            return false;
        leaveEditing();
        loadRecord(bookmark.recno);
        if (position)
            orderPosition_ = *position;
    }
    eof_ = bof_ = false;
    return true;
}

} // namespace numora::store
