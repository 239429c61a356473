#pragma once
// The summary graph's legend: each bar's or slice's colour with its share and name, in a
// list of its own beside the chart that scrolls when the entries outnumber its height,
// so none is cut off however many items a page holds. On a saved or printed chart it is
// drawn down as many columns as the chart's height needs.

#include <QColor>
#include <QListWidget>
#include <QString>

#include <vector>

class QPainter;

namespace numora::statistics {

struct LegendEntry {
    QColor colour;
    QString text;
};

class ChartLegend : public QListWidget {
    Q_OBJECT
public:
    explicit ChartLegend(QWidget *parent = nullptr);

    void setEntries(std::vector<LegendEntry> entries);
    const std::vector<LegendEntry> &entries() const { return entries_; }

    // The width the entries take when drawn into a strip of `height`: none when there
    // are no entries or the legend is hidden.
    double drawnWidth(double height) const;
    // Draws the entries down the strip at the left of `area` in columns of its height.
    void draw(QPainter &painter, const QRectF &area) const;

private:
    double entryHeight() const;
    double columnWidth() const;

    std::vector<LegendEntry> entries_;
};

} // namespace numora::statistics
