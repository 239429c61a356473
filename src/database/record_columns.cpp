#include "database/record_columns.h"

#include "database/record_schema.h"

#include <algorithm>

namespace numora::database {

void RecordColumns::derive(const store::Table &table)
{
    text_.clear();
    memo_.clear();
    binary_.clear();
    const store::FieldList &fields = table.fields();
    for (int column = record_column::FirstField; column < int(fields.size()); ++column) {
        switch (fields[size_t(column)].type) {
        case store::FieldType::Character:
            text_.push_back(column);
            break;
        case store::FieldType::Memo:
            memo_.push_back(column);
            break;
        case store::FieldType::Binary:
            binary_.push_back(column);
            break;
        default:
            break;
        }
    }
}

void RecordColumns::readDecimals(const store::Table &table)
{
    decimals_.clear();
    if (!table.isOpen())
        return;
    const store::FieldList &fields = table.fields();
    for (int column = 0; column < int(fields.size()); ++column)
        if (fields[size_t(column)].type == store::FieldType::Numeric)
            decimals_[column] = fields[size_t(column)].decimals;
}

bool RecordColumns::isText(int column) const { return std::find(text_.begin(), text_.end(), column) != text_.end(); }

int RecordColumns::decimals(int column) const
{
    const auto found = decimals_.find(column);
    return found == decimals_.end() ? 0 : found->second;
}

} // namespace numora::database
