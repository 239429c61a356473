#include "collection/tellico_entry.h"

#include "collection/collection_xml.h"

#include <algorithm>

namespace numora::collection {

namespace {

QString padded(const QString &part, int width)
{
    bool isNumber = false;
    const int number = part.toInt(&isNumber);
    return isNumber && number >= 0 ? QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'))
                                   : part;
}

const XmlNode *child(const XmlNode &node, QLatin1StringView name)
{
    for (const XmlNode &c : node.children) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

QString singleValue(const XmlNode &node)
{
    if (node.children.isEmpty())
        return node.text.trimmed();
    const XmlNode *year = child(node, QLatin1StringView("year"));
    const XmlNode *month = child(node, QLatin1StringView("month"));
    const XmlNode *day = child(node, QLatin1StringView("day"));
    if (year != nullptr || month != nullptr || day != nullptr) {
        return tellicoDate(year ? year->text.trimmed() : QString(),
                           month ? month->text.trimmed() : QString(),
                           day ? day->text.trimmed() : QString());
    }
    return rowsValue(node);
}

} // namespace

QString tellicoDate(const QString &year, const QString &month, const QString &day)
{
    QStringList parts;
    if (!year.isEmpty())
        parts += padded(year, 4);
    if (!month.isEmpty())
        parts += padded(month, 2);
    if (!day.isEmpty())
        parts += padded(day, 2);
    return parts.join(QLatin1Char('-'));
}

TellicoEntry readTellicoEntry(QXmlStreamReader &reader, TellicoFields &fields, bool learn)
{
    QList<std::pair<qsizetype, QString>> found;
    TellicoEntry entry;
    while (reader.readNextStartElement()) {
        // Three levels: a table's container, its rows and their columns.
        const XmlNode node = readNode(reader, 3);
        qsizetype index = fields.find(node.name);
        const bool plural = index < 0 && node.name.endsWith(QLatin1Char('s'));
        if (plural)
            index = fields.find(node.name.chopped(1));
        if (index < 0) {
            if (!learn)
                continue;
            fields.declare(TellicoField{node.name, node.name, 1, 0});
            index = fields.find(node.name);
        }
        const QString value = plural ? rowsValue(node) : singleValue(node);
        if (value.isEmpty())
            continue;
        if (fields[index].isImage())
            entry.images += {index, value};
        else
            found += {index, value};
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[index, value] : found)
        entry.values += {fields[index].name, value};
    entry.values = joinRepeatedKeys(std::move(entry.values));
    return entry;
}

} // namespace numora::collection
