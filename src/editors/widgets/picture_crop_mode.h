#pragma once
// Cropping in place: while on, the user drags a rectangle over the picture as the field
// shows it, may drag again to correct it, and presses Enter to crop to it or Esc to leave
// the picture as it is. The field's own view is where the user already sees the coin,
// so no window of its own comes between; the rectangle is reported in the view's
// pixels, and the field maps it to the picture's.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QRubberBand;
class QWidget;

namespace numora::editors {

class PictureCropMode : public QObject {
    Q_OBJECT
public:
    // `view` shows the picture scaled to its own size.
    explicit PictureCropMode(QWidget *view);

    bool isActive() const { return active_; }
    // Takes the keyboard so that Enter and Esc reach the crop, not the window's commands.
    void start();
    // Leaves the mode without cropping (the picture changed under it, or Esc).
    void cancel();

signals:
    // Enter over a drawn rectangle, in the view's pixels; the mode has ended.
    void areaChosen(const QRect &area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();
    bool handleKey(int key);

    QWidget *view_;
    QRubberBand *band_;
    QPointer<QWidget> focusBefore_;
    bool active_ = false;
    bool dragging_ = false;
    QPoint pressedAt_;
    QRect area_;
};

} // namespace numora::editors
