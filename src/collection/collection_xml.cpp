#include "collection/collection_xml.h"

#include "collection/zip_archive.h"

#include <QFileDevice>

namespace numora::collection {

bool enterRoot(QXmlStreamReader &reader, QString &error)
{
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty()) {
                error = QStringLiteral(
                    "The file declares XML entities of its own, which no catalogue "
                    "program writes; it is not read, as they can swell it beyond memory.");
                return false;
            }
            break;
        case QXmlStreamReader::StartElement:
            return true;
        default:
            break;
        }
    }
    return false;
}

bool nextChildNamed(QXmlStreamReader &reader, QLatin1String name)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == name)
            return true;
        reader.skipCurrentElement();
    }
    return false;
}

QString xmlFailure(const QXmlStreamReader &reader, const QIODevice &device)
{
    const auto *entry = dynamic_cast<const ZipEntryDevice *>(&device);
    const auto *file = dynamic_cast<const QFileDevice *>(&device);
    if ((entry != nullptr && entry->failed())
        || (file != nullptr && file->error() != QFileDevice::NoError))
        return QStringLiteral("The collection cannot be read: %1.").arg(device.errorString());
    if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral(
                   "The collection ends early, at line %1: the file is incomplete, perhaps cut "
                   "short while it was copied.")
            .arg(reader.lineNumber());
    return QStringLiteral("The collection is damaged at line %1: %2.")
        .arg(reader.lineNumber())
        .arg(reader.errorString());
}

QList<std::pair<QString, QString>> joinRepeatedKeys(QList<std::pair<QString, QString>> sorted)
{
    QList<std::pair<QString, QString>> joined;
    for (auto &[key, value] : sorted) {
        if (!joined.isEmpty() && joined.last().first == key)
            joined.last().second += QStringLiteral("; ") + value;
        else
            joined += {std::move(key), std::move(value)};
    }
    return joined;
}

QString joinRows(const QList<QStringList> &rows)
{
    QStringList joined;
    for (const QStringList &row : rows) {
        QStringList columns;
        for (const QString &column : row) {
            if (!column.trimmed().isEmpty())
                columns += column.trimmed();
        }
        if (!columns.isEmpty())
            joined += columns.join(QStringLiteral(" - "));
    }
    return joined.join(QStringLiteral("; "));
}

XmlNode readNode(QXmlStreamReader &reader, int depth)
{
    XmlNode node{reader.name().toString(), {}, {}};
    if (depth <= 0) {
        node.text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        return node;
    }
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            node.text += reader.text();
            break;
        case QXmlStreamReader::StartElement:
            node.children += readNode(reader, depth - 1);
            break;
        case QXmlStreamReader::EndElement:
            return node;
        default:
            break;
        }
    }
    return node;
}

QString rowsValue(const XmlNode &node)
{
    QList<QStringList> rows;
    for (const XmlNode &row : node.children) {
        QStringList columns;
        for (const XmlNode &column : row.children)
            columns += column.text;
        rows += row.children.isEmpty() ? QStringList{row.text} : columns;
    }
    return joinRows(rows);
}

} // namespace numora::collection
