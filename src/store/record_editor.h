#pragma once
// Changing records: editing the current one under its record lock, inserting a new one,
// and posting, cancelling or deleting it. Every change is written to the data file first
// and to the index afterwards, so a process killed half-way leaves at worst a stale
// index; once a record is stored the handle is back in browse state whatever follows.

#include "store/table.h"

#include <QByteArray>
#include <vector>

namespace numora::store {

class OpenTable;
class RecordValues;
class TableNavigator;

class RecordEditor {
public:
    RecordEditor(OpenTable &table, RecordValues &values, TableNavigator &navigator);

    TableState state() const { return state_; }
    bool isEditing() const { return state_ == TableState::Edit || state_ == TableState::Insert; }
    void requireEditing(const char *what) const;
    void startBrowsing() { state_ = TableState::Browse; }
    void stop(); // the table closed

    void edit();
    void append(); // a blank record in insert state
    void post();
    void cancel();
    // Deletes the current record; false when it was a new one, which is only dropped.
    bool remove();
    void flush();

private:
    void requireRecord(const char *what) const;
    void storeRecord(quint32 recno, bool inserting, bool maintainIndex);
    void updateIndexAfterPost(quint32 recno, bool inserting, const std::vector<QByteArray> &oldKeys,
                              const std::vector<QByteArray> &newKeys);

    OpenTable &table_;
    RecordValues &values_;
    TableNavigator &navigator_;
    TableState state_ = TableState::Inactive;
    std::vector<QByteArray> keysAtEdit_;
    quint32 recnoBeforeInsert_ = 0;
};

} // namespace numora::store
