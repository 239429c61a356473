/*
 * Builds the grouping choices once from the database's field list: "NONE" first, then one entry
 * per groupable column, each keeping its record column for later lookups.
 */
#include "html/group_choices.h"

#include "database/record_schema.h"

namespace numora::html {

namespace {
bool canGroupBy(store::FieldType type)
{
    return type == store::FieldType::Character || type == store::FieldType::Numeric
        || type == store::FieldType::Date;
}
} // namespace

GroupByChoices::GroupByChoices(const store::FieldList &fields, const QStringList &fieldNames)
{
    choices_.push_back({QString::fromLatin1(kNoGrouping), -1});
    for (int column = database::record_column::FirstField; column < int(fields.size()); ++column) {
        const store::FieldDescriptor &field = fields[size_t(column)];
        if (!canGroupBy(field.type))
            continue;
        // Column c is field c - 1 and is named by fieldNames[c - 2], so column 3 takes
        // fieldNames[1]; a field past the end of fieldNames keeps the column's own name.
        const int fieldNumber = column - 1;
        choices_.push_back({fieldNames.value(fieldNumber - 1, field.name), column});
    }
}

const GroupChoice &GroupByChoices::at(int position) const
{
    // "NONE" is pushed first, so any position has an answer.
    return position >= 0 && position < count() ? choices_[size_t(position)] : choices_.front();
}

QStringList GroupByChoices::names() const
{
    QStringList result;
    for (const GroupChoice &choice : choices_)
        result << choice.name;
    return result;
}

} // namespace numora::html
