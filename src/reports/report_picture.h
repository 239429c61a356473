#pragma once
// The picture of a binary column as a report prints it. The record keeps a bitmap, but a
// table filled by another program may hold any format Qt's image plugins read. An empty
// value, or one that does not decode, gives a null image: the report prints it as an
// empty value rather than failing the job over one record.

#include <QByteArray>
#include <QImage>

namespace numora::reports {

QImage reportPicture(const QByteArray &stored);

} // namespace numora::reports
