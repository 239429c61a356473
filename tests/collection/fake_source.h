#pragma once
// A collection held in memory, streamed as a reader streams a file, that can go bad at a
// chosen record as a truncated file does.

#include "collection/collection_source.h"

#include <QBuffer>
#include <QImage>

#include <functional>

namespace numora::test {

class FakeSource : public collection::CollectionSource {
public:
    FakeSource(QString format, QList<collection::SourceField> fields, QList<collection::SourceRecord> records)
        : format_(std::move(format)), fields_(std::move(fields)), records_(std::move(records))
    {
    }

    // The record at this 0-based position is not there: the file failed before it.
    int failAt = -1;
    // Called before each record is read, with its 0-based position: what the user does
    // meanwhile.
    std::function<void(qsizetype)> beforeRecord = {};

    QString formatName() const override { return format_; }
    QList<collection::SourceField> fields() const override { return fields_; }
    std::optional<qint64> recordCount() const override { return records_.size(); }
    collection::ReadStatus next(collection::SourceRecord &record) override
    {
        if (beforeRecord)
            beforeRecord(next_);
        if (next_ == failAt)
            return collection::ReadStatus::Failed;
        if (next_ >= records_.size())
            return collection::ReadStatus::End;
        record = records_[next_++];
        return collection::ReadStatus::Record;
    }
    QString error() const override { return QStringLiteral("The file ends in the middle of a record."); }

private:
    QString format_;
    QList<collection::SourceField> fields_;
    QList<collection::SourceRecord> records_;
    qsizetype next_ = 0;
};

// A picture of one colour in the given format ("PNG", "JPG", "WEBP", "BMP").
inline QByteArray encodedPicture(QSize size, QColor colour, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}

}  // namespace numora::test
