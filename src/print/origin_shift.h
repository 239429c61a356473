#pragma once
// Moves what is drawn by an offset and clips it to a band of the sheet: labels print each
// label as a little page of its own, and nothing of one label may reach its neighbour.
// Items that fall wholly outside the band are not drawn at all.

#include "print/print_surface.h"

#include <optional>

namespace numora::print {

class OriginShift {
public:
    // An empty band clears the shift.
    void set(QPointF offset, const QRectF &band);
    bool active() const { return band_.isValid() && !band_.isEmpty(); }

    std::optional<TextRun> apply(TextRun run) const;
    std::optional<LineItem> apply(LineItem line) const;
    std::optional<PictureItem> apply(PictureItem picture) const;
    std::optional<ShadeItem> apply(ShadeItem shade) const;

private:
    QPointF offset_;
    QRectF band_;
};

} // namespace numora::print
