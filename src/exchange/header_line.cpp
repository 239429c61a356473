#include "exchange/header_line.h"

#include <QFile>

#include <algorithm>

namespace numora::exchange {

namespace {

// Plenty for the lines a preview shows; a header longer than this is no header.
constexpr qint64 kHeadBytes = 64 * 1024;

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

// A name as it compares: without a byte order mark, surrounding quotes, the label's
// colon, extra blanks or letter case.
QString nameKey(QString text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text = text.simplified();
    while (text.size() >= 2 && isQuote(text.front()) && text.back() == text.front())
        text = text.sliced(1, text.size() - 2).simplified();
    if (text.endsWith(u':'))
        text.chop(1);
    return text.simplified().toCaseFolded();
}

} // namespace

bool isHeaderLine(const QStringList &items, const QStringList &names)
{
    QStringList keys;
    for (const QString &name : names)
        if (const QString key = nameKey(name); !key.isEmpty())
            keys << key;
    bool named = false;
    for (const QString &item : items) {
        const QString key = nameKey(item);
        if (key.isEmpty())
            continue;
        if (!keys.contains(key))
            return false;
        named = true;
    }
    return named;
}

QStringList firstLineItems(const ImportText &text, TextLayout layout)
{
    if (!layout.usable())
        return {};
    // As many items as the first line could hold; a quoted separator only leaves the
    // last ones empty.
    const qsizetype lineEnd = text.bytes.indexOf('\n');
    const QByteArrayView line = QByteArrayView(text.bytes).first(lineEnd < 0 ? text.bytes.size() : lineEnd);
    TextRecordReader reader(text.bytes, layout, int(line.count(layout.separator)) + 1);
    const std::optional<TextRecord> items = reader.next();
    QStringList result;
    if (!items)
        return result;
    const store::TextCodec codec(text.encoding);
    for (const QByteArray &item : *items)
        result << codec.decode(item);
    return result;
}

QStringList leadingLines(const ImportText &text, int count)
{
    const store::TextCodec codec(text.encoding);
    QStringList lines;
    qsizetype from = 0;
    while (lines.size() < count && from < text.bytes.size()) {
        qsizetype end = text.bytes.indexOf('\n', from);
        if (end < 0)
            end = text.bytes.size();
        QByteArrayView line = QByteArrayView(text.bytes).sliced(from, end - from);
        if (line.endsWith('\r'))
            line.chop(1);
        lines << codec.decode(line);
        from = end + 1;
    }
    return lines;
}

QByteArray fileHead(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray head = file.read(kHeadBytes);
    if (!file.atEnd())
        head.truncate(head.lastIndexOf('\n') + 1);
    return head;
}

} // namespace numora::exchange
