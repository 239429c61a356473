#pragma once
// A raw field of fixed size inside a value stream: a record of numbers, flags and text
// buffers at fixed offsets, copied as one block with no tag. Numbers are little-endian.
// A text buffer is a length byte and the text's UTF-8 bytes, cut at a character boundary
// to fit; the rest of the buffer, like every byte no field covers, is written as 0, so the
// same definition always gives the same bytes.
//
// Reading never fails: a block is read whole (or the stream fails before it), and a
// damaged length byte can only claim bytes of the buffer it heads.

#include <QByteArray>
#include <QString>

namespace numora {

class ValueReader;
class ValueWriter;

// Bytes of a text buffer, its length byte included.
constexpr int kTextBufferBytes = 256;

class RawBlock {
public:
    // A block of `size` zero bytes.
    explicit RawBlock(int size);
    // The next `size` bytes of `reader`; throws StreamError when fewer are left.
    static RawBlock read(ValueReader &reader, int size);
    void write(ValueWriter &writer) const;

    void setUInt8(int offset, quint8 value);
    void setFlag(int offset, bool value) { setUInt8(offset, value ? 1 : 0); }
    void setInt32(int offset, qint32 value);
    void setText(int offset, const QString &text);

    quint8 uint8(int offset) const;
    // Any byte but 0 is set.
    bool flag(int offset) const { return uint8(offset) != 0; }
    qint32 int32(int offset) const;
    QString text(int offset) const;

    const QByteArray &bytes() const { return bytes_; }

private:
    explicit RawBlock(QByteArray bytes) : bytes_(std::move(bytes)) {}

    QByteArray bytes_;
};

} // namespace numora
