#include "exchange/delimited_text.h"

namespace numora::exchange {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kMemoMarker = '\x03';

QByteArray withCrLfBreaks(QByteArrayView text) {
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        if (byte == kCr) {
            if (i + 1 < text.size() && text[i + 1] == kLf)
                ++i;
            result.append("\r\n");
        } else if (byte == kLf) {
            result.append("\r\n");
        } else {
            result.append(byte);
        }
    }
    return result;
}

bool needsQuotes(QByteArrayView item, char separator) {
    for (const char byte : item)
        if (byte == separator || byte == kCr || byte == kLf || byte == '"')
            return true;
    return false;
}

void appendQuoted(QByteArray &out, QByteArrayView item, char quote) {
    out.append(quote);
    for (const char byte : item) {
        out.append(byte);
        if (byte == quote)
            out.append(quote);
    }
    out.append(quote);
}

} // namespace

namespace detail {

class ItemScanner {
public:
    ItemScanner(QByteArrayView bytes, TextLayout layout, QList<bool> memoColumns)
        : bytes_(bytes), layout_(layout), memoColumns_(std::move(memoColumns)) {}

    bool atEnd() const { return pos_ >= bytes_.size(); }
    qsizetype position() const { return pos_; }

    // At the start of a line: consumes an empty line and says so.
    bool skipBlankLine() {
        if (lineEndAt(pos_) == 0)
            return false;
        pos_ += lineEndAt(pos_);
        return true;
    }

    // Reads one line's items; the position ends after its line end.
    TextRecord readLine() {
        TextRecord items;
        for (;;) {
            items.append(readItem(mayHoldMemo(items.size())));
            if (atEnd())
                return items;
            if (bytes_[pos_] == layout_.separator) {
                ++pos_;
                continue;
            }
            pos_ += lineEndAt(pos_);
            return items;
        }
    }

private:
    // The length of a line end (CR LF or LF) at `at`, else 0.
    qsizetype lineEndAt(qsizetype at) const {
        if (at >= bytes_.size())
            return 0;
        if (bytes_[at] == kLf)
            return 1;
        if (bytes_[at] == kCr && at + 1 < bytes_.size() && bytes_[at + 1] == kLf)
            return 2;
        return 0;
    }

    bool mayHoldMemo(qsizetype column) const {
        return memoColumns_.isEmpty() || (column < memoColumns_.size() && memoColumns_[column]);
    }

    bool endsItemAt(qsizetype at) const {
        return at >= bytes_.size() || bytes_[at] == layout_.separator || lineEndAt(at) > 0;
    }

    // The old memo form: everything up to the closing marker, line breaks included.
    void readMemo(QByteArray &text) {
        ++pos_;
        const qsizetype close = bytes_.indexOf(kMemoMarker, pos_);
        const qsizetype end = close < 0 ? bytes_.size() : close;
        text.append(withCrLfBreaks(bytes_.sliced(pos_, end - pos_)));
        pos_ = close < 0 ? end : end + 1;
    }

    // At a byte 3: the old memo form in a column that may hold it, else the byte dropped.
    void readMarker(QByteArray &text, bool memoColumn) {
        if (memoColumn)
            readMemo(text);
        else
            ++pos_;
    }

    QByteArray readItem(bool memoColumn) {
        QByteArray text;
        const char quote = layout_.quote();
        if (atEnd() || bytes_[pos_] != quote) {
            while (!endsItemAt(pos_)) {
                if (bytes_[pos_] == kMemoMarker) {
                    readMarker(text, memoColumn);
                    continue;
                }
                text.append(bytes_[pos_++]);
            }
            return text;
        }
        ++pos_; // opening quote
        while (!atEnd()) {
            const char byte = bytes_[pos_];
            if (byte == kMemoMarker) {
                readMarker(text, memoColumn);
                continue;
            }
            if (byte != quote) {
                text.append(byte);
                ++pos_;
                continue;
            }
            if (pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == quote) {
                text.append(quote);
                pos_ += 2;
                continue;
            }
            if (endsItemAt(pos_ + 1)) {
                ++pos_;
                return text;
            }
            // A lone quote inside the item is text; the byte after it is read as usual.
            text.append(quote);
            ++pos_;
        }
        return text; // an unclosed quote runs to the end of the file
    }

    QByteArrayView bytes_;
    TextLayout layout_;
    QList<bool> memoColumns_;
    qsizetype pos_ = 0;
};

} // namespace detail

namespace {

bool isReserved(char byte) { return byte == kCr || byte == kLf || byte == kMemoMarker; }

} // namespace

bool TextLayout::usable() const {
    return separator != 0 && !isReserved(separator) && !isReserved(delimiter) &&
           separator != quote();
}

QByteArray writeTextRecord(const TextRecord &items, TextLayout layout, const QList<bool> &oldMemoForm) {
    QByteArray out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out.append(layout.separator);
        QByteArray item = withCrLfBreaks(items[i]);
        // A lone empty item written bare would be a blank line, which reading skips.
        if (i < oldMemoForm.size() && oldMemoForm[i]) {
            item.removeIf([](char byte) { return byte == kMemoMarker; });
            if (layout.delimiter != 0)
                out.append(layout.delimiter);
            out.append(kMemoMarker).append(item).append(kMemoMarker);
            if (layout.delimiter != 0)
                out.append(layout.delimiter);
        } else if (layout.delimiter != 0)
            appendQuoted(out, item, layout.delimiter);
        else if (needsQuotes(item, layout.separator) || (item.isEmpty() && items.size() == 1))
            appendQuoted(out, item, '"');
        else
            out.append(item);
    }
    out.append("\r\n");
    return out;
}

TextRecordReader::TextRecordReader(QByteArrayView bytes, TextLayout layout, int columnCount, QList<bool> memoColumns)
    : bytes_(bytes), columnCount_(columnCount),
      scanner_(std::make_unique<detail::ItemScanner>(bytes, layout, std::move(memoColumns))) {}

TextRecordReader::~TextRecordReader() = default;

std::optional<TextRecord> TextRecordReader::next() {
    while (!scanner_->atEnd()) {
        if (scanner_->skipBlankLine()) {
            ++counts_.blankLines;
            continue;
        }
        line_ += int(bytes_.sliced(counted_, scanner_->position() - counted_).count(kLf));
        counted_ = scanner_->position();
        TextRecord items = scanner_->readLine();
        if (items.size() < columnCount_)
            ++counts_.shortRows;
        else if (items.size() > columnCount_)
            ++counts_.longRows;
        items.resize(columnCount_);
        return items;
    }
    return std::nullopt;
}

TextReadResult readTextRecords(QByteArrayView bytes, TextLayout layout, int columnCount, QList<bool> memoColumns) {
    TextReadResult result;
    TextRecordReader reader(bytes, layout, columnCount, std::move(memoColumns));
    while (std::optional<TextRecord> items = reader.next()) {
        result.lines.append(reader.line());
        result.records.append(std::move(*items));
    }
    result.shortRows = reader.counts().shortRows;
    result.longRows = reader.counts().longRows;
    result.blankLines = reader.counts().blankLines;
    return result;
}

} // namespace numora::exchange
