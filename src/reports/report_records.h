#pragma once
// The records a print job walks: the record list's walk (see database/record_walk.h),
// which export shares.

#include "database/record_walk.h"

namespace numora::reports {

using ReportRecords = database::RecordWalk;

} // namespace numora::reports
