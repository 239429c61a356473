#pragma once
// Pictures a reader takes from files and parts of files: each is checked to be a picture by
// its first bytes and refused above kMaxSourcePictureBytes before it is read whole, so a
// reader never holds a huge or foreign file. A refused picture carries its reason and its
// record is still imported.
#include "collection/collection_source.h"
#include "collection/picture_format.h"

namespace numora::collection {

// Keeps `bytes` in the picture when they are a picture, else says why not. `name` is what
// the collector knows the picture by (its file or its name in the collection).
void takePicture(SourcePicture &picture, QByteArray bytes, const QString &name);

// Reads a picture from a regular file.
void readPictureFile(SourcePicture &picture, const QString &path);

// The reason given for a picture the cap refuses.
QString pictureTooLarge(const QString &name, const QString &size);

} // namespace numora::collection
