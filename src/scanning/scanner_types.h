#pragma once
// What the scanner worker and the windows pass each other across threads.

#include "scanning/scan_geometry.h"

#include <QList>
#include <QMetaType>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace numora::scanning {

struct ScannerDevice {
    QString name; // what SANE opens it by, and what is remembered
    QString vendor;
    QString model;
    QString type;

    // "vendor model (name)", as the lists show a device.
    QString label() const;
};

struct DeviceCapabilities {
    QList<int> resolutions; // dpi, as the device offers them
    QStringList modes;      // as the device words them ("Color", "Gray", ...); may be empty
    QSizeF bed;             // mm; empty when the device does not say
};

struct ScanRequest {
    ScanArea area; // empty: the whole bed
    int dpi = 0;   // 0: the device's own setting
    QString mode;  // empty: the device's own setting
};

// A failure for the user: what could not be done and what to do about it, and the
// system's reason below it.
struct ScannerFailure {
    QString text;
    QString detail;
};

} // namespace numora::scanning

Q_DECLARE_METATYPE(numora::scanning::ScannerDevice)
Q_DECLARE_METATYPE(numora::scanning::DeviceCapabilities)
Q_DECLARE_METATYPE(numora::scanning::ScannerFailure)
