#pragma once
// The report the print benchmarks measure: a coin list in columns (Description, Country,
// Catalog #, Cost, Market Value and the notes) filling a landscape Letter sheet, with
// grid, field names and totals in Arial 10.

#include "reports/report_definition.h"

#include <QStringList>

namespace numora::bench {

// Field numbers and widths in hundredths of an inch: 9 inches across.
struct Column {
    int fieldNumber;
    int width;
};
inline constexpr Column kColumns[] = {{1, 200}, {2, 120}, {4, 100}, {8, 100}, {9, 100}, {25, 280}};

inline QStringList fieldNames()
{
    QStringList names;
    for (int field = 1; field <= 26; ++field)
        names << QStringLiteral("Field %1").arg(field);
    names[0] = "Description";
    names[1] = "Country";
    names[3] = "Catalog #";
    names[7] = "Cost";
    names[8] = "Market Value";
    names[24] = "Notes";
    return names;
}

inline reports::ReportDefinition benchDefinition(reports::ReportLayout layout)
{
    reports::ReportDefinition definition;
    definition.layout = layout;
    definition.orientation = print::Orientation::Landscape;
    definition.title = "Collection";
    for (const Column &column : kColumns)
        definition.addEntry(column.fieldNumber - 1, column.width);
    return definition;
}

} // namespace numora::bench
