#pragma once
// The page layout a device is given for a sheet: the whole sheet, no margins, so the
// device's (0,0) is the sheet's corner and every position of a page means the same on
// every device.

#include "print/print_surface.h"

#include <QPageLayout>

namespace numora::print {

// `match` FuzzyMatch lets a printer take a sheet within a hair of a standard size for
// that size (its driver then picks the right tray); a file keeps the exact size.
QPageLayout fullSheetLayout(const SheetSetup &sheet, QPageSize::SizeMatchPolicy match);

} // namespace numora::print
