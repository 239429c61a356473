#pragma once
// The fields records can be grouped by: "NONE", then every field of the field-name list
// whose column holds text, a number or a date, in field-name-list order. Definitions keep a
// choice as its position in this list, so a position means the same field only while the
// database's fields stay as they were; a position past the end reads as "NONE".

#include "store/field.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace numora::html {

inline constexpr char kNoGrouping[] = "NONE";

struct GroupChoice {
    QString name;
    int column = -1; // record table column; -1 for "NONE"
};

class GroupByChoices {
public:
    // `fieldNames` holds the name of field n at position n - 1; a field without a name is
    // offered under its column's name.
    GroupByChoices(const store::FieldList &fields, const QStringList &fieldNames);

    // The choice at a stored position; "NONE" past the end.
    const GroupChoice &at(int position) const;
    int count() const { return int(choices_.size()); }
    QStringList names() const;

private:
    std::vector<GroupChoice> choices_;
};

} // namespace numora::html
