#include "exchange/text_encoding.h"

#include <QStringDecoder>

#include <optional>

namespace numora::exchange {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

bool startsWithBom(QByteArrayView bytes) { return bytes.startsWith(QByteArrayView(kUtf8Bom)); }

bool isValidUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

std::optional<QStringConverter::Encoding> utf16ByMark(QByteArrayView bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return QStringConverter::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

} // namespace

DetectedEncoding detectEncoding(QByteArrayView bytes, ImportEncoding choice) {
    const qsizetype bom = startsWithBom(bytes) ? 3 : 0;
    switch (choice) {
    case ImportEncoding::Windows1252:
        return {store::TextEncoding::Windows1252, 0};
    case ImportEncoding::Utf8:
        return {store::TextEncoding::Utf8, bom};
    case ImportEncoding::Automatic:
        break;
    }
    if (bom > 0 || isValidUtf8(bytes))
        return {store::TextEncoding::Utf8, bom};
    return {store::TextEncoding::Windows1252, 0};
}

ImportText importableText(const QByteArray &bytes, ImportEncoding choice) {
    if (choice != ImportEncoding::Windows1252) {
        if (const std::optional<QStringConverter::Encoding> utf16 = utf16ByMark(bytes)) {
            // An odd last byte or a lone surrogate becomes U+FFFD, which the import then
            // stores as it stores any other character.
            QStringDecoder decoder(*utf16, QStringDecoder::Flag::Stateless);
            return {QString(decoder.decode(QByteArrayView(bytes).sliced(2))).toUtf8(), store::TextEncoding::Utf8};
        }
    }
    const DetectedEncoding detected = detectEncoding(bytes, choice);
    return {bytes.sliced(detected.bomLength), detected.encoding};
}

QByteArray exportPreamble(bool withByteOrderMark) {
    return withByteOrderMark ? QByteArray(kUtf8Bom) : QByteArray();
}

} // namespace numora::exchange
