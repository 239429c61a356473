#include "statistics/summary_layout.h"

#include <algorithm>

namespace numora::statistics {

SummaryColumnWidths widenNumberColumns(const SummaryColumnWidths &widths, const SummaryColumnWidths &needed,
                                       double minimumName)
{
    SummaryColumnWidths result = widths;
    double gained = 0;
    for (size_t column = 1; column < result.size(); ++column) {
        const double wider = std::max(result[column], needed[column]);
        gained += wider - result[column];
        result[column] = wider;
    }
    result[0] = std::max(result[0] - gained, std::min(minimumName, result[0]));
    return result;
}

QRectF chartPrintRect(QSizeF page, QSizeF chart)
{
    if (page.isEmpty() || chart.isEmpty())
        return {};
    const QRectF box(page.width() / 10, page.height() / 10, page.width() * 0.8, page.height() * 0.8);
    const QSizeF fitted = chart.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.left() + (box.width() - fitted.width()) / 2, box.top(), fitted.width(), fitted.height());
}

} // namespace numora::statistics
