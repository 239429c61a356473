/*
 * Reads and writes settings files that hold one item per line. Reading takes the bytes from
 * readSettingsFile, decodes them as UTF-8 or else as Windows-1252, turns "\r\n" into "\n", and
 * splits the text within LineBounds. Writing joins the lines as UTF-8, each ending in "\n", and
 * hands them to writeSettingsFile.
 */
#include "settings/text_lines.h"

#include "core/value_stream.h"
#include "store/text_codec.h"

#include <QStringDecoder>

namespace numora::settings {

namespace {

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // A single invalid UTF-8 sequence makes the whole file decode as Windows-1252.
    if (!utf8.hasError())
        return text;
    return store::TextCodec(store::TextEncoding::Windows1252).decode(bytes);
}

} // namespace

std::optional<QStringList> readTextLines(const QString &path, LineBounds bounds)
{
    const std::optional<QByteArray> bytes = readSettingsFile(path);
    if (!bytes)
        return std::nullopt;
    QString text = decodeText(*bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Dropping one final line end makes "a\nb\n" give two lines, not three.
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty())
        return QStringList();
    QStringList lines;
    for (const QStringView line : QStringView(text).tokenize(u'\n')) {
        if (lines.size() == bounds.lines)
            break;
        lines << cutAtCharacter(line, bounds.length).toString();
    }
    return lines;
}

bool writeTextLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    return writeSettingsFile(path, bytes);
}

} // namespace numora::settings
