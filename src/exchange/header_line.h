#pragma once
// Whether the first line of a file for import names the fields instead of holding a
// record. Spreadsheets and other programs write a header of their own: the labels the
// user sees or the table's column names, in any letter case, with or without the label's
// colon, often padded or quoted. A line is taken for a header only when every item it
// has names a field, so a record that happens to hold one name in one field stays a
// record. The import window presets its "first line is a header" box from this and
// shows the file's first lines, so the user can see and overrule the guess.

#include "exchange/delimited_text.h"
#include "exchange/text_encoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace numora::exchange {

// `items`: the line's items as text; `names`: every name a field goes by (the labels and
// the column names). Empty items are allowed (a header may leave a column unnamed), but
// a line with no item at all is no header.
[[nodiscard]] bool isHeaderLine(const QStringList &items, const QStringList &names);

// The items of the first record of `text`, split as `layout` reads them.
[[nodiscard]] QStringList firstLineItems(const ImportText &text, TextLayout layout);

// At most `count` lines from the start of `text`, as they stand in the file.
[[nodiscard]] QStringList leadingLines(const ImportText &text, int count);

// The start of the file at `path`, enough for a preview and the header: whole lines
// only, so a character cut at the end cannot change how the encoding is guessed. Empty
// when the file cannot be read (the import itself says why).
[[nodiscard]] QByteArray fileHead(const QString &path);

} // namespace numora::exchange
