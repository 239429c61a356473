#pragma once
// The label-sheet service of the print engine: a sheet of equal labels in rows and
// columns, each label printed as a little page of its own. For each position, row by row,
// the page writer's origin moves to the label's corner and everything drawn is clipped to
// the label, so positions inside a label are relative to its corner and nothing reaches a
// neighbour. A printout of labels gives the service its two steps: print one label, and
// say whether another label follows. It knows nothing of records.
//
// The outline of each label belongs to the preview only: paper has its labels already cut.
// So the outlines are not drawn into the pages (which the preview's Print replays to
// paper) but painted over them by the preview.

#include "print/page_writer.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QPainter;

namespace numora::print {

enum class LabelOutline { RoundRect, Rectangle, Ellipse };

// Corner radius of the round rectangle outline.
inline constexpr double kLabelCornerRadius = 0.2;

// In inches from the sheet's corner.
struct LabelSheet {
    QSizeF labelSize;
    QSizeF pitch; // from one label's corner to the next one's, across and down
    QPointF firstLabel;
    int across = 0;
    int down = 0;
    LabelOutline outline = LabelOutline::RoundRect;

    qint64 positions() const { return qint64(across) * down; }
    // 0-based, row by row: row (position / across), column (position % across).
    QRectF labelRect(qint64 position) const;
};

// The outline of one label.
QPainterPath labelOutline(LabelOutline outline, const QRectF &label);
// Paints the outline of every label position that lies on a sheet of `sheetInches`,
// `dotsPerInch` device units to the inch, as paintPage does.
void paintLabelOutlines(QPainter &painter, const LabelSheet &sheet, QSizeF sheetInches,
                        double dotsPerInch);

class LabelSheetService {
public:
    struct Steps {
        // Prints the label whose corner is the origin now and whose size the band is.
        std::function<void(QSizeF labelSize)> printLabel;
        // Whether another label follows.
        std::function<bool()> labelAfter;
    };

    // The first sheet starts at `firstPosition` (0-based); the positions before it stay
    // blank and are no labels at all.
    LabelSheetService(PageWriter &writer, const LabelSheet &sheet, Steps steps,
                      qint64 firstPosition);

    // The page body: the labels of one sheet. Answers whether another sheet is needed. A
    // sheet without positions prints nothing and needs none.
    bool body();

private:
    PageWriter &writer_;
    LabelSheet sheet_;
    Steps steps_;
    qint64 nextPosition_;
};

} // namespace numora::print
