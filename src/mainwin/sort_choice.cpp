#include "mainwin/sort_choice.h"

#include "database/record_schema.h"

namespace numora::mainwin {

namespace {

using database::record_column::FirstField;

const ListField *fieldOf(int column, const QList<ListField> &fields)
{
    const int field = column - FirstField;
    return field >= 0 && field < fields.size() ? &fields[field] : nullptr;
}

bool isSortColumn(int column, const QList<ListField> &fields)
{
    const ListField *field = fieldOf(column, fields);
    return field && canBeSortField(field->type);
}

bool isTextColumn(int column, const QList<ListField> &fields)
{
    const ListField *field = fieldOf(column, fields);
    return field && field->type == store::FieldType::Character;
}

} // namespace

bool canBeSortField(store::FieldType type)
{
    // The same fields a list column may show: memo and picture fields have no key, and
    // the logical type no key expression at all.
    return canBeColumn(type);
}

SortChoice coupleSortChoice(database::SortDescriptor sort, const QList<ListField> &fields)
{
    if (sort.primary < FirstField || sort.secondary == sort.primary)
        sort.secondary = 0;
    if (sort.secondary < FirstField) {
        sort.secondary = 0;
        sort.secondaryDescending = false;
        return {sort, false};
    }
    if (isTextColumn(sort.primary, fields) && isTextColumn(sort.secondary, fields)) {
        sort.secondaryDescending = sort.primaryDescending;
        return {sort, false};
    }
    return {sort, true};
}

SortChoice openingSortChoice(const database::SortDescriptor &current, const QList<ListField> &fields)
{
    database::SortDescriptor shown = current;
    if (!isSortColumn(shown.primary, fields))
        shown.primary = 0;
    if (!isSortColumn(shown.secondary, fields))
        shown.secondary = 0;
    return coupleSortChoice(shown, fields);
}

} // namespace numora::mainwin
