#include "collection/picture_placement.h"

#include <QBuffer>
#include <QImageReader>

namespace numora::collection {

namespace {

// Asks the picture's header only, so a coin's pictures are not decoded to be placed.
bool fieldsCanShow(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).canRead();
}

// The first picture the fields can show with this role (any role when empty), other than
// `skip`, and not the list thumbnail some programs keep beside the real pictures.
int firstShown(const QList<SourcePicture> &pictures, const QList<bool> &shown, const QString &role, int skip)
{
    for (int i = 0; i < pictures.size(); ++i)
        if (i != skip && shown[i] && (role.isEmpty() ? pictures[i].role != u"thumbnail" : pictures[i].role == role))
            return i;
    return -1;
}

}  // namespace

QString pictureLabel(const SourcePicture &picture)
{
    return picture.caption.isEmpty() ? picture.role : picture.caption;
}

PicturePlan planPictures(const QList<SourcePicture> &pictures)
{
    QList<bool> shown;
    for (const SourcePicture &picture : pictures)
        shown << (!picture.bytes.isEmpty() && fieldsCanShow(picture.bytes));
    int front = firstShown(pictures, shown, QStringLiteral("obverse"), -1);
    if (front < 0)
        front = firstShown(pictures, shown, {}, -1);
    if (front < 0)
        front = firstShown(pictures, shown, QStringLiteral("thumbnail"), -1);
    const int back = front < 0 ? -1 : firstShown(pictures, shown, QStringLiteral("reverse"), front);

    PicturePlan plan;
    if (front >= 0) {
        plan.small = pictures[front].bytes;
        ++plan.placed;
    }
    if (back >= 0) {
        plan.large = pictures[back].bytes;
        ++plan.placed;
    } else {
        plan.large = plan.small; // a coin without its reverse shows its obverse wherever pictures show
    }
    for (int i = 0; i < pictures.size(); ++i) {
        if (pictures[i].bytes.isEmpty())
            plan.notes << QStringLiteral("Picture \"%1\" could not be read: %2")
                              .arg(pictureLabel(pictures[i]), pictures[i].missingReason);
        else if (i != front && i != back)
            plan.asFiles << i;
    }
    return plan;
}

}  // namespace numora::collection
