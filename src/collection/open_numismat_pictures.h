#pragma once
// The pictures of an OpenNumismat file, fetched one at a time by id: photos(id, title,
// image) for the sides, the edge and the extra photos, images(id, image) for the list
// thumbnail. A picture's size is asked of SQLite before its bytes, so a file that claims a
// huge picture costs nothing to refuse.

#include "collection/collection_source.h"
#include "collection/sqlite_reader.h"

namespace numora::collection {

class OpenNumismatPictures {
public:
    OpenNumismatPictures(SqliteReader &reader, qint64 maxBytes);

    enum class Table { Photos, Thumbnails };
    SourcePicture read(Table table, qint64 id, const QString &role);

private:
    struct Queries {
        Queries(SqliteReader &reader, const QString &table);
        SqliteStatement size;
        SqliteStatement bytes;
    };
    QString load(Queries &queries, qint64 id, SourcePicture &picture);

    qint64 maxBytes_;
    Queries photos_;
    Queries thumbnails_;
};

}  // namespace numora::collection
