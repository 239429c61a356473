#include "collection/open_numismat_pictures.h"

#include "collection/picture_format.h"

namespace numora::collection {

namespace {

QByteArray sizeQuery(SqliteReader &reader, const QString &table)
{
    // Older files have no titles for their pictures.
    const QByteArray title = reader.columns(table).contains(QLatin1String("title")) ? "title" : "NULL";
    return "SELECT " + title + ", length(image), typeof(image) FROM " + table.toLatin1() + " WHERE id = ?1";
}

}  // namespace

OpenNumismatPictures::Queries::Queries(SqliteReader &reader, const QString &table)
    : size(reader, sizeQuery(reader, table).constData()),
      bytes(reader, QByteArray("SELECT image FROM " + table.toLatin1() + " WHERE id = ?1").constData())
{
}

OpenNumismatPictures::OpenNumismatPictures(SqliteReader &reader, qint64 maxBytes)
    : maxBytes_(maxBytes), photos_(reader, QStringLiteral("photos")), thumbnails_(reader, QStringLiteral("images"))
{
}

SourcePicture OpenNumismatPictures::read(Table table, qint64 id, const QString &role)
{
    SourcePicture picture;
    picture.role = role;
    picture.missingReason = load(table == Table::Photos ? photos_ : thumbnails_, id, picture);
    if (!picture.missingReason.isEmpty())
        picture.bytes.clear();
    return picture;
}

QString OpenNumismatPictures::load(Queries &queries, qint64 id, SourcePicture &picture)
{
    if (!queries.size.prepared() || !queries.bytes.prepared())
        return QStringLiteral("Picture %1 cannot be read: the file has no picture table.").arg(id);
    queries.size.reset();
    queries.size.bind(1, id);
    if (!queries.size.step()) {
        if (queries.size.failed())
            return QStringLiteral("Picture %1 cannot be read: %2").arg(id).arg(queries.size.error());
        return QStringLiteral("Picture %1 is not in the file.").arg(id);
    }
    picture.caption = queries.size.text(0);
    const qint64 length = queries.size.integer(1);
    const QString storedAs = queries.size.text(2);
    if (storedAs != QLatin1String("blob") || length == 0)
        return QStringLiteral("Picture %1 holds no picture.").arg(id);
    if (length > maxBytes_)
        return QStringLiteral("Picture %1 is %2 bytes, more than the %3 bytes a picture may have.")
            .arg(id)
            .arg(length)
            .arg(maxBytes_);
    queries.bytes.reset();
    queries.bytes.bind(1, id);
    if (!queries.bytes.step())
        return QStringLiteral("Picture %1 cannot be read: %2").arg(id).arg(queries.bytes.error());
    picture.bytes = queries.bytes.blob(0);
    if (pictureFormat(picture.bytes).isEmpty())
        return QStringLiteral("Picture %1 is not a picture Numora knows (JPEG, PNG, GIF, WebP, BMP or TIFF).").arg(id);
    return {};
}

}  // namespace numora::collection
