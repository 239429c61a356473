#pragma once
// "Sa&ve Chart...": a chart painted into a PNG picture or an SVG drawing, chosen by the
// file's suffix. The file appears whole or not at all (WholeFileWriter), so a failed save
// never leaves a cut file or spoils an older one.

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace numora::statistics {

enum class ChartFormat { Png, Svg };

// By suffix, letter case ignored; none for any other suffix.
std::optional<ChartFormat> chartFormatOf(const QString &path);

// Paints with `paint` (into the rectangle 0, 0, size) and writes `path` in `format`.
// Returns the reason of a failure, empty on success.
QString writeChartFile(const QString &path, ChartFormat format, QSize size, const QString &title,
                       const std::function<void(QPainter &)> &paint);

} // namespace numora::statistics
