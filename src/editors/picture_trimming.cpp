#include "editors/picture_trimming.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace numora::editors {

namespace {

// The median of each channel over the border pixels.
QRgb bedColour(const QImage &picture)
{
    std::array<std::vector<int>, 3> channels;
    const auto take = [&](int x, int y) {
        const QRgb pixel = picture.pixel(x, y);
        channels[0].push_back(qRed(pixel));
        channels[1].push_back(qGreen(pixel));
        channels[2].push_back(qBlue(pixel));
    };
    const int right = picture.width() - 1, bottom = picture.height() - 1;
    for (int x = 0; x <= right; ++x) {
        take(x, 0);
        if (bottom > 0)
            take(x, bottom);
    }
    for (int y = 1; y < bottom; ++y) {
        take(0, y);
        if (right > 0)
            take(right, y);
    }
    std::array<int, 3> median{};
    for (size_t c = 0; c < channels.size(); ++c) {
        std::vector<int> &values = channels[c];
        const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        median[c] = *middle;
    }
    return qRgb(median[0], median[1], median[2]);
}

bool standsOut(QRgb pixel, QRgb bed, int tolerance)
{
    return std::abs(qRed(pixel) - qRed(bed)) > tolerance || std::abs(qGreen(pixel) - qGreen(bed)) > tolerance ||
           std::abs(qBlue(pixel) - qBlue(bed)) > tolerance;
}

struct PictureObject {
    qsizetype pixels = 0;
    QRect bounds;
};

// The pixels that stand out, row by row; each is cleared once an object claims it.
class ObjectMask {
public:
    ObjectMask(const QImage &picture, QRgb bed, int tolerance)
        : width_(picture.width()), height_(picture.height()), marked_(size_t(width_) * size_t(height_))
    {
        for (int y = 0; y < height_; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
            for (int x = 0; x < width_; ++x)
                marked_[index(x, y)] = standsOut(line[x], bed, tolerance);
        }
    }

    bool isMarked(int x, int y) const { return marked_[index(x, y)]; }

    // Claims the object (eight neighbours apart at most) holding the marked pixel (x, y).
    PictureObject claim(int x, int y)
    {
        PictureObject object;
        std::vector<QPoint> pending{{x, y}};
        marked_[index(x, y)] = false;
        while (!pending.empty()) {
            const QPoint at = pending.back();
            pending.pop_back();
            ++object.pixels;
            object.bounds |= QRect(at, QSize(1, 1));
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = at.x() + dx, ny = at.y() + dy;
                    if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_ || !marked_[index(nx, ny)])
                        continue;
                    marked_[index(nx, ny)] = false;
                    pending.emplace_back(nx, ny);
                }
        }
        return object;
    }

    // The object with the most pixels; the first found of equals.
    std::optional<PictureObject> claimLargest()
    {
        std::optional<PictureObject> largest;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (isMarked(x, y)) {
                    const PictureObject object = claim(x, y);
                    if (!largest || object.pixels > largest->pixels)
                        largest = object;
                }
        return largest;
    }

private:
    size_t index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }

    int width_, height_;
    std::vector<bool> marked_;
};

qint64 scaledDown(qint64 value, qint64 to, qint64 from)
{
    return value * to / from;
}

qint64 scaledUp(qint64 value, qint64 to, qint64 from)
{
    return (value * to + from - 1) / from;
}

} // namespace

QImage cropPicture(const QImage &picture, const QRect &area)
{
    const QRect kept = area.intersected(picture.rect());
    if (kept.isEmpty())
        return {};
    return picture.copy(kept);
}

QImage turnPicture(const QImage &picture, int quarterTurns)
{
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0 || picture.isNull())
        return picture;
    // Qt turns by whole quarters pixel for pixel, without resampling.
    return picture.transformed(QTransform().rotate(90.0 * turns));
}

std::optional<QRect> coinArea(const QImage &picture, const CoinSearch &search)
{
    if (picture.isNull())
        return std::nullopt;
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    ObjectMask mask(pixels, bedColour(pixels), search.tolerance);
    std::optional<PictureObject> coin;
    if (search.pointedAt && pixels.rect().contains(*search.pointedAt) &&
        mask.isMarked(search.pointedAt->x(), search.pointedAt->y()))
        coin = mask.claim(search.pointedAt->x(), search.pointedAt->y());
    else
        coin = mask.claimLargest();
    if (!coin)
        return std::nullopt;
    const int side = std::max(coin->bounds.width(), coin->bounds.height());
    const int margin = std::max(1, (side * search.marginPercent + 99) / 100);
    return coin->bounds.adjusted(-margin, -margin, margin, margin).intersected(picture.rect());
}

std::optional<QPoint> picturePointInView(QPoint point, QSize view, QSize picture)
{
    if (view.isEmpty() || picture.isEmpty() || !QRect(QPoint(), view).contains(point))
        return std::nullopt;
    return QPoint(int(scaledDown(point.x(), picture.width(), view.width())),
                  int(scaledDown(point.y(), picture.height(), view.height())));
}

QRect pictureAreaInView(const QRect &area, QSize view, QSize picture)
{
    const QRect drawn = area.intersected(QRect(QPoint(), view));
    if (drawn.isEmpty() || picture.isEmpty())
        return {};
    const auto left = int(scaledDown(drawn.left(), picture.width(), view.width()));
    const auto top = int(scaledDown(drawn.top(), picture.height(), view.height()));
    const auto right = int(scaledUp(drawn.left() + drawn.width(), picture.width(), view.width()));
    const auto bottom = int(scaledUp(drawn.top() + drawn.height(), picture.height(), view.height()));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace numora::editors
