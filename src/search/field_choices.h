#pragma once
// The fields the Find and Replace windows offer: the field-name list in field-number
// order without the picture fields, Find's list led by "ALL FIELDS". A chosen entry is
// turned back into its column by its position in this list, never by looking its name
// up again, so a list that holds one name twice still reaches the field chosen.

#include "store/field.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace numora::search {

inline constexpr char kAllFields[] = "ALL FIELDS";

struct FieldChoice {
    QString name;
    int column = -1; // -1: every field
};

// `fieldNames` holds the name of field n at position n - 1; a field without a name is
// offered under its column's name.
std::vector<FieldChoice> fieldChoices(const store::FieldList &fields, const QStringList &fieldNames,
                                      bool withAllFields);

} // namespace numora::search
