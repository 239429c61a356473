#pragma once
// Which of a record's pictures go into the two picture fields, and which are kept as
// files. The large field shows the obverse and the reverse side by side, so the whole
// coin is seen at once in the form and in print; the small field, which the list and
// the form's corner show, gets the obverse alone, scaled down. A side that the large
// field could hold only scaled down is kept as a file as well, as is every other picture.

#include "collection/collection_source.h"
#include "collection/picture_format.h"

#include <QImage>
#include <QList>
#include <QStringList>

namespace numora::collection {

// The large picture's longer side at most: two 1024-pixel sides still fit unscaled.
inline constexpr int kLargestPictureSide = 2048;
inline constexpr int kSmallPictureSide = 160;

struct PicturePlan {
    QImage small;
    QImage large;
    int placed = 0;     // source pictures shown in the fields
    int converted = 0;  // of those, pictures that were not bitmaps
    QList<int> asFiles; // indices of the pictures to write as files
    QStringList notes;  // lines for pictures the source could not give
};

PicturePlan planPictures(const QList<SourcePicture> &pictures);

// How the Notes name a picture: its caption, else its role.
QString pictureLabel(const SourcePicture &picture);

}  // namespace numora::collection
