#pragma once
// Reading a file named by the user or a stored setting (a logo, a stock label file) that
// must be an ordinary file: a path may name a FIFO, whose open would wait for a writer
// for ever, or a device that never ends. Such a path, a missing or unreadable file and
// one larger than the caller allows give nothing.

#include <QByteArray>
#include <QString>

#include <optional>

namespace numora {

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes);

} // namespace numora
