#pragma once
// The scan window's picture of the bed: the preview scan scaled to fit (an empty grey
// bed before the first preview), and the rectangle the user drags around the coin.

#include "scanning/scan_geometry.h"

#include <QImage>
#include <QWidget>

namespace numora::scanning {

class ScanPreview : public QWidget {
    Q_OBJECT
public:
    explicit ScanPreview(QWidget *parent = nullptr);

    // The bed in mm; the rectangle is forgotten.
    void setBed(const QSizeF &bed);
    void setPreview(const QImage &preview);
    // Empty until the user drags one: scan the whole bed.
    const ScanArea &area() const { return area_; }
    // Where the bed is drawn inside the widget.
    QRect bedRect() const;

    QSize sizeHint() const override { return {320, 360}; }

signals:
    void areaChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void dragTo(const QPoint &at);

    QSizeF bed_;
    QImage preview_;
    ScanArea area_;
    QPoint dragStart_;
    bool dragging_ = false;
};

} // namespace numora::scanning
