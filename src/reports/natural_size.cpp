#include "reports/natural_size.h"

#include <QtEndian>

namespace numora::reports {

namespace {

constexpr double kMetresPerInch = 0.0254;
// "BM", the file header of 14 bytes, then an information header of at least 40 bytes
// with the horizontal and vertical pixels per metre at its offsets 24 and 28. The core
// header of 12 bytes of the oldest bitmaps records no resolution.
constexpr qsizetype kFileHeaderSize = 14;
constexpr quint32 kInfoHeaderSize = 40;
constexpr qsizetype kPixelsPerMetreX = kFileHeaderSize + 24;
constexpr qsizetype kPixelsPerMetreY = kFileHeaderSize + 28;

// Pixels per inch of a bitmap's header; 0 where it records none.
double recordedPixelsPerInch(const QByteArray &encoded, qsizetype offset)
{
    if (encoded.size() < kFileHeaderSize + qsizetype(kInfoHeaderSize) || !encoded.startsWith("BM"))
        return 0;
    const uchar *bytes = reinterpret_cast<const uchar *>(encoded.constData());
    if (qFromLittleEndian<quint32>(bytes + kFileHeaderSize) < kInfoHeaderSize)
        return 0;
    const qint32 perMetre = qFromLittleEndian<qint32>(bytes + offset);
    return perMetre > 0 ? perMetre * kMetresPerInch : 0;
}

double pixelsPerInch(const QByteArray &encoded, qsizetype offset)
{
    const double recorded = recordedPixelsPerInch(encoded, offset);
    return recorded > 0 ? recorded : kUnrecordedPixelsPerInch;
}

} // namespace

QSizeF naturalSize(const QImage &image, const QByteArray &encoded)
{
    if (image.isNull())
        return {};
    return {image.width() / pixelsPerInch(encoded, kPixelsPerMetreX),
            image.height() / pixelsPerInch(encoded, kPixelsPerMetreY)};
}

} // namespace numora::reports
