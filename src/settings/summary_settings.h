#pragma once
// The summary's choices that last for the program run and are never stored: the field
// totalled, the field holding a record's quantity, and the bars or points on one page of
// the summary graph. The summary window and its graph change them; the next summary of
// the run opens with them.

#include "core/product_constants.h"

namespace numora::settings {

struct SummarySettings {
    int valueField = kValueField;       // field index (field number - 1)
    int quantityField = kQuantityField; // field index; -1: every record counts once
    int itemsPerPage = 10;
};

} // namespace numora::settings
