#include "options/widgets/color_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace numora::options {

namespace {

constexpr int kSwatchWidth = 40;
constexpr int kSwatchHeight = 16;
constexpr int kFrameWidth = 3;
constexpr int kFirstDarkEntry = 12;

} // namespace

TColorGrid::TColorGrid(settings::ColourScheme &scheme, QWidget *parent) : QWidget(parent), scheme_(scheme)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void TColorGrid::setElement(settings::SchemeElement element)
{
    element_ = element;
    update();
}

QRect TColorGrid::swatchRect(int index) const
{
    // The column fills the widget's height; rounding is spread so no gap is left below.
    const int top = index * height() / settings::kPaletteSize;
    const int bottom = (index + 1) * height() / settings::kPaletteSize;
    return QRect(0, top, width(), bottom - top);
}

QColor TColorGrid::frameColour(int index)
{
    return index < kFirstDarkEntry ? QColor(Qt::black) : QColor(Qt::yellow);
}

QSize TColorGrid::sizeHint() const
{
    return QSize(kSwatchWidth, kSwatchHeight * settings::kPaletteSize);
}

void TColorGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int index = 0; index < settings::kPaletteSize; ++index)
        painter.fillRect(swatchRect(index), settings::paletteColour(index).toQColor(palette()));
    const int used = scheme_.index(element_);
    QPen frame(frameColour(used), kFrameWidth);
    frame.setJoinStyle(Qt::MiterJoin);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so the path lies half a pen inside the swatch.
    const int inset = kFrameWidth / 2;
    painter.drawRect(swatchRect(used).adjusted(inset, inset, -inset - 1, -inset - 1));
    // A dotted outline says the keys work here; the swatches keep their true colours.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TColorGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int index = 0; index < settings::kPaletteSize; ++index) {
        if (swatchRect(index).contains(event->position().toPoint())) {
            choose(index);
            return;
        }
    }
}

void TColorGrid::keyPressEvent(QKeyEvent *event)
{
    const int used = scheme_.index(element_);
    switch (event->key()) {
    case Qt::Key_Up: choose(std::max(used - 1, 0)); break;
    case Qt::Key_Down: choose(std::min(used + 1, settings::kPaletteSize - 1)); break;
    case Qt::Key_Home: choose(0); break;
    case Qt::Key_End: choose(settings::kPaletteSize - 1); break;
    default: QWidget::keyPressEvent(event); return;
    }
}

void TColorGrid::choose(int index)
{
    scheme_.setIndex(element_, index);
    update();
    emit colourChosen(index);
}

} // namespace numora::options
