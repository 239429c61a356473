#pragma once
// Delimited text files that spreadsheets and scripts read and write: one record per
// line, items between a separator byte, optionally wrapped in a delimiter byte. The
// export and import commands use the writer and the reader; both work on bytes that
// the caller has already encoded, so the separator, the delimiter and the encoding are
// parameters of one run and nothing process-wide changes.
//
// Every value survives a round trip: a value holding the separator, the quote, CR or
// LF is quoted and its quotes doubled, so it can never shift or split a row.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace numora::exchange {

struct TextLayout {
    char separator = '\t';
    // 0: items are bare, and only an item that needs it is wrapped in '"'.
    char delimiter = 0;

    // The byte that opens a quoted item when reading.
    char quote() const { return delimiter != 0 ? delimiter : '"'; }
    // A layout the reader can take apart again: a separator, and neither byte a line
    // break, the old memo marker or the other's byte. The options window offers OK only then.
    bool usable() const;
};

using TextRecord = QList<QByteArray>;

// One record's bytes, ending CR LF. Line breaks inside an item (CR LF, LF or CR) are
// written as CR LF, which is what spreadsheets expect inside a quoted cell.
QByteArray writeTextRecord(const TextRecord &items, TextLayout layout);

struct TextReadResult {
    QList<TextRecord> records; // each exactly columnCount items long
    QList<int> lines;          // the line (1-based) each record begins on
    int shortRows = 0;         // lines with fewer items: the missing ones read empty
    int longRows = 0;          // lines with more items: the extra ones are ignored
    int blankLines = 0;        // skipped
};

// Reads every record of `bytes`. A line is one record; a quoted item may span lines,
// and its line breaks come back as CR LF. The old form of a memo item, its text between
// two bytes 3, is read too, and the markers are dropped. A last line needs no line end.
[[nodiscard]] TextReadResult readTextRecords(QByteArrayView bytes, TextLayout layout,
                                             int columnCount);

} // namespace numora::exchange
