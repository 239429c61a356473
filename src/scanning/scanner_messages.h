#pragma once
// How a scanner's failure reaches the user: what could not be done, what to do about
// it, and below it SANE's own words for the status.

#include "scanning/sane_library.h"
#include "scanning/scanner_types.h"

namespace numora::scanning {

// `action` says what failed, e.g. "open the scanner \"test:0\"".
ScannerFailure scannerFailure(const SaneLibrary &sane, SANE_Status status, const QString &action);

} // namespace numora::scanning
