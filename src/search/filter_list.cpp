/*
 * Keeps the filter's conditions in user order, at most one per column, and hands its own
 * FilterTextFormat to every condition it edits, restores or evaluates, so conditions never hold a
 * format of their own. Every change by position first checks the position through at(), so a bad
 * position does nothing rather than touching the vector. write and read follow the filter file
 * layout in the same field order; read builds the list aside and installs it only when the whole
 * file has been read.
 */
#include "search/filter_list.h"

#include "core/log_categories.h"
#include "core/value_stream.h"
#include "database/record_schema.h"
#include "store/table.h"

#include <algorithm>

namespace numora::search {

void FilterList::setFormat(const FilterTextFormat &format)
{
    // The old format is copied before it is overwritten because reexpressDates needs both the
    // order the dates were typed in and the new one.
    const FilterTextFormat old = format_;
    format_ = format;
    for (FilterCondition &condition : conditions_) {
        if (old.dateOrder != format.dateOrder)
            condition.reexpressDates(old, format);
        else
            condition.prepare(format);
    }
}

const FilterCondition *FilterList::at(int position) const
{
    // Both bounds are checked here, so edit, remove and move can rely on at() alone.
    if (position < 0 || position >= count())
        return nullptr;
    return &conditions_[size_t(position)];
}

int FilterList::find(int column) const
{
    const auto it = std::find_if(conditions_.begin(), conditions_.end(),
                                 [column](const FilterCondition &c) { return c.column() == column; });
    // A linear search that returns the first match; add keeps columns unique, so there is at most
    // one.
    return it == conditions_.end() ? -1 : int(it - conditions_.begin());
}

int FilterList::add(int column)
{
    // Adding a column that already has a condition returns that condition unchanged, edited values
    // included.
    if (const int existing = find(column); existing >= 0)
        return existing;
    conditions_.emplace_back(column);
    return count() - 1;
}

bool FilterList::edit(int position, quint8 fieldKind, FilterOperator op, const QString &value1,
                      const QString &value2, const QStringList &values)
{
    if (!at(position))
        return false;
    conditions_[size_t(position)].set(fieldKind, op, value1, value2, values, format_);
    return true;
}

void FilterList::remove(int position)
{
    if (at(position))
        conditions_.erase(conditions_.begin() + position);
}

bool FilterList::move(int from, int to)
{
    if (!at(from) || !at(to))
        return false;
    // The condition is taken out before the insert, so `to` counts positions in the list without
    // it: moving from 0 to 2 in [A, B, C] gives [B, C] and then [B, C, A].
    FilterCondition moved = std::move(conditions_[size_t(from)]);
    conditions_.erase(conditions_.begin() + from);
    conditions_.insert(conditions_.begin() + to, std::move(moved));
    return true;
}

bool FilterList::canApply() const
{
    return std::any_of(conditions_.begin(), conditions_.end(),
                       [](const FilterCondition &c) { return !c.isUnset(); });
}

bool FilterList::accepts(const store::Table &table) const
{
    // all_of over an empty list is true, and unset conditions hold, so a list with no edited
    // conditions accepts every record.
    return std::all_of(conditions_.begin(), conditions_.end(),
                       [&](const FilterCondition &c) { return c.holdsFor(table, format_); });
}

bool FilterList::load(const QString &path)
{
    clear();
    const std::optional<QByteArray> bytes = readSettingsFile(path);
    if (!bytes)
        return false;
    ValueReader reader(*bytes);
    return read(reader);
}

bool FilterList::save(const QString &path) const
{
    ValueWriter writer;
    write(writer);
    return writeSettingsFile(path, writer.bytes());
}

void FilterList::write(ValueWriter &writer) const
{
    writer.beginList();
    for (const FilterCondition &c : conditions_) {
        writer.writeRawUInt8(quint8(c.column()));
        writer.writeRawUInt8(c.fieldKind());
        writer.writeRawUInt8(c.isUnset() ? 1 : 0);
        writer.writeRawUInt8(quint8(c.op()));
        writer.writeString(c.value1());
        writer.writeString(c.value2());
        writer.beginList();
        for (const QString &value : c.values())
            writer.writeString(value);
        writer.endList();
    }
    writer.endList();
}

bool FilterList::read(ValueReader &reader)
{
    // Cleared first, so a read that fails part way leaves the list empty rather than half filled.
    clear();
    std::vector<FilterCondition> loaded;
    const bool whole = readList(reader, [&](ValueReader &r) {
        const int column = r.readRawUInt8();
        const quint8 kind = r.readRawUInt8();
        const bool unset = r.readRawUInt8() != 0;
        const quint8 op = r.readRawUInt8();
        const QString value1 = r.readString(text_bound::Line);
        const QString value2 = r.readString(text_bound::Line);
        QStringList values;
        // The values are read before the condition is judged, so a dropped condition still
        // consumes all its bytes and the next one starts in the right place.
        if (!readList(r, [&](ValueReader &entry) { values << entry.readString(text_bound::Line); }))
            throw StreamError(QStringLiteral("The values of a condition are damaged."));
        if (!isUsable(column, op)) {
            qCInfo(lcSettings) << "a filter condition on column" << column << "with operator" << op
                               << "cannot be evaluated and is dropped";
            // Returning from the callback skips only this condition; the rest of the file is still
            // read.
            return;
        }
        FilterCondition condition(column);
        condition.restore(kind, unset, FilterOperator(op), value1, value2, values, format_);
        // A damaged file may name a column twice; the first condition stays, as the
        // filter dialog would have kept it.
        if (std::none_of(loaded.begin(), loaded.end(), [column](const auto &c) { return c.column() == column; }))
            loaded.push_back(std::move(condition));
    });
    if (!whole)
        return false;
    conditions_ = std::move(loaded);
    return true;
}

// A condition the filter dialog could not have made: on the record number or the mark,
// past the record's columns, on a picture, or with an operator that does not exist.
bool FilterList::isUsable(int column, quint8 op) const
{
    // The operator is range-checked before the cast to FilterOperator in read. When no record
    // fields have been set, fields_ is empty and every loaded condition is dropped.
    return op <= kLastFilterOperator && column >= database::record_column::FirstField
           && column < int(fields_.size()) && fields_[size_t(column)].type != store::FieldType::Binary;
}

} // namespace numora::search
