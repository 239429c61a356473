#include "print/label_sheet.h"

#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace numora::print {

namespace {

// The rows (or columns) of labels that can touch the band [0, extent) of the sheet, as a
// range of indexes below `count`. Computed, not searched: a damaged definition may
// ask for millions of positions.
std::pair<qint64, qint64> visibleRange(double first, double pitch, double size, qint64 count,
                                       double extent)
{
    if (count <= 0)
        return {0, 0};
    if (pitch <= 0) // every label at or before the first one's place
        return {0, std::min<qint64>(count, first + size > 0 && first < extent ? 1 : 0)};
    const double from = std::floor((0 - size - first) / pitch);
    const double to = std::ceil((extent - first) / pitch);
    const qint64 begin = qint64(std::clamp(from, 0.0, double(count)));
    const qint64 end = qint64(std::clamp(to, 0.0, double(count)));
    return {begin, std::max(begin, end)};
}

} // namespace

QRectF LabelSheet::labelRect(qint64 position) const
{
    const qint64 across64 = std::max(across, 1);
    const qint64 row = position / across64;
    const qint64 column = position % across64;
    return QRectF(firstLabel
                      + QPointF(double(column) * pitch.width(), double(row) * pitch.height()),
                  labelSize);
}

QPainterPath labelOutline(LabelOutline outline, const QRectF &label)
{
    QPainterPath path;
    switch (outline) {
    case LabelOutline::RoundRect:
        path.addRoundedRect(label, kLabelCornerRadius, kLabelCornerRadius);
        break;
    case LabelOutline::Rectangle:
        path.addRect(label);
        break;
    case LabelOutline::Ellipse:
        path.addEllipse(label);
        break;
    }
    return path;
}

void paintLabelOutlines(QPainter &painter, const LabelSheet &sheet, QSizeF sheetInches,
                        double dotsPerInch)
{
    const auto [firstRow, endRow] =
        visibleRange(sheet.firstLabel.y(), sheet.pitch.height(), sheet.labelSize.height(),
                     sheet.down, sheetInches.height());
    const auto [firstColumn, endColumn] =
        visibleRange(sheet.firstLabel.x(), sheet.pitch.width(), sheet.labelSize.width(),
                     sheet.across, sheetInches.width());
    painter.save();
    QPen pen(Qt::gray);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QTransform toDots = QTransform::fromScale(dotsPerInch, dotsPerInch);
    for (qint64 row = firstRow; row < endRow; ++row) {
        for (qint64 column = firstColumn; column < endColumn; ++column)
            painter.drawPath(toDots.map(
                labelOutline(sheet.outline, sheet.labelRect(row * sheet.across + column))));
    }
    painter.restore();
}

LabelSheetService::LabelSheetService(PageWriter &writer, const LabelSheet &sheet, Steps steps,
                                     qint64 firstPosition)
    : writer_(writer), sheet_(sheet), steps_(std::move(steps)),
      nextPosition_(std::max<qint64>(firstPosition, 0))
{}

bool LabelSheetService::body()
{
    const qint64 positions = sheet_.positions();
    if (sheet_.across <= 0 || sheet_.down <= 0 || sheet_.labelSize.isEmpty())
        return false;
    for (qint64 position = nextPosition_; position < positions; ++position) {
        const QRectF label = sheet_.labelRect(position);
        writer_.setOrigin(label.topLeft(), label);
        steps_.printLabel(sheet_.labelSize);
        writer_.setOrigin({}, {});
        if (!steps_.labelAfter())
            return false;
    }
    // The skip of the first sheet is behind us: every later sheet starts at its first label.
    nextPosition_ = 0;
    return true;
}

} // namespace numora::print
