#include "statistics/widgets/chart_legend.h"

#include "statistics/chart_layout.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace numora::statistics {

namespace {

constexpr int kSwatch = 10;   // the side of an entry's colour square
constexpr int kSpacing = 6;   // between the square and the text, and between columns

QIcon swatch(const QColor &colour)
{
    QPixmap square(kSwatch, kSwatch);
    square.fill(colour);
    return QIcon(square);
}

} // namespace

ChartLegend::ChartLegend(QWidget *parent) : QListWidget(parent)
{
    setIconSize(QSize(kSwatch, kSwatch));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
}

void ChartLegend::setEntries(std::vector<LegendEntry> entries)
{
    entries_ = std::move(entries);
    clear();
    for (const LegendEntry &entry : entries_)
        addItem(new QListWidgetItem(swatch(entry.colour), entry.text));
    // Wide enough for the longest entry, so the list never cuts a name at its side.
    setFixedWidth(sizeHintForColumn(0) + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
                  + 2 * frameWidth() + 2 * kSpacing);
    scrollToTop();
}

double ChartLegend::entryHeight() const { return std::max(fontMetrics().height(), kSwatch) + 4; }

double ChartLegend::columnWidth() const
{
    int widest = 0;
    for (const LegendEntry &entry : entries_)
        widest = std::max(widest, fontMetrics().horizontalAdvance(entry.text));
    return kSwatch + kSpacing + widest + kSpacing;
}

double ChartLegend::drawnWidth(double height) const
{
    if (entries_.empty() || isHidden())
        return 0;
    return legendColumns(int(entries_.size()), entryHeight(), height).columns * columnWidth();
}

void ChartLegend::draw(QPainter &painter, const QRectF &area) const
{
    if (entries_.empty() || isHidden())
        return;
    const double rowHeight = entryHeight();
    const LegendColumns grid = legendColumns(int(entries_.size()), rowHeight, area.height());
    painter.save();
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    for (size_t n = 0; n < entries_.size(); ++n) {
        const QPointF corner = area.topLeft() + QPointF(int(n) / grid.rows * columnWidth(), int(n) % grid.rows * rowHeight);
        painter.fillRect(QRectF(corner + QPointF(0, (rowHeight - kSwatch) / 2), QSizeF(kSwatch, kSwatch)),
                         entries_[n].colour);
        painter.drawText(QRectF(corner + QPointF(kSwatch + kSpacing, 0), QSizeF(columnWidth(), rowHeight)),
                         Qt::AlignLeft | Qt::AlignVCenter, entries_[n].text);
    }
    painter.restore();
}

} // namespace numora::statistics
