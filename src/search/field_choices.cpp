#include "search/field_choices.h"

#include "database/record_schema.h"

namespace numora::search {

std::vector<FieldChoice> fieldChoices(const store::FieldList &fields, const QStringList &fieldNames,
                                      bool withAllFields)
{
    std::vector<FieldChoice> choices;
    if (withAllFields)
        choices.push_back({QString::fromLatin1(kAllFields), -1});
    for (int column = database::record_column::FirstField; column < int(fields.size()); ++column) {
        if (fields[size_t(column)].type == store::FieldType::Binary)
            continue;
        const int fieldNumber = column - 1;
        const QString name = fieldNames.value(fieldNumber - 1, fields[size_t(column)].name);
        choices.push_back({name, column});
    }
    return choices;
}

} // namespace numora::search
