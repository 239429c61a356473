#pragma once
// Reads one picture from a started device: every frame of it (one for grey and colour
// scanners, three for those that scan red, green and blue in turn) into one image with
// 8 bits a sample, whatever depth the device delivers.

#include "scanning/sane_library.h"

#include <QImage>

#include <functional>

namespace numora::scanning {

class FrameReader {
public:
    using PercentReport = std::function<void(int percent)>;
    using CancelCheck = std::function<bool()>;

    // `cancelled` is asked between two reads; `report` hears each new percentage.
    FrameReader(const SaneLibrary &sane, SANE_Handle handle, CancelCheck cancelled, PercentReport report)
        : sane_(sane), handle_(handle), cancelled_(std::move(cancelled)), report_(std::move(report))
    {
    }

    // Starts the device and reads; SANE_STATUS_GOOD with the picture, SANE_STATUS_CANCELLED
    // after a cancel, or the device's failure. The device is left idle in every case.
    SANE_Status read(QImage &picture);

private:
    SANE_Status readFrame(const SANE_Parameters &parameters, int frame, int frames, QByteArray &data);
    void reportPercent(int percent);

    const SaneLibrary &sane_;
    SANE_Handle handle_;
    CancelCheck cancelled_;
    PercentReport report_;
    int lastPercent_ = -1;
};

// The image a frame's bytes make, or, for a single-colour frame, `picture` with that
// channel filled in; a null image for a layout this program does not read.
QImage imageFromFrame(const SANE_Parameters &parameters, const QByteArray &data, QImage picture = {});

} // namespace numora::scanning
