#pragma once
// The summary graph's texts fitted to the chart as it is laid out now: the value labels
// of a pie that have room, and the names under the bars lying down or standing up. Run
// again whenever the chart's plot area changes.

class QBarCategoryAxis;
class QChart;
class QPieSeries;

namespace numora::statistics {

// Shows only the value labels of `pie` that touch no larger slice's label.
void fitPieLabels(const QChart &chart, QPieSeries &pie);

// Lays `names` down when `lieDown` and each fits the room of its bar, else stands them
// up; the axis never cuts a name. Returns the least width of the chart for standing
// names not to touch.
int fitBarNames(const QChart &chart, QBarCategoryAxis &names, bool lieDown);

} // namespace numora::statistics
