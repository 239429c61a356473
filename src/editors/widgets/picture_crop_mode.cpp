#include "editors/widgets/picture_crop_mode.h"

#include "editors/picture_geometry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWidget>

namespace numora::editors {

namespace {

const QString kCropHint = QStringLiteral("Drag a rectangle over the picture, then press Enter to crop or Esc to cancel");

bool isCropKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

PictureCropMode::PictureCropMode(QWidget *view)
    : QObject(view), view_(view), band_(new QRubberBand(QRubberBand::Rectangle, view))
{
    view_->installEventFilter(this);
}

void PictureCropMode::start()
{
    active_ = true;
    dragging_ = false;
    area_ = {};
    band_->hide();
    focusBefore_ = QApplication::focusWidget();
    view_->setCursor(Qt::CrossCursor);
    view_->setToolTip(kCropHint);
    view_->setFocus(Qt::OtherFocusReason);
}

void PictureCropMode::cancel()
{
    if (active_)
        finish();
}

void PictureCropMode::finish()
{
    active_ = false;
    dragging_ = false;
    band_->hide();
    view_->unsetCursor();
    view_->setToolTip({});
    if (focusBefore_ && view_->hasFocus())
        focusBefore_->setFocus(Qt::OtherFocusReason);
}

bool PictureCropMode::handleKey(int key)
{
    if (!isCropKey(key))
        return false;
    const QRect chosen = key == Qt::Key_Escape ? QRect() : area_;
    finish();
    if (!chosen.isEmpty())
        emit areaChosen(chosen);
    return true;
}

bool PictureCropMode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != view_ || !active_)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Claimed here, or the window's own Esc and Enter would run first.
        auto *key = static_cast<QKeyEvent *>(event);
        if (isCropKey(key->key()))
            key->accept();
        return false;
    }
    case QEvent::KeyPress:
        return handleKey(static_cast<QKeyEvent *>(event)->key());
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Back from another control, the keys come back with the drag.
        view_->setFocus(Qt::MouseFocusReason);
        dragging_ = true;
        pressedAt_ = mouse->position().toPoint();
        area_ = {};
        band_->setGeometry(QRect(pressedAt_, QSize()));
        band_->show();
        return true;
    }
    case QEvent::MouseMove:
        if (!dragging_)
            return false;
        area_ = captureArea(pressedAt_, static_cast<QMouseEvent *>(event)->position().toPoint(), view_->rect());
        band_->setGeometry(area_);
        return true;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!dragging_ || mouse->button() != Qt::LeftButton)
            return false;
        dragging_ = false;
        area_ = captureArea(pressedAt_, mouse->position().toPoint(), view_->rect());
        band_->setGeometry(area_);
        return true;
    }
    default:
        return false;
    }
}

} // namespace numora::editors
