#pragma once
// The base64 pictures inside a Tellico XML. They follow the entries, so the first pass over
// the file sets each aside as a file of its own (named by its order, never by the id the
// file gives it) or keeps the reason it could not be, and the second pass takes them
// back by id as it reaches the entries that name them.
#include "collection/collection_source.h"

#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <memory>

namespace numora::collection {

class TellicoInlineImages {
public:
    // Takes the current <image> element, leaving the reader on its end.
    void take(QXmlStreamReader &reader);

    // Fills the picture from the image of that id; false when the XML holds none.
    bool find(const QString &id, SourcePicture &picture) const;

private:
    std::unique_ptr<QTemporaryDir> folder_;
    QHash<QString, QString> paths_;
    QHash<QString, QString> reasons_;
};

} // namespace numora::collection
