#include "core/raw_block.h"

#include "core/value_stream.h"

#include <QtEndian>

namespace numora {

RawBlock::RawBlock(int size) : bytes_(size, '\0') {}

RawBlock RawBlock::read(ValueReader &reader, int size) { return RawBlock(reader.readRaw(size)); }

void RawBlock::write(ValueWriter &writer) const { writer.writeRaw(bytes_); }

void RawBlock::setUInt8(int offset, quint8 value) { bytes_[offset] = char(value); }

void RawBlock::setInt32(int offset, qint32 value) { qToLittleEndian(value, bytes_.data() + offset); }

void RawBlock::setText(int offset, const QString &text)
{
    const QByteArray utf8 = shortTextBytes(text);
    bytes_.replace(offset, kTextBufferBytes, QByteArray(kTextBufferBytes, '\0'));
    setUInt8(offset, quint8(utf8.size()));
    bytes_.replace(offset + 1, utf8.size(), utf8);
}

quint8 RawBlock::uint8(int offset) const { return quint8(bytes_.at(offset)); }

qint32 RawBlock::int32(int offset) const { return qFromLittleEndian<qint32>(bytes_.constData() + offset); }

QString RawBlock::text(int offset) const
{
    return QString::fromUtf8(bytes_.mid(offset + 1, uint8(offset)));
}

} // namespace numora
