#include "scanning/frame_reader.h"

#include <cstring>

namespace numora::scanning {

namespace {

constexpr SANE_Int kReadSize = 64 * 1024;

// Sample `index` of a line as 0..255. SANE sends 16-bit samples in the host's byte order
// and 1-bit samples most significant bit first, 1 being black.
int sample(const uchar *line, int index, int depth)
{
    switch (depth) {
    case 16: {
        quint16 value;
        std::memcpy(&value, line + 2 * index, sizeof value);
        return value >> 8;
    }
    case 1:
        return (line[index / 8] & (0x80 >> (index % 8))) ? 0 : 255;
    default:
        return line[index];
    }
}

bool isReadable(const SANE_Parameters &parameters)
{
    const bool depthKnown = parameters.depth == 1 || parameters.depth == 8 || parameters.depth == 16;
    return depthKnown && parameters.format <= SANE_FRAME_BLUE && parameters.pixels_per_line > 0
        && parameters.bytes_per_line > 0;
}

} // namespace

QImage imageFromFrame(const SANE_Parameters &parameters, const QByteArray &data, QImage picture)
{
    if (!isReadable(parameters))
        return {};
    const int width = parameters.pixels_per_line;
    const int height = int(data.size() / parameters.bytes_per_line);
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const bool grey = parameters.format == SANE_FRAME_GRAY;
    const bool interleaved = parameters.format == SANE_FRAME_RGB;
    QImage image = picture;
    if (grey)
        image = QImage(width, height, QImage::Format_Grayscale8);
    else if (interleaved || image.size() != QSize(width, height) || image.format() != QImage::Format_RGB888) {
        image = QImage(width, height, QImage::Format_RGB888);
        image.fill(Qt::black);
    }
    const int channel = parameters.format - SANE_FRAME_RED; // for a single-colour frame
    for (int y = 0; y < height; ++y) {
        const uchar *line = bytes + qsizetype(y) * parameters.bytes_per_line;
        uchar *out = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            if (grey)
                out[x] = uchar(sample(line, x, parameters.depth));
            else if (interleaved)
                for (int c = 0; c < 3; ++c)
                    out[3 * x + c] = uchar(sample(line, 3 * x + c, parameters.depth));
            else
                out[3 * x + channel] = uchar(sample(line, x, parameters.depth));
        }
    }
    return image;
}

void FrameReader::reportPercent(int percent)
{
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    report_(percent);
}

SANE_Status FrameReader::readFrame(const SANE_Parameters &parameters, int frame, int frames, QByteArray &data)
{
    const qint64 expected = parameters.lines > 0 ? qint64(parameters.bytes_per_line) * parameters.lines : 0;
    data.reserve(expected);
    QByteArray piece(kReadSize, Qt::Uninitialized);
    for (;;) {
        if (cancelled_())
            return SANE_STATUS_CANCELLED;
        SANE_Int length = 0;
        const SANE_Status status =
            sane_.read(handle_, reinterpret_cast<SANE_Byte *>(piece.data()), kReadSize, &length);
        if (length > 0)
            data.append(piece.constData(), length);
        if (status == SANE_STATUS_EOF)
            return SANE_STATUS_GOOD;
        if (status != SANE_STATUS_GOOD)
            return status;
        if (expected > 0)
            reportPercent(int((frame * 100 + std::min<qint64>(data.size() * 100 / expected, 100)) / frames));
    }
}

SANE_Status FrameReader::read(QImage &picture)
{
    QImage assembled;
    SANE_Status status = SANE_STATUS_GOOD;
    for (int frame = 0; status == SANE_STATUS_GOOD; ++frame) {
        status = sane_.start(handle_);
        SANE_Parameters parameters{};
        if (status == SANE_STATUS_GOOD)
            status = sane_.parameters(handle_, &parameters);
        if (status == SANE_STATUS_GOOD && !isReadable(parameters))
            status = SANE_STATUS_UNSUPPORTED;
        const int frames = parameters.format >= SANE_FRAME_RED ? 3 : 1;
        QByteArray data;
        if (status == SANE_STATUS_GOOD)
            status = readFrame(parameters, frame, frames, data);
        if (status == SANE_STATUS_GOOD) {
            assembled = imageFromFrame(parameters, data, assembled);
            if (parameters.last_frame)
                break;
        }
    }
    // Also after the last frame: the standard asks it to end the scan.
    sane_.cancel(handle_);
    if (status == SANE_STATUS_GOOD)
        picture = assembled;
    return status;
}

} // namespace numora::scanning
