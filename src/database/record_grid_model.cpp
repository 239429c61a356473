#include "database/record_grid_model.h"

#include "core/log_categories.h"
#include "database/database_manager.h"
#include "store/store_error.h"

#include <algorithm>

namespace numora::database {

namespace {

constexpr int kMemoPreviewLength = 200;
const QString kPictureMark = QStringLiteral("(Picture)");

bool isLongValue(store::FieldType type) { return type == store::FieldType::Memo || type == store::FieldType::Binary; }

} // namespace

RecordGridModel::RecordGridModel(DatabaseManager &database, bool readOnly, QObject *parent)
    : QAbstractTableModel(parent), database_(database), table_(database.recordTable()), readOnly_(readOnly),
      numbering_(database.changes(), database.recordTable())
{
    // The grid shows every record in the list's order; the list's letter or filter
    // range is put back when the table is reopened after the viewer.
    if (table_.hasRange())
        table_.cancelRange();
    count_ = int(table_.recordCount());
    table_.first();
}

RecordGridModel::~RecordGridModel()
{
    if (pending_)
        cancel();
}

int RecordGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count_ + (pending_ ? 1 : 0);
}

int RecordGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !table_.isOpen() ? 0 : int(table_.fields().size());
}

QVariant RecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return {};
    return table_.fields()[size_t(section)].name;
}

Qt::ItemFlags RecordGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!readOnly_ && index.isValid() && !isLongValue(table_.fields()[size_t(index.column())].type))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// What a cell shows: the first line of a memo, a mark for a picture, other values as
// the table gives them. A value the store cannot read shows empty; the user learns why
// when they open it.
QString RecordGridModel::cellText(int column) const
{
    try {
        switch (table_.fields()[size_t(column)].type) {
        case store::FieldType::Memo:
            return table_.text(column).section(QLatin1Char('\n'), 0, 0).left(kMemoPreviewLength).trimmed();
        case store::FieldType::Binary:
            return table_.isNull(column) ? QString() : kPictureMark;
        default:
            return table_.text(column);
        }
    } catch (const store::EngineError &error) {
        qCInfo(lcRecords) << "a cell shows empty:" << error.message();
        return {};
    }
}

QVariant RecordGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int row = index.row();
    if (pending_ && row == count_)
        return cellText(index.column());
    if (row < windowStart_ || row >= windowStart_ + int(window_.size()))
        loadWindow(row);
    const int offset = row - windowStart_;
    if (offset < 0 || offset >= int(window_.size()))
        return {};
    return window_[size_t(offset)].value(index.column());
}

// A quarter of the window lies before the row asked for, so scrolling back a little
// does not read again. An exception must not reach the view's paint, so a failed read
// leaves the window empty and is logged.
void RecordGridModel::loadWindow(int row) const
{
    window_.clear();
    windowStart_ = std::clamp(row - kWindowRows / 4, 0, std::max(0, count_ - kWindowRows));
    if (pending_) // moving would drop the row being inserted
        return;
    try {
        store::ReadPass pass(table_);
        table_.first();
        table_.moveBy(windowStart_);
        const int columns = columnCount();
        for (int read = 0; read < kWindowRows && !table_.eof() && table_.recNo() != 0; ++read, table_.next()) {
            QStringList cells;
            cells.reserve(columns);
            for (int column = 0; column < columns; ++column)
                cells << cellText(column);
            window_.push_back(std::move(cells));
            ++rowsRead_;
        }
    } catch (const store::DatabaseError &error) {
        qCWarning(lcRecords) << "the table viewer could not read its rows:" << error.message();
        window_.clear();
    }
}

void RecordGridModel::forgetRows()
{
    window_.clear();
    windowStart_ = 0;
}

ChangeResult RecordGridModel::refuseWhenReadOnly() const
{
    if (readOnly_)
        return ChangeResult(ChangeFailure::Permission, QStringLiteral("The table is open for reading only."));
    return {};
}

ChangeResult RecordGridModel::moveTo(int row)
{
    if (pending_ && row == count_)
        return {};
    if (ChangeResult stored = post(); !stored)
        return stored;
    try {
        table_.first();
        table_.moveBy(row);
    } catch (const store::DatabaseError &error) {
        return ChangeResult::from(error);
    }
    if (row < 0 || table_.eof() || table_.recNo() == 0)
        return ChangeResult(ChangeFailure::Other, QStringLiteral("The record is no longer in the table."));
    return {};
}

QString RecordGridModel::text(int row, int column)
{
    if (!moveTo(row))
        return {};
    return table_.text(column);
}

ChangeResult RecordGridModel::change(int row, const RecordChanges::RowWriter &write)
{
    if (ChangeResult refused = refuseWhenReadOnly(); !refused)
        return refused;
    if (pending_ && row == count_) {
        if (!write(table_))
            return ChangeResult(ChangeFailure::Damaged, {});
        return post();
    }
    if (ChangeResult positioned = moveTo(row); !positioned)
        return positioned;
    ChangeResult result = database_.changes().writeRow(table_, write);
    forgetRows();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return result;
}

bool RecordGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int column = index.column();
    return bool(change(index.row(), [&](store::Table &row) {
        row.setText(column, value.toString());
        return true;
    }));
}

ChangeResult RecordGridModel::insert()
{
    if (ChangeResult refused = refuseWhenReadOnly(); !refused)
        return refused;
    if (pending_)
        return {};
    beginInsertRows({}, count_, count_);
    ChangeResult result = database_.changes().append(table_);
    pending_ = bool(result);
    endInsertRows();
    if (!pending_) {
        beginResetModel();
        endResetModel();
    }
    return result;
}

ChangeResult RecordGridModel::post()
{
    if (!pending_)
        return {};
    ChangeResult result = database_.changes().post(table_);
    if (result) {
        pending_ = false;
        refresh();
    }
    return result;
}

void RecordGridModel::cancel()
{
    if (!pending_)
        return;
    beginRemoveRows({}, count_, count_);
    try {
        table_.cancel();
    } catch (const store::DatabaseError &error) {
        qCInfo(lcRecords) << "cancelling the new row:" << error.message();
    }
    pending_ = false;
    endRemoveRows();
}

ChangeResult RecordGridModel::remove(int row)
{
    if (ChangeResult refused = refuseWhenReadOnly(); !refused)
        return refused;
    if (pending_ && row == count_) {
        cancel();
        return {};
    }
    if (ChangeResult positioned = moveTo(row); !positioned)
        return positioned;
    ChangeResult result = database_.changes().remove(table_);
    refresh();
    return result;
}

void RecordGridModel::refresh()
{
    beginResetModel();
    forgetRows();
    try {
        count_ = int(table_.recordCount());
    } catch (const store::DatabaseError &error) {
        qCWarning(lcRecords) << "the table viewer could not count the records:" << error.message();
        count_ = 0;
    }
    endResetModel();
}

} // namespace numora::database
