#include "scanning/widgets/scan_preview.h"

#include <QMouseEvent>
#include <QPainter>

namespace numora::scanning {

ScanPreview::ScanPreview(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
    setMinimumSize(160, 160);
}

void ScanPreview::setBed(const QSizeF &bed)
{
    bed_ = bed;
    area_ = {};
    update();
}

void ScanPreview::setPreview(const QImage &preview)
{
    preview_ = preview;
    update();
}

QRect ScanPreview::bedRect() const
{
    QSizeF shape = bed_.isEmpty() ? QSizeF(preview_.size()) : bed_;
    if (shape.isEmpty())
        shape = QSizeF(size());
    const QSize fitted = shape.scaled(QSizeF(size()), Qt::KeepAspectRatio).toSize();
    return QRect(QPoint(0, 0), fitted);
}

void ScanPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect bed = bedRect();
    painter.fillRect(bed, QColor(0xC0, 0xC0, 0xC0));
    if (!preview_.isNull())
        painter.drawImage(bed, preview_);
    if (area_.isEmpty())
        return;
    painter.setPen(QPen(Qt::red, 2, Qt::DashLine));
    painter.drawRect(previewRectOf(area_, bed.size(), bed_));
}

void ScanPreview::dragTo(const QPoint &at)
{
    area_ = areaFromPreview(QRectF(dragStart_, at), bedRect().size(), bed_);
    update();
}

void ScanPreview::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    dragStart_ = event->position().toPoint();
    dragTo(dragStart_);
}

void ScanPreview::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging_)
        dragTo(event->position().toPoint());
}

void ScanPreview::mouseReleaseEvent(QMouseEvent *event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    dragTo(event->position().toPoint());
    emit areaChanged();
}

} // namespace numora::scanning
