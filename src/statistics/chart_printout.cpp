/*
 * Builds the page events of the one-page graph printout. Its body fits the chart into the page
 * with chartPrintRect and draws nothing when that rectangle is empty.
 */
#include "statistics/chart_printout.h"

#include "statistics/summary_layout.h"

namespace numora::statistics {

print::PageEvents chartPageEvents(print::PageWriter &writer, const QImage &chart)
{
    print::PageEvents events;
    events.body = [&writer, &chart] {
        const QRectF target =
            chartPrintRect(QSizeF(writer.pageWidth(), writer.pageHeight()), QSizeF(chart.size()));
        if (!target.isEmpty())
            writer.drawBitmap(chart, target);
        return false;
    };
    return events;
}

} // namespace numora::statistics
