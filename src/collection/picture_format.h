#pragma once
// Which picture format a block of bytes holds, by its first bytes: files from other
// programs carry WebP, JPEG, PNG, GIF, BMP or TIFF whatever their names or columns say.

#include <QByteArray>
#include <QString>

namespace numora::collection {

// "JPEG", "PNG", "GIF", "WebP", "BMP" or "TIFF"; empty for anything else.
QString pictureFormat(const QByteArray &bytes);

// The file name extension a picture is written under: "jpg", "png", "gif", "webp", "bmp",
// "tif", or "bin" for bytes that are none of these.
QString pictureExtension(const QByteArray &bytes);

}  // namespace numora::collection
