#pragma once
// Fits the columns of a columns report to the printable width: the columns that fit are
// kept, the first one that does not is narrowed to the width left, and every entry after
// it is left out of this job. The job works on its own copy of the entries, so the
// definition the dialog shows keeps them all.

#include "reports/report_entries.h"

namespace numora::reports {

void fitColumns(ReportEntries &entries, double printableWidth);

} // namespace numora::reports
