#pragma once
// The few options of an open device the scan window sets: mode, resolution and the
// scan area. Options are found by their standard names each time, because setting one
// may make the device describe its options afresh.

#include "scanning/sane_library.h"
#include "scanning/scanner_types.h"

namespace numora::scanning {

class DeviceOptions {
public:
    DeviceOptions(const SaneLibrary &sane, SANE_Handle handle) : sane_(sane), handle_(handle) {}

    DeviceCapabilities capabilities() const;
    // An option the device lacks is left alone: the scan then runs at the device's own
    // setting. A refused value fails.
    [[nodiscard]] SANE_Status apply(const ScanRequest &request) const;

private:
    const SANE_Option_Descriptor *find(const char *name, int *index) const;
    SANE_Status setNumber(const char *name, double value) const;
    SANE_Status setText(const char *name, const QString &value) const;

    const SaneLibrary &sane_;
    SANE_Handle handle_;
};

} // namespace numora::scanning
