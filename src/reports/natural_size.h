#pragma once
// The size a label's picture or logo prints at, which nothing scales: its pixels at the
// resolution its own file records, else at 96 pixels per inch. Never the screen's, so a
// label prints the same on every machine. Pictures of records and logos are Windows
// bitmaps, whose header may record pixels per metre; a picture of another format, or a
// bitmap that records none, takes 96.

#include <QByteArray>
#include <QImage>
#include <QSizeF>

namespace numora::reports {

inline constexpr double kUnrecordedPixelsPerInch = 96;

// `encoded` is the file or stored value `image` was decoded from.
QSizeF naturalSize(const QImage &image, const QByteArray &encoded);

} // namespace numora::reports
