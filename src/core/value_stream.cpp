#include "core/value_stream.h"

#include "core/log_categories.h"
#include "core/whole_file.h"
#include "store/text_codec.h"

#include <QFile>
#include <QtEndian>

namespace numora {

StreamError::StreamError(const QString &message) : std::runtime_error(message.toStdString()) {}

QByteArray shortTextBytes(const QString &text)
{
    return store::TextCodec(store::TextEncoding::Utf8).encodeFitting(text, kShortTextMaxBytes);
}

QStringView cutAtCharacter(QStringView text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    return text.first(maxLength > 0 && text[maxLength - 1].isHighSurrogate() ? maxLength - 1 : maxLength);
}

// ValueWriter

void ValueWriter::writeInteger(qint32 value)
{
    if (value >= -128 && value <= 127) {
        writeRawUInt8(tag::Int8);
        writeRawUInt8(quint8(qint8(value)));
    } else if (value >= -32768 && value <= 32767) {
        writeRawUInt8(tag::Int16);
        writeRawInt16(qint16(value));
    } else {
        writeRawUInt8(tag::Int32);
        writeRawInt32(value);
    }
}

void ValueWriter::writeString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= kShortTextMaxBytes) {
        writeRawUInt8(tag::ShortString);
        writeRawUInt8(quint8(utf8.size()));
    } else {
        writeRawUInt8(tag::LongString);
        writeRawInt32(qint32(utf8.size()));
    }
    writeRaw(utf8);
}

void ValueWriter::writeShortText(const QString &text)
{
    const QByteArray bytes = shortTextBytes(text);
    writeRawUInt8(quint8(bytes.size()));
    writeRaw(bytes);
}

void ValueWriter::writeRaw(QByteArrayView bytes) { bytes_.append(bytes); }

void ValueWriter::writeRawUInt8(quint8 value) { bytes_.append(char(value)); }

void ValueWriter::writeRawInt16(qint16 value)
{
    char buffer[2];
    qToLittleEndian(value, buffer);
    writeRaw(QByteArrayView(buffer, 2));
}

void ValueWriter::writeRawInt32(qint32 value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    writeRaw(QByteArrayView(buffer, 4));
}

void ValueWriter::writeStringList(const QStringList &texts)
{
    beginList();
    for (const QString &text : texts)
        writeString(text);
    endList();
}

void ValueWriter::beginList() { writeRawUInt8(tag::ListBegin); }

void ValueWriter::endList() { writeRawUInt8(tag::EndOfList); }

// ValueReader

void ValueReader::fail(const QString &message)
{
    position_ = bytes_.size();
    throw StreamError(message);
}

QByteArray ValueReader::readRaw(qsizetype size)
{
    if (size < 0 || size > bytes_.size() - position_)
        fail(QStringLiteral("The settings file ends in the middle of a value."));
    const QByteArray result = bytes_.mid(position_, size);
    position_ += size;
    return result;
}

quint8 ValueReader::readRawUInt8() { return quint8(readRaw(1).at(0)); }

qint16 ValueReader::readRawInt16() { return qFromLittleEndian<qint16>(readRaw(2).constData()); }

qint32 ValueReader::readRawInt32() { return qFromLittleEndian<qint32>(readRaw(4).constData()); }

quint8 ValueReader::readTag() { return readRawUInt8(); }

qint32 ValueReader::readInteger()
{
    switch (readTag()) {
    case tag::Int8:
        return qint8(readRawUInt8());
    case tag::Int16:
        return readRawInt16();
    case tag::Int32:
        return readRawInt32();
    default:
        fail(QStringLiteral("The settings file holds another value where a number belongs."));
    }
}

QString ValueReader::readString(qsizetype maxLength)
{
    QString text;
    switch (readTag()) {
    case tag::ShortString:
        text = QString::fromUtf8(readRaw(readRawUInt8()));
        break;
    case tag::LongString:
        // Read as unsigned so a damaged length can only fail, never go negative.
        text = QString::fromUtf8(readRaw(qsizetype(quint32(readRawInt32()))));
        break;
    default:
        fail(QStringLiteral("The settings file holds another value where a text belongs."));
    }
    if (text.size() > maxLength)
        text = cutAtCharacter(text, maxLength).toString();
    return text;
}

QByteArray ValueReader::readShortTextBytes() { return readRaw(readRawUInt8()); }

QString ValueReader::readShortText() { return QString::fromUtf8(readShortTextBytes()); }

void ValueReader::readListBegin()
{
    if (readTag() != tag::ListBegin)
        fail(QStringLiteral("The settings file does not start a list where one belongs."));
}

bool ValueReader::atListEnd()
{
    if (atEnd())
        fail(QStringLiteral("The settings file ends inside a list."));
    return quint8(bytes_.at(position_)) == tag::EndOfList;
}

void ValueReader::readListEnd()
{
    if (readTag() != tag::EndOfList)
        fail(QStringLiteral("The settings file does not end a list where one ends."));
}

void ValueReader::readStringList(QStringList &texts, qsizetype maxLength)
{
    readListBegin();
    while (!atListEnd())
        texts << readString(maxLength);
    readListEnd();
}

bool readList(ValueReader &reader, const std::function<void(ValueReader &)> &readItem)
{
    try {
        reader.readListBegin();
        while (!reader.atListEnd()) {
            const qsizetype before = reader.position();
            readItem(reader);
            if (reader.position() == before)
                return false;
        }
        reader.readListEnd();
        return true;
    } catch (const StreamError &) {
        return false;
    }
}

std::optional<QByteArray> readSettingsFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool writeSettingsFile(const QString &path, const QByteArray &bytes)
{
    // Callers tell the user which settings could not be saved; the reason goes to the log.
    if (const FileWritten written = writeWholeFile(path, bytes); !written) {
        qCWarning(lcSettings) << "Could not write" << path << ":" << written.failure;
        return false;
    }
    return true;
}

bool readListFile(const QString &path, const std::function<void(ValueReader &)> &readItem)
{
    const std::optional<QByteArray> bytes = readSettingsFile(path);
    if (!bytes)
        return false;
    ValueReader reader(*bytes);
    return readList(reader, readItem);
}

bool writeListFile(const QString &path, const std::function<void(ValueWriter &)> &writeItems)
{
    ValueWriter writer;
    writer.beginList();
    writeItems(writer);
    writer.endList();
    return writeSettingsFile(path, writer.bytes());
}

} // namespace numora
