#include "collection/picture_format.h"

namespace numora::collection {

QString pictureFormat(const QByteArray &bytes)
{
    struct Magic {
        const char *format;
        QByteArrayView start;
    };
    static const Magic magics[] = {
        {"JPEG", "\xFF\xD8\xFF"},
        {"PNG", "\x89PNG\r\n\x1A\n"},
        {"GIF", "GIF87a"},
        {"GIF", "GIF89a"},
        {"BMP", "BM"},
        {"TIFF", QByteArrayView("II*\0", 4)},
        {"TIFF", QByteArrayView("MM\0*", 4)},
    };
    for (const Magic &magic : magics) {
        if (bytes.startsWith(magic.start))
            return QString::fromLatin1(magic.format);
    }
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("WebP");
    return {};
}

QString pictureExtension(const QByteArray &bytes)
{
    static const struct {
        const char *format;
        const char *extension;
    } extensions[] = {{"JPEG", "jpg"}, {"PNG", "png"}, {"GIF", "gif"}, {"WebP", "webp"}, {"BMP", "bmp"}, {"TIFF", "tif"}};
    const QString format = pictureFormat(bytes);
    for (const auto &known : extensions)
        if (format == QLatin1String(known.format))
            return QString::fromLatin1(known.extension);
    return QStringLiteral("bin");
}

}  // namespace numora::collection
