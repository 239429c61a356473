#include "statistics/widgets/chart_files.h"

#include "core/whole_file.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace numora::statistics {

std::optional<ChartFormat> chartFormatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return ChartFormat::Png;
    if (suffix == QLatin1String("svg"))
        return ChartFormat::Svg;
    return std::nullopt;
}

QString writeChartFile(const QString &path, ChartFormat format, QSize size, const QString &title,
                       const std::function<void(QPainter &)> &paint)
{
    WholeFileWriter file(path);
    if (!file.start())
        return file.failure();
    bool drawn = false;
    if (format == ChartFormat::Png) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paint(painter);
        }
        drawn = image.save(&file, "PNG");
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(), size));
        svg.setTitle(title);
        QPainter painter;
        drawn = painter.begin(&svg);
        if (drawn) {
            paint(painter);
            drawn = painter.end();
        }
    }
    if (!drawn && file.failure().isEmpty())
        return QStringLiteral("The chart could not be drawn.");
    return file.commit() ? QString() : file.failure();
}

} // namespace numora::statistics
