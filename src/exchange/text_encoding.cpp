#include "exchange/text_encoding.h"

#include <QStringDecoder>

namespace numora::exchange {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

bool startsWithBom(QByteArrayView bytes) { return bytes.startsWith(QByteArrayView(kUtf8Bom)); }

bool isValidUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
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

QByteArray exportPreamble(bool withByteOrderMark) {
    return withByteOrderMark ? QByteArray(kUtf8Bom) : QByteArray();
}

} // namespace numora::exchange
