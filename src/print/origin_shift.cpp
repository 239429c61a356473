#include "print/origin_shift.h"

#include <QtMath>

#include <utility>

namespace numora::print {

namespace {

// The part of the segment from `from` to `to` inside `box` (Liang and Barsky).
std::optional<std::pair<QPointF, QPointF>> clipSegment(QPointF from, QPointF to, const QRectF &box)
{
    const QPointF delta = to - from;
    double enter = 0;
    double leave = 1;
    const auto narrow = [&](double towards, double room) {
        if (towards == 0)
            return room >= 0;
        const double at = room / towards;
        if (towards < 0)
            enter = std::max(enter, at);
        else
            leave = std::min(leave, at);
        return enter <= leave;
    };
    if (!narrow(-delta.x(), from.x() - box.left()) || !narrow(delta.x(), box.right() - from.x())
        || !narrow(-delta.y(), from.y() - box.top()) || !narrow(delta.y(), box.bottom() - from.y()))
        return std::nullopt;
    return std::pair{from + delta * enter, from + delta * leave};
}

} // namespace

void OriginShift::set(QPointF offset, const QRectF &band)
{
    if (band.isValid() && !band.isEmpty()) {
        offset_ = offset;
        band_ = band;
    } else {
        offset_ = {};
        band_ = {};
    }
}

std::optional<TextRun> OriginShift::apply(TextRun run) const
{
    if (!active())
        return run;
    run.baseline += offset_;
    run.clip = run.clip.isValid() ? run.clip.translated(offset_) & band_ : band_;
    if (run.clip.isEmpty())
        return std::nullopt;
    return run;
}

std::optional<LineItem> OriginShift::apply(LineItem line) const
{
    if (!active())
        return line;
    const auto inside = clipSegment(line.from + offset_, line.to + offset_, band_);
    if (!inside)
        return std::nullopt;
    line.from = inside->first;
    line.to = inside->second;
    return line;
}

std::optional<PictureItem> OriginShift::apply(PictureItem picture) const
{
    if (!active())
        return picture;
    const QRectF target = picture.target.translated(offset_);
    const QRectF visible = target & band_;
    if (visible.isEmpty() || picture.image.isNull())
        return std::nullopt;
    if (visible != target) {
        // Only the visible part of the picture goes to the device, cut in image pixels.
        const double xScale = picture.image.width() / target.width();
        const double yScale = picture.image.height() / target.height();
        const QRect source = QRectF((visible.left() - target.left()) * xScale,
                                    (visible.top() - target.top()) * yScale,
                                    visible.width() * xScale, visible.height() * yScale)
                                 .toAlignedRect()
                                 .intersected(picture.image.rect());
        if (source.isEmpty())
            return std::nullopt;
        picture.image = picture.image.copy(source);
    }
    picture.target = visible;
    return picture;
}

std::optional<ShadeItem> OriginShift::apply(ShadeItem shade) const
{
    if (!active())
        return shade;
    shade.rect = shade.rect.translated(offset_) & band_;
    if (shade.rect.isEmpty())
        return std::nullopt;
    return shade;
}

} // namespace numora::print
