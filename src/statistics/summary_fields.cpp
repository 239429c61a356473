/*
 * Picks the summary window's fields by column type. fieldsWhere maps each field index to its
 * record-table column and keeps the indexes its test accepts. Grouping leaves out memo types, and
 * values keep only numeric columns with decimals.
 */
#include "statistics/summary_fields.h"

#include <algorithm>
#include <functional>

namespace numora::statistics {

namespace {

std::vector<int> fieldsWhere(const store::FieldList &columns, int fieldCount,
                             const std::function<bool(const store::FieldDescriptor &)> &take)
{
    std::vector<int> fields;
    // The count is capped at the columns that follow field 0's column, so a name list longer than
    // the table never indexes past it.
    const int count = std::min(fieldCount, int(columns.size()) - columnOfField(0));
    for (int field = 0; field < count; ++field)
        if (take(columns[size_t(columnOfField(field))]))
            fields.push_back(field);
    return fields;
}

} // namespace

std::vector<int> groupingFields(const store::FieldList &columns, int fieldCount)
{
    return fieldsWhere(columns, fieldCount,
                       [](const store::FieldDescriptor &column) { return !store::isMemoType(column.type); });
}

std::vector<int> valueFields(const store::FieldList &columns, int fieldCount)
{
    return fieldsWhere(columns, fieldCount, [](const store::FieldDescriptor &column) {
        return column.type == store::FieldType::Numeric && column.decimals > 0;
    });
}

} // namespace numora::statistics
