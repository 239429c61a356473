#pragma once
// Which picture format a block of bytes holds, by its first bytes: files from other
// programs carry WebP, JPEG, PNG or GIF whatever their names or columns say.

#include <QByteArray>
#include <QString>

namespace numora::collection {

// "webp", "jpeg", "png", "gif", or empty when the bytes are none of these.
QString pictureFormat(const QByteArray &bytes);

}  // namespace numora::collection
