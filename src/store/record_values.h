#pragma once
// The values of a handle's current record, column by column: read from the record's
// bytes and, for memo and binary columns, from the memo file; changed in place, except
// memo and binary values, which wait beside the record until it is posted. Keys are
// computed here too, since a key may read a memo value not yet stored.

#include "store/field.h"
#include "store/key_expression.h"
#include "store/record_buffer.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace numora::store {

class OpenTable;

class RecordValues {
public:
    explicit RecordValues(OpenTable &table);
    ~RecordValues();
    RecordValues(const RecordValues &) = delete;
    RecordValues &operator=(const RecordValues &) = delete;

    void load(QByteArray bytes); // the record as the file holds it
    void loadBlank();
    void reset(); // no record: the table is closed
    const RecordBuffer &record() const { return *current_; }

    const FieldList &fields() const;
    void requireColumn(int column) const;

    // Fixed-width columns, as the record holds them.
    double number(int column) const;
    qint64 integer(int column) const;
    QDate date(int column) const;
    // Any column; a memo or binary value waiting for the post reads as that value.
    QString text(int column) const;
    QByteArray bytes(int column) const;
    bool isNull(int column) const;

    // Callers check that the record is being edited. Fixed-width values change in place,
    // memo and binary ones wait beside the record.
    void setNumber(int column, double value);
    void setInteger(int column, qint64 value);
    void setDate(int column, QDate date);
    void setText(int column, const QString &text);
    void setBytes(int column, const QByteArray &value);
    void clear(int column);
    // From a column of the same type and width: the bytes as they are, when the encodings agree.
    void copyColumnFrom(int column, const RecordValues &source, int sourceColumn);

    // Stores the waiting memo and binary values and points the record at them.
    void writeMemoValues();
    void dropMemoValues() { pendingMemo_.clear(); }

    QByteArray keyOf(int tag, const RecordBuffer &record) const;
    std::vector<QByteArray> keysOf(const RecordBuffer &record) const;
    // What key expressions read of `record`, which must outlive it.
    std::unique_ptr<KeyRecordSource> keySource(const RecordBuffer &record) const;

private:
    class KeySource;

    FieldType typeOf(int column) const;
    QByteArray memoValue(int column, const RecordBuffer &record) const;
    bool holdsMemoValue(int column, const QByteArray &value) const;

    OpenTable &table_;
    std::unique_ptr<RecordBuffer> current_;
    std::vector<std::pair<int, QByteArray>> pendingMemo_; // column, new value
};

} // namespace numora::store
