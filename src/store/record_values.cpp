/*
 * Keeps one handle's current record as a RecordBuffer, plus a list of memo and binary values
 * waiting for the post, one per column. Fixed-width reads and writes go straight to the buffer.
 * Memo reads look among the waiting values first, then follow the record's block pointer into the
 * memo file. writeMemoValues appends changed values to the memo file, stores their block numbers
 * in the buffer and empties the list. KeySource sends key expressions through the same lookup, so
 * keys see values not yet stored. Accessors dereference current_, so a record must have been
 * loaded by load or loadBlank.
 */
#include "store/record_values.h"

#include "store/memo_file.h"
#include "store/open_table.h"
#include "store/store_error.h"

namespace numora::store {

// Holds references only, so both the RecordValues and the buffer must outlive it.
class RecordValues::KeySource : public KeyRecordSource {
public:
    KeySource(const RecordValues &values, const RecordBuffer &record) : values_(values), record_(record) {}
    QByteArrayView rawField(int column) const override { return record_.rawField(column); }
    QByteArray memoBytes(int column) const override { return values_.memoValue(column, record_); }

private:
    const RecordValues &values_;
    const RecordBuffer &record_;
};

RecordValues::RecordValues(OpenTable &table) : table_(table) {}
RecordValues::~RecordValues() = default;

void RecordValues::load(QByteArray bytes) { current_ = std::make_unique<RecordBuffer>(table_.files->dbf->sharedLayout(), std::move(bytes)); }

void RecordValues::loadBlank() { current_ = std::make_unique<RecordBuffer>(table_.files->dbf->sharedLayout()); }

void RecordValues::reset()
{
    current_.reset();
    pendingMemo_.clear();
}

const FieldList &RecordValues::fields() const
{
    table_.requireOpen();
    return table_.layout().fields;
}

void RecordValues::requireColumn(int column) const
{
    // Checked against the open table's field list; fields() itself throws when the table is
    // closed.
    if (column < 0 || column >= int(fields().size()))
        throw DatabaseError(QStringLiteral("The table %1 has no column %2.").arg(table_.fileName()).arg(column));
}

FieldType RecordValues::typeOf(int column) const
{
    requireColumn(column);
    return fields()[size_t(column)].type;
}

QByteArray RecordValues::memoValue(int column, const RecordBuffer &record) const
{
    // Waiting values belong only to the current buffer; any other record passed in, such as one
    // whose old key is wanted, reads what its stored pointer names.
    if (&record == current_.get()) {
        for (const auto &[pendingColumn, value] : pendingMemo_)
            if (pendingColumn == column)
                return value;
    }
    const quint32 block = record.memoBlock(column);
    // Block 0 means no value; without a memo file every pointer reads as empty.
    if (block == 0 || !table_.files->memo)
        return {};
    return table_.files->memo->read(block);
}

QString RecordValues::text(int column) const
{
    switch (typeOf(column)) {
    case FieldType::Memo:
        // Goes through bytes, so a waiting value is decoded too, with the table's codec.
        return table_.layout().codec.decode(bytes(column));
    case FieldType::Binary:
        // Binary columns have no text form and read as an empty string.
        return {};
    default:
        return current_->text(column);
    }
}

double RecordValues::number(int column) const
{
    requireColumn(column);
    const auto value = current_->decimal(column);
    // When the buffer yields no decimal, the value reads as 0 instead of throwing; integer does
    // the same.
    return value ? value->toDouble() : 0.0;
}

qint64 RecordValues::integer(int column) const
{
    requireColumn(column);
    const auto value = current_->decimal(column);
    return value ? value->toInteger() : 0;
}

QDate RecordValues::date(int column) const
{
    requireColumn(column);
    return current_->date(column);
}

QByteArray RecordValues::bytes(int column) const
{
    if (!isMemoType(typeOf(column)))
        throw DatabaseError(QStringLiteral("The column %1 of %2 holds no memo or binary value.").arg(column).arg(table_.fileName()));
    return memoValue(column, *current_);
}

bool RecordValues::isNull(int column) const
{
    if (!isMemoType(typeOf(column)))
        return current_->isNull(column);
    // Answered from the block pointer: a picture need not be read, nor be readable,
    // to know that the record has one.
    for (const auto &[pendingColumn, value] : pendingMemo_)
        if (pendingColumn == column)
            return value.isEmpty();
    return current_->memoBlock(column) == 0;
}

void RecordValues::setText(int column, const QString &text)
{
    if (isMemoType(typeOf(column)))
        setBytes(column, table_.layout().codec.encode(text));
    else
        current_->setText(column, text);
}

void RecordValues::setNumber(int column, double value)
{
    requireColumn(column);
    // Converted at the column's declared number of decimals.
    current_->setDecimal(column, Decimal::fromDouble(value, fields()[size_t(column)].decimals));
}

void RecordValues::setInteger(int column, qint64 value)
{
    requireColumn(column);
    current_->setDecimal(column, Decimal::fromInteger(value));
}

void RecordValues::setDate(int column, QDate date)
{
    requireColumn(column);
    current_->setDate(column, date);
}

void RecordValues::setBytes(int column, const QByteArray &value)
{
    if (!isMemoType(typeOf(column)))
        throw DatabaseError(QStringLiteral("The column %1 of %2 holds no memo or binary value.").arg(column).arg(table_.fileName()));
    // One waiting entry per column: a second set replaces the first, so the latest value wins.
    for (auto &[pendingColumn, pendingValue] : pendingMemo_) {
        if (pendingColumn == column) {
            pendingValue = value;
            return;
        }
    }
    pendingMemo_.emplace_back(column, value);
}

void RecordValues::clear(int column)
{
    if (isMemoType(typeOf(column)))
        setBytes(column, {});
    else
        current_->clear(column);
}

void RecordValues::copyColumnFrom(int column, const RecordValues &source, int sourceColumn)
{
    const FieldDescriptor &to = fields()[size_t(column)];
    const FieldDescriptor &from = source.fields()[size_t(sourceColumn)];
    // Memo-type and fixed-width columns cannot feed each other; within each kind the exact types
    // may differ.
    if (isMemoType(to.type) != isMemoType(from.type))
        throw DatabaseError(QStringLiteral("Cannot copy column %1 into column %2: their types differ.").arg(from.name, to.name));
    if (isMemoType(to.type)) {
        setBytes(column, source.bytes(sourceColumn));
        return;
    }
    const bool sameEncoding = source.table_.layout().codec.encoding() == table_.layout().codec.encoding();
    // Raw bytes are copied only when type, width, decimals and encoding all agree; otherwise the
    // value goes through text and is laid out and encoded anew for the target column.
    if (to.type == from.type && to.width == from.width && to.decimals == from.decimals && sameEncoding)
        current_->setRawField(column, source.current_->rawField(sourceColumn));
    else
        current_->setText(column, source.current_->text(sourceColumn));
}

// The record form writes every value back when a record is left, changed or not; a
// value the record already holds is left where it is, or each visit would grow the memo
// file by the record's notes and pictures.
void RecordValues::writeMemoValues()
{
    for (const auto &[column, value] : pendingMemo_) {
        // An unchanged value needs no write and no memo file.
        if (holdsMemoValue(column, value))
            continue;
        if (!table_.files->memo)
            throw DatabaseError(QStringLiteral("The memo file of %1 is missing, so notes and pictures cannot be stored until the table is repaired.")
                                    .arg(table_.fileName()),
                                DatabaseErrorKind::Damaged);
        // An empty value sets the pointer to 0 instead of appending an empty block.
        current_->setMemoBlock(column, value.isEmpty() ? 0 : table_.files->memo->append(value));
    }
    // Reached only when every value was stored. If a write throws midway, all entries stay
    // waiting; on the next call the ones already written match their new blocks and are skipped.
    pendingMemo_.clear();
}

bool RecordValues::holdsMemoValue(int column, const QByteArray &value) const
{
    const quint32 block = current_->memoBlock(column);
    // Without the memo file the empty value read back is kept as the old pointer, which
    // the memo file finds again should it come back.
    if (block == 0 || !table_.files->memo)
        return value.isEmpty();
    try {
        // Compared byte for byte: a form writing back the same picture costs one read instead of
        // an append.
        return table_.files->memo->read(block) == value;
    } catch (const EngineError &) {
        return false; // a damaged old value is replaced by the one given
    }
}

std::unique_ptr<KeyRecordSource> RecordValues::keySource(const RecordBuffer &record) const
{
    return std::make_unique<KeySource>(*this, record);
}

QByteArray RecordValues::keyOf(int tag, const RecordBuffer &record) const
{
    // The tag number indexes the open files' compiled expressions directly, without a range check.
    return table_.files->expressions[size_t(tag)].evaluate(KeySource(*this, record));
}

std::vector<QByteArray> RecordValues::keysOf(const RecordBuffer &record) const
{
    std::vector<QByteArray> keys;
    keys.reserve(table_.files->expressions.size());
    // One key per compiled expression, in tag order.
    for (int tag = 0; tag < int(table_.files->expressions.size()); ++tag)
        keys.push_back(keyOf(tag, record));
    return keys;
}

} // namespace numora::store
