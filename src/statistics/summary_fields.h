#pragma once
// Which fields the summary window offers. Fields are indexes into the field-name list
// (field number - 1), column index + 2 in the record table.

#include "database/record_schema.h"
#include "store/field.h"

#include <vector>

namespace numora::statistics {

// The record table's column of field index `field`.
constexpr int columnOfField(int field) { return database::record_column::fieldColumn(field + 1); }

// "Summary By:": every field of the table but notes and pictures, in field order; at most
// `fieldCount` (the names there are).
std::vector<int> groupingFields(const store::FieldList &columns, int fieldCount);

// "Numeric Field:": the fields holding amounts (numbers with decimals, where the stored
// layouts keep float, currency and BCD values), in field order; whole-number columns
// are counters, not amounts.
std::vector<int> valueFields(const store::FieldList &columns, int fieldCount);

} // namespace numora::statistics
