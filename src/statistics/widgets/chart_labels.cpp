#include "statistics/widgets/chart_labels.h"

#include "statistics/chart_layout.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QPieSeries>

#include <algorithm>
#include <cmath>

namespace numora::statistics {

namespace {

// The chart keeps this much room round the text of an axis name, and hides a name whose
// box with it would reach past the axis's end.
constexpr double kChartTextMargins = 8;
// The room it keeps round a pie's value label.
constexpr QSizeF kPieLabelMargins(4, 2);

} // namespace

void fitPieLabels(const QChart &chart, QPieSeries &pie)
{
    if (pie.count() == 0)
        return;
    std::vector<PieLabel> labels;
    for (const QPieSlice *slice : pie.slices()) {
        const QSizeF text = QFontMetricsF(slice->labelFont()).boundingRect(slice->label()).size();
        labels.push_back({slice->value(), text + kPieLabelMargins});
    }
    const QRectF area = chart.plotArea();
    const double radius = std::min(area.width(), area.height()) / 2 * pie.pieSize();
    const std::vector<bool> shown =
        pieLabelsShown(labels, radius, radius * pie.slices().at(0)->labelArmLengthFactor());
    for (qsizetype n = 0; n < pie.count(); ++n)
        pie.slices().at(n)->setLabelVisible(shown[size_t(n)]);
}

int fitBarNames(const QChart &chart, QBarCategoryAxis &names, bool lieDown)
{
    names.setTruncateLabels(false);
    const QFontMetricsF metrics(names.labelsFont());
    double widest = 0;
    for (const QString &name : names.categories())
        widest = std::max(widest, metrics.horizontalAdvance(name));
    const QRectF plot = chart.plotArea();
    const BarNames fitted = barNames(lieDown, widest + kChartTextMargins, metrics.height() + kChartTextMargins,
                                     plot.width(), int(names.count()));
    const int angle = fitted.lyingDown ? 0 : -90;
    if (names.labelsAngle() != angle)
        names.setLabelsAngle(angle);
    return int(std::ceil(chart.size().width() - plot.width() + fitted.leastPlotWidth));
}

} // namespace numora::statistics
