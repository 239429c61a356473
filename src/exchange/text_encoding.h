#pragma once
// Which encoding a text file for import is in, and the bytes an export starts with.
// Files this program writes are UTF-8; older files and those of other programs are
// often Windows-1252, which any byte sequence decodes as, so it is the last resort.

#include "store/text_codec.h"

#include <QByteArray>
#include <QByteArrayView>

namespace numora::exchange {

enum class ImportEncoding { Automatic, Utf8, Windows1252 };

struct DetectedEncoding {
    store::TextEncoding encoding = store::TextEncoding::Utf8;
    qsizetype bomLength = 0; // leading bytes to skip before the first record
};

// Automatic: a UTF-8 byte order mark means UTF-8; otherwise UTF-8 when the whole file
// is valid UTF-8, else Windows-1252. A mark is skipped with UTF-8 chosen as well.
DetectedEncoding detectEncoding(QByteArrayView bytes, ImportEncoding choice);

// A file's text as the delimited-text reader takes it: the bytes after any byte order
// mark, in `encoding`. A file with a UTF-16 mark (what spreadsheets save as "Unicode
// text") comes back as UTF-8, unless the user chose Windows-1252 for it.
struct ImportText {
    QByteArray bytes;
    store::TextEncoding encoding = store::TextEncoding::Utf8;
};
ImportText importableText(const QByteArray &bytes, ImportEncoding choice);

// The bytes before the first record of an export: the mark, or nothing.
QByteArray exportPreamble(bool withByteOrderMark);

} // namespace numora::exchange
