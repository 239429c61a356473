#pragma once
// What the fuzz targets of the collection readers check of every source a reader opens:
// it ends, every value belongs to a field it announced, and every picture it hands out is
// a picture within the cap or comes with its reason.
#include "collection/collection_source.h"

namespace numora::fuzz {

void readWholeSource(const collection::OpenedSource &opened);

} // namespace numora::fuzz
