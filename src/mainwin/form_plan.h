#pragma once
// What the record form makes of a product layout before any widget exists: the pages it
// shows (a page without fields gets no tab), the fields in the order they are made, the
// position each one is bound at (positions follow the field numbers, so the record's
// values and the form's controls meet by number, and numbers the layout skips leave no
// gap), and the order of the date fields, whose formats date.dat keeps by that order.

#include "mainwin/coin_layout.h"

#include <vector>

namespace numora::mainwin {

struct FormPlan {
    std::vector<int> pages;          // the layout pages that hold a field, in layout order
    std::vector<FieldLayout> fields; // the fields shown, in layout order: the order they are made in
    std::vector<int> positions;      // fields[i] is bound at position positions[i]
    std::vector<int> dateFields;     // indices into fields of the date fields, page by page
};

FormPlan planForm(const FormLayout &layout);

} // namespace numora::mainwin
