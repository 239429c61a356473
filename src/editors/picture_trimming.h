#pragma once
// Trimming and turning a picture in its field, as pure functions the field's menu calls:
// cropping to a rectangle, quarter turns, finding the coin on a scanner bed, and the
// mapping from where the user pointed on the shown picture to the picture's own pixels.
//
// A scan of a flatbed holds a plain bed with one or more coins on it. The bed's colour is
// taken from the picture's border (the median of each channel, so dust and a stray bright
// edge at the border do not move it); a pixel belongs to a coin when one of its channels
// differs from the bed by more than the tolerance. Several coins are several connected
// objects: Fit keeps the one the user pointed at, else the largest, since dust and
// scratches on the glass are small objects and the coin is what the collector scanned.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace numora::editors {

// The part of the picture inside `area`, clipped to the picture; a null image when the
// area misses the picture altogether.
QImage cropPicture(const QImage &picture, const QRect &area);

// The picture turned by `quarterTurns` quarter turns, clockwise for positive numbers
// (Rotate Right), anticlockwise for negative ones. Every pixel is kept exactly.
QImage turnPicture(const QImage &picture, int quarterTurns);

struct CoinSearch {
    // The largest difference of one colour channel from the bed that still counts as bed:
    // scanner beds are not evenly lit, and a coin's rim is not far from a dark bed.
    int tolerance = 40;
    // Space kept around the coin, in hundredths of the coin's larger side, at least one pixel.
    int marginPercent = 5;
    // Where the user pointed, in picture pixels: the object there is the one kept.
    std::optional<QPoint> pointedAt;
};

// The rectangle to crop to for the coin `search` chooses, its margin included and clipped
// to the picture; nothing when no pixel stands out from the bed (an empty bed, a picture
// of one colour, a one-pixel picture).
std::optional<QRect> coinArea(const QImage &picture, const CoinSearch &search = {});

// The picture pixel under `point` of a view showing the whole picture scaled to `view`;
// nothing when the point is outside the view.
std::optional<QPoint> picturePointInView(QPoint point, QSize view, QSize picture);

// The picture pixels a rectangle drawn on such a view covers: every pixel it touches,
// so a rectangle drawn over a shrunken picture loses none of the coin's edge. Clipped
// to the picture; empty when the rectangle is.
QRect pictureAreaInView(const QRect &area, QSize view, QSize picture);

} // namespace numora::editors
