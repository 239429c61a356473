#pragma once
// Which of a record's pictures go into the two picture fields, and which are kept as
// files. The obverse goes into the small picture field and the reverse into the large
// one, each as the source holds it: the picture fields show JPEG, PNG, GIF, WebP and TIFF
// as they show their own bitmaps, so a collection's pictures come over without loss, and a
// collection of thousands of coins is not held up decoding and encoding every picture.
// Every other picture, and one the fields could not show, is kept as a file.

#include "collection/collection_source.h"
#include "collection/picture_format.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace numora::collection {

struct PicturePlan {
    QByteArray small;   // the obverse, or the first picture when none is called so
    QByteArray large;   // the reverse, else the small one again
    int placed = 0;     // source pictures in the fields
    QList<int> asFiles; // indices of the pictures to write as files
    QStringList notes;  // lines for pictures the source could not give
};

PicturePlan planPictures(const QList<SourcePicture> &pictures);

// How the Notes name a picture: its caption, else its role.
QString pictureLabel(const SourcePicture &picture);

}  // namespace numora::collection
