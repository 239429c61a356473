#pragma once
// The rules that tie the four controls of the sort dialog (TSortDlg) together: which
// fields it offers, what it shows when it opens, and how a change of one field list or
// of the primary order carries over to the secondary choice. The dialog calls these
// after every change and shows the result; the sort bar's menus offer the same fields.
//
// Two text fields always sort in one direction: a number or date key can be inverted
// inside the key expression, but a text key is descending only through the direction of
// the whole tag, so a secondary text key cannot go against a primary text key.

#include "database/sort_keys.h"
#include "mainwin/list_header_model.h"

#include <QList>

namespace numora::mainwin {

// Text, number and date fields; memo and picture fields are never sort fields.
bool canBeSortField(store::FieldType type);

// The dialog's four controls. A field is a record table column (field number + 1), 0
// standing for "Entry Order" as the primary and "NONE" as the secondary field.
struct SortChoice {
    database::SortDescriptor sort;
    bool secondaryOrderEnabled = false;
    bool operator==(const SortChoice &) const = default;
};

// The choice after any change of the field lists or of the primary order, `fields` being
// the record fields in field-number order:
// - the secondary field becomes "NONE" when it equals the primary or the primary is
//   "Entry Order";
// - with "NONE" the secondary order is "Ascending" and cannot be changed;
// - two text fields share the primary order, and the secondary cannot be changed;
// - otherwise both orders are free.
SortChoice coupleSortChoice(database::SortDescriptor sort, const QList<ListField> &fields);

// The choice the dialog opens on for the sort in force: a sort field the lists do not
// offer (below column 2, or no longer a sort field) is shown as "Entry Order" or "NONE".
SortChoice openingSortChoice(const database::SortDescriptor &current, const QList<ListField> &fields);

} // namespace numora::mainwin
