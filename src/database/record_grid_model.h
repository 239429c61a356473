#pragma once
// The "Table Viewer" grid's model: every record of the open record table in its current
// order, one row per record, one column per table column. Rows are read on demand by
// their position and kept in a window of a few hundred rows around the last one asked
// for, so a table of a hundred thousand records opens and scrolls as fast as a small
// one. Changes go through RecordChanges, one whole edit-write-post per change.
//
// While the model lives, new records are numbered when they are first stored rather
// than when they are inserted, and the filter's record mark is left alone; the record
// table's hooks of before come back when it goes.

#include "database/record_changes.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <optional>
#include <vector>

namespace numora::database {

class DatabaseManager;

class RecordGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kWindowRows = 256;

    RecordGridModel(DatabaseManager &database, bool readOnly, QObject *parent = nullptr);
    ~RecordGridModel() override;

    bool readOnly() const { return readOnly_; }
    store::Table &table() { return table_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The typed text of an ordinary column, stored at once.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Puts the table on the row's record, or on the new row (storing a new row first
    // when another is asked for).
    ChangeResult moveTo(int row);
    // The column of the row's record, whole; empty when the row cannot be reached.
    QString text(int row, int column);

    // Stores one change of the row's record: `write` fills the columns (false: it has
    // told the user why it stopped). A row inserted and not stored yet is stored with it.
    ChangeResult change(int row, const RecordChanges::RowWriter &write);
    // A blank row at the end, stored by post() or by its first change, dropped by cancel().
    ChangeResult insert();
    ChangeResult post();
    void cancel();
    ChangeResult remove(int row);
    bool hasPendingRow() const { return pending_; }
    // Reads the record count again and forgets every row read.
    void refresh();

    // Rows read from the table since the model was made (tests and benchmarks).
    int rowsRead() const { return rowsRead_; }

private:
    ChangeResult refuseWhenReadOnly() const;
    void loadWindow(int row) const;
    QString cellText(int column) const;
    void forgetRows();

    DatabaseManager &database_;
    store::Table &table_;
    bool readOnly_;
    RecordChanges::PostTimeNumbering numbering_;
    int count_ = 0;
    bool pending_ = false;
    // The window of rows read: rows [windowStart_, windowStart_ + window_.size()).
    mutable int windowStart_ = 0;
    mutable std::vector<QStringList> window_;
    mutable int rowsRead_ = 0;
};

} // namespace numora::database
