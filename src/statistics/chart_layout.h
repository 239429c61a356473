#pragma once
// Where the summary graph's texts go, as pure arithmetic: which value labels of a pie
// have room, how a legend breaks into columns on paper, and whether the names under the
// bars fit lying down.

#include <QRectF>
#include <QSizeF>

#include <vector>

namespace numora::statistics {

// A slice's value and the size its value label takes.
struct PieLabel {
    double value;
    QSizeF size;
};

// The rectangle of a slice's value label around the pie's centre, placed as the chart
// draws it: slices run clockwise from twelve o'clock; a label hangs at the end of an arm
// of `armLength` from the middle of its slice's rim, standing on a line that runs right
// of the arm's end on the right half and left of it on the left half. An arm pointing
// nearly straight down is bent to 10 degrees off it.
QRectF pieLabelRect(double startAngle, double spanAngle, QSizeF size, double radius, double armLength);

// Which labels of a pie of `radius` to show so that no two overlap: the larger slices
// take their room first, and a label that would touch one already shown stays hidden
// (the legend still gives every slice's share). Slices of no positive value show none.
std::vector<bool> pieLabelsShown(const std::vector<PieLabel> &slices, double radius, double armLength);

// A legend laid out down columns of `rows` entries each, as many columns as it takes.
struct LegendColumns {
    int rows = 0;
    int columns = 0;
};
LegendColumns legendColumns(int entries, double entryHeight, double height);

// How the names under `bars` bars go: lying down when lying down is asked for and the
// widest, `widestName`, fits the room of one bar across `plotWidth`; otherwise standing
// up (turned a quarter), each taking the room of its height `nameHeight`, so that the
// bars then need at least `leastPlotWidth` for no two names to touch.
struct BarNames {
    bool lyingDown;
    double leastPlotWidth;
};
BarNames barNames(bool lieDown, double widestName, double nameHeight, double plotWidth, int bars);

} // namespace numora::statistics
