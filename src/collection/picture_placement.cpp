#include "collection/picture_placement.h"

#include <QPainter>

#include <optional>

namespace numora::collection {

namespace {

struct Decoded {
    int index = -1;
    QImage image;
};

std::optional<Decoded> firstWithRole(const QList<SourcePicture> &pictures, const QList<QImage> &images,
                                     const QString &role, int skip)
{
    for (int i = 0; i < pictures.size(); ++i)
        if (i != skip && !images[i].isNull() && (role.isEmpty() || pictures[i].role == role))
            return Decoded{i, images[i]};
    return std::nullopt;
}

QImage sideBySide(const QImage &left, const QImage &right)
{
    QImage joined(left.width() + right.width(), std::max(left.height(), right.height()), QImage::Format_RGB32);
    joined.fill(Qt::white);
    QPainter painter(&joined);
    painter.drawImage(0, 0, left);
    painter.drawImage(left.width(), 0, right);
    return joined;
}

bool fitsUnscaled(const QImage &image, int side)
{
    return image.width() <= side && image.height() <= side;
}

QImage scaledToFit(const QImage &image, int side)
{
    return fitsUnscaled(image, side) ? image : image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QString pictureLabel(const SourcePicture &picture)
{
    return picture.caption.isEmpty() ? picture.role : picture.caption;
}

PicturePlan planPictures(const QList<SourcePicture> &pictures)
{
    PicturePlan plan;
    QList<QImage> images;
    for (const SourcePicture &picture : pictures)
        images << (picture.bytes.isEmpty() ? QImage() : QImage::fromData(picture.bytes));
    std::optional<Decoded> front = firstWithRole(pictures, images, QStringLiteral("obverse"), -1);
    if (!front)
        front = firstWithRole(pictures, images, {}, -1);
    const std::optional<Decoded> back =
        front ? firstWithRole(pictures, images, QStringLiteral("reverse"), front->index) : std::nullopt;

    QList<bool> inField(pictures.size(), false);
    if (front) {
        const QImage whole = back ? sideBySide(front->image, back->image) : front->image;
        const bool unscaled = fitsUnscaled(whole, kLargestPictureSide);
        plan.large = scaledToFit(whole, kLargestPictureSide);
        plan.small = scaledToFit(front->image, kSmallPictureSide);
        for (const std::optional<Decoded> &side : {front, back}) {
            if (!side)
                continue;
            ++plan.placed;
            if (pictureExtension(pictures[side->index].bytes) != u"bmp")
                ++plan.converted;
            inField[side->index] = unscaled;
        }
    }
    for (int i = 0; i < pictures.size(); ++i) {
        if (pictures[i].bytes.isEmpty())
            plan.notes << QStringLiteral("Picture \"%1\" could not be read: %2")
                              .arg(pictureLabel(pictures[i]), pictures[i].missingReason);
        else if (!inField[i])
            plan.asFiles << i;
    }
    return plan;
}

}  // namespace numora::collection
