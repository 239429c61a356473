#pragma once
// The current filter ("TFilterList"): an ordered list of conditions, one per field, all of
// which a record must meet to be marked "2". The session holds one; the filter dialogs
// edit it, the filter pass and every save of a record evaluate it, and filter.dat and
// the filter templates (".flt") keep it between runs.
//
// Filter file: a list container; per condition four untagged bytes (column, field kind,
// unset flag, operator), the two values as tagged strings, then a list container of the
// "One Of" values as tagged strings.

#include "search/filter_condition.h"
#include "store/field.h"

#include <QString>

#include <vector>

namespace numora {
class ValueReader;
class ValueWriter;
} // namespace numora

namespace numora::search {

inline constexpr char kFilterFile[] = "filter.dat";
inline constexpr char kMarkPasses[] = "2";
inline constexpr char kMarkFails[] = "0";

class FilterList { // TFilterList
public:
    // The columns of the record table the filter is for; a loaded condition on any other
    // column is dropped. Set whenever a database opens.
    void setRecordFields(const store::FieldList &fields) { fields_ = fields; }
    const store::FieldList &recordFields() const { return fields_; }

    const FilterTextFormat &format() const { return format_; }
    // A new date order re-expresses the dates of date conditions, so that they keep their
    // meaning; other changes only read the values again.
    void setFormat(const FilterTextFormat &format);

    int count() const { return int(conditions_.size()); }
    bool isEmpty() const { return conditions_.empty(); }
    // Nothing when `position` is out of range.
    const FilterCondition *at(int position) const;
    // Position of the condition on `column`, -1 when there is none.
    int find(int column) const;

    // Appends a new, unset condition for `column` and returns its position; a column
    // that already has one keeps it, and its position is returned.
    int add(int column);
    // Sets the condition at `position` as the field condition dialog's OK does; false
    // when there is none.
    [[nodiscard]] bool edit(int position, quint8 fieldKind, FilterOperator op, const QString &value1,
                            const QString &value2, const QStringList &values);
    void remove(int position); // out of range: nothing
    // Moves a condition to another position; false when either is out of range.
    [[nodiscard]] bool move(int from, int to);
    void clear() { conditions_.clear(); }

    // "A&pply" is offered only once a condition has been edited: a pass with unset ones
    // alone would only mark every record "2".
    bool canApply() const;

    // Whether the current record of `table` meets every edited condition.
    bool accepts(const store::Table &table) const;
    // The mark the current record gets: "2" or "0".
    const char *markFor(const store::Table &table) const { return accepts(table) ? kMarkPasses : kMarkFails; }

    // Empties the list and reads a filter file. A missing or damaged file leaves it
    // empty and returns false.
    [[nodiscard]] bool load(const QString &path);
    [[nodiscard]] bool save(const QString &path) const;

    void write(ValueWriter &writer) const;
    // Reads a filter file's list from `reader`, dropping the conditions this table
    // cannot evaluate; false at damage, the list then empty.
    [[nodiscard]] bool read(ValueReader &reader);

private:
    bool isUsable(int column, quint8 op) const;

    store::FieldList fields_;
    FilterTextFormat format_;
    std::vector<FilterCondition> conditions_;
};

} // namespace numora::search
