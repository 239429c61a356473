#include "database/widgets/navigator_icons.h"

#include "database/widgets/table_viewer.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace numora::database {

namespace {

// A triangle pointing left (-1) or right (+1) across [from, to] of the unit square.
QPainterPath triangle(double from, double to, int direction)
{
    QPainterPath path;
    const double tip = direction < 0 ? from : to;
    const double base = direction < 0 ? to : from;
    path.moveTo(tip, 0.5);
    path.lineTo(base, 0.2);
    path.lineTo(base, 0.8);
    path.closeSubpath();
    return path;
}

QPainterPath bar(double left) { QPainterPath path; path.addRect(left, 0.2, 0.1, 0.6); return path; }

QPainterPath rectangle(double left, double top, double width, double height)
{
    QPainterPath path;
    path.addRect(left, top, width, height);
    return path;
}

// Filled shapes in the unit square; strokes are drawn separately.
QPainterPath filledGlyph(NavigatorButton button)
{
    switch (button) {
    case NavigatorButton::First: return bar(0.15) + triangle(0.3, 0.8, -1);
    case NavigatorButton::Prior: return triangle(0.25, 0.75, -1);
    case NavigatorButton::Next: return triangle(0.25, 0.75, 1);
    case NavigatorButton::Last: return triangle(0.2, 0.7, 1) + bar(0.75);
    case NavigatorButton::Insert: return rectangle(0.2, 0.43, 0.6, 0.14) + rectangle(0.43, 0.2, 0.14, 0.6);
    case NavigatorButton::Delete: return rectangle(0.2, 0.43, 0.6, 0.14);
    case NavigatorButton::Edit: {
        QPainterPath up;
        up.moveTo(0.5, 0.25);
        up.lineTo(0.8, 0.75);
        up.lineTo(0.2, 0.75);
        up.closeSubpath();
        return up;
    }
    default: return {};
    }
}

QPainterPath strokedGlyph(NavigatorButton button)
{
    QPainterPath path;
    switch (button) {
    case NavigatorButton::Post:
        path.moveTo(0.2, 0.5);
        path.lineTo(0.42, 0.75);
        path.lineTo(0.8, 0.25);
        break;
    case NavigatorButton::Cancel:
        path.moveTo(0.25, 0.25);
        path.lineTo(0.75, 0.75);
        path.moveTo(0.75, 0.25);
        path.lineTo(0.25, 0.75);
        break;
    case NavigatorButton::Refresh:
        path.arcMoveTo(0.22, 0.22, 0.56, 0.56, 60);
        path.arcTo(0.22, 0.22, 0.56, 0.56, 60, 300);
        break;
    default: break;
    }
    return path;
}

QPixmap glyph(NavigatorButton button, const QColor &colour, int size, qreal ratio)
{
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size, size);
    painter.fillPath(filledGlyph(button), colour);
    painter.strokePath(strokedGlyph(button), QPen(colour, 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (button == NavigatorButton::Refresh) {
        // The arrow head at the arc's open end, pointing on round the circle.
        QPainterPath head;
        head.moveTo(0.86, 0.16);
        head.lineTo(0.86, 0.44);
        head.lineTo(0.6, 0.3);
        head.closeSubpath();
        painter.fillPath(head, colour);
    }
    return pixmap;
}

} // namespace

QIcon navigatorIcon(NavigatorButton button, const QPalette &palette, int size)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        icon.addPixmap(glyph(button, palette.color(QPalette::Active, QPalette::ButtonText), size, ratio), QIcon::Normal);
        icon.addPixmap(glyph(button, palette.color(QPalette::Disabled, QPalette::ButtonText), size, ratio),
                       QIcon::Disabled);
    }
    return icon;
}

} // namespace numora::database
