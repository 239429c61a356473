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

#include <memory>
#include <optional>

namespace numora::exchange {

namespace detail {
class ItemScanner;
}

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
// written as CR LF, which is what spreadsheets expect inside a quoted cell. An item marked
// in `oldMemoForm` is written the old way instead: byte 3, its text, byte 3, inside the
// delimiter when there is one and never quoted or escaped, since the older readers take
// everything up to the second byte 3 as the memo (a byte 3 of the text is dropped).
QByteArray writeTextRecord(const TextRecord &items, TextLayout layout, const QList<bool> &oldMemoForm = {});

struct TextRowCounts {
    int shortRows = 0;  // lines with fewer items: the missing ones read empty
    int longRows = 0;   // lines with more items: the extra ones are ignored
    int blankLines = 0; // skipped
};

// Reads the records of `bytes` one at a time. A line is one record; a quoted item may
// span lines, and its line breaks come back as CR LF. The old form of a memo item, its
// text between two bytes 3, is read too, and the markers are dropped: in the columns
// `memoColumns` marks (every column when it is empty). Elsewhere a byte 3 is dropped, so
// a stray one cannot take the rest of the file for a memo. A last line needs
// no line end. An import takes records from it as it stores them: a million records
// held at once as items would take gigabytes.
class TextRecordReader {
public:
    TextRecordReader(QByteArrayView bytes, TextLayout layout, int columnCount, QList<bool> memoColumns = {});
    ~TextRecordReader();
    TextRecordReader(const TextRecordReader &) = delete;
    TextRecordReader &operator=(const TextRecordReader &) = delete;

    // The next record, exactly columnCount items long; none past the last.
    [[nodiscard]] std::optional<TextRecord> next();
    int line() const { return line_; } // the line (1-based) the last record begins on
    const TextRowCounts &counts() const { return counts_; }

private:
    QByteArrayView bytes_;
    int columnCount_;
    std::unique_ptr<detail::ItemScanner> scanner_;
    int line_ = 1;
    qsizetype counted_ = 0; // line ends before this position are in line_
    TextRowCounts counts_;
};

struct TextReadResult : TextRowCounts {
    QList<TextRecord> records; // each exactly columnCount items long
    QList<int> lines;          // the line (1-based) each record begins on
};

// Every record of `bytes` at once, as TextRecordReader reads them.
[[nodiscard]] TextReadResult readTextRecords(QByteArrayView bytes, TextLayout layout,
                                             int columnCount, QList<bool> memoColumns = {});

} // namespace numora::exchange
