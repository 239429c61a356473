#include "print/print_surface.h"

#include "print/qt_font.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <utility>
#include <vector>

namespace numora::print {

namespace {

// Draws in the units fonts are sized in, so a run is laid out exactly as it was measured
// and only the painter's scale differs from one device to the next.
class PagePainter {
public:
    explicit PagePainter(QPainter &painter) : painter_(painter) { painter_.setPen(pen_); }

    void operator()(const TextRun &run)
    {
        if (run.text.isEmpty())
            return;
        // Font and pen are set before the clip's state is saved, so restoring it leaves
        // them as remembered.
        useFont(run.font);
        usePen(run.colour, pen_.widthF());
        const bool clipped = run.clip.isValid();
        if (clipped) {
            painter_.save();
            painter_.setClipRect(dots(run.clip), Qt::IntersectClip);
        }
        painter_.drawText(dots(run.baseline), run.text);
        if (clipped)
            painter_.restore();
    }

    void operator()(const LineItem &line)
    {
        // Width 0 is the device's thinnest line, a cosmetic pen of one device dot.
        usePen(Qt::black, line.width * kFontDotsPerInch);
        painter_.drawLine(dots(line.from), dots(line.to));
    }

    void operator()(const PictureItem &picture)
    {
        painter_.drawImage(dots(picture.target), picture.image);
    }

    void operator()(const ShadeItem &shade) { painter_.fillRect(dots(shade.rect), shade.colour); }

private:
    static QPointF dots(QPointF inches) { return inches * kFontDotsPerInch; }
    static QRectF dots(const QRectF &inches)
    {
        return QRectF(dots(inches.topLeft()), inches.size() * kFontDotsPerInch);
    }

    // Pens and fonts are set only when they change: each change is written into a PDF.
    void usePen(const QColor &colour, double width)
    {
        if (pen_.color() == colour && pen_.widthF() == width)
            return;
        pen_.setColor(colour);
        pen_.setWidthF(width);
        painter_.setPen(pen_);
    }

    void useFont(const FontSpec &wanted)
    {
        if (current_ < fonts_.size() && fonts_[current_].first == wanted)
            return;
        const auto known = std::find_if(fonts_.begin(), fonts_.end(),
                                        [&](const auto &font) { return font.first == wanted; });
        current_ = size_t(known - fonts_.begin());
        if (known == fonts_.end())
            fonts_.emplace_back(wanted, qtFontOf(wanted));
        painter_.setFont(fonts_[current_].second);
    }

    QPainter &painter_;
    QPen pen_{Qt::black, 0, Qt::SolidLine, Qt::FlatCap};
    std::vector<std::pair<FontSpec, QFont>> fonts_;
    size_t current_ = 0; // into fonts_, none while fonts_ is empty
};

} // namespace

void paintPage(QPainter &painter, const RecordedPage &page, double dotsPerInch)
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    painter.scale(dotsPerInch / kFontDotsPerInch, dotsPerInch / kFontDotsPerInch);
    PagePainter draw(painter);
    for (const PageItem &item : page.items)
        std::visit(draw, item);
    painter.restore();
}

} // namespace numora::print
