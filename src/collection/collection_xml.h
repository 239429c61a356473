#pragma once
// What the XML readers share: the checks made before the first element, the message a
// damaged file gives, and the one form tables and lists of values take.
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <utility>

namespace numora::collection {

// The most an XML collection may take, unpacked: far beyond any real collection's text,
// yet a bound on what a damaged or hostile file can make a reader parse.
inline constexpr qint64 kMaxCollectionXmlBytes = 512 * 1024 * 1024;

// Reads up to the root element. Entity declarations are refused there: neither program
// writes them, and a few nested ones can swell a small file beyond any memory.
[[nodiscard]] bool enterRoot(QXmlStreamReader &reader, QString &error);

// Moves to the next element called `name` among the current element's children, passing
// the others whole; false at the end of the children or when the XML fails.
[[nodiscard]] bool nextChildNamed(QXmlStreamReader &reader, QLatin1String name);

// Why reading stopped, as the collector is told: the device's own failure (a part that
// unpacks too large, a read error) before the XML's.
QString xmlFailure(const QXmlStreamReader &reader, const QIODevice &device);

// An element and what it holds, a few levels deep: the values of both programs are text,
// lists of text, or rows of columns.
struct XmlNode {
    QString name;
    QString text;
    QList<XmlNode> children;
};
// Reads the current element to its end; deeper elements than `depth` count as text.
XmlNode readNode(QXmlStreamReader &reader, int depth);
// The node's children as rows, each child's own children (or its text) the columns.
QString rowsValue(const XmlNode &node);

// Values sorted by field, a field given twice (as an attribute and an element, or as one
// value and a list) made one, its values joined with "; ".
QList<std::pair<QString, QString>> joinRepeatedKeys(QList<std::pair<QString, QString>> sorted);

// Rows of columns as one value: "a - b; c - d", empty columns left out.
QString joinRows(const QList<QStringList> &rows);

} // namespace numora::collection
