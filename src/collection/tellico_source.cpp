// A Tellico collection: tellico.xml (bookcase.xml before Tellico 0.13) inside a ZIP beside
// its images/<id>, or the XML alone with the images base64 inside it; images may also sit
// in "<name>_files/" beside the file. The XML is read twice, streamed both times: a first
// pass learns the fields, counts the entries, checks the whole file and sets the XML's
// own images aside (they follow the entries), so the second pass can hand out each record
// with its pictures without ever holding the collection in memory.
#include "collection/collection_source.h"
#include "collection/collection_xml.h"
#include "collection/source_pictures.h"
#include "collection/tellico_entry.h"
#include "collection/tellico_fields.h"
#include "collection/tellico_inline_images.h"
#include "collection/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace numora::collection {

namespace {

// Where the collection's XML comes from: a part of the ZIP or the file itself.
class TellicoFile {
public:
    static std::optional<TellicoFile> open(const QString &path, QString &error)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("The file \"%1\" cannot be opened: %2.")
                        .arg(path, file.errorString());
            return std::nullopt;
        }
        TellicoFile opened;
        opened.path_ = path;
        if (!file.peek(2).startsWith("PK"))
            return opened;
        QString why;
        opened.zip_ = ZipArchive::open(path, why);
        if (!opened.zip_) {
            error = QStringLiteral("The Tellico file cannot be read: %1.").arg(why);
            return std::nullopt;
        }
        for (const char *name : {"tellico.xml", "bookcase.xml"}) {
            if (opened.zip_->contains(QLatin1String(name))) {
                opened.xmlEntry_ = QLatin1String(name);
                return opened;
            }
        }
        error = QStringLiteral(
            "The file is a ZIP but not a Tellico collection: it holds no tellico.xml.");
        return std::nullopt;
    }

    std::unique_ptr<QIODevice> xml(QString &error) const
    {
        if (zip_) {
            QString why;
            std::unique_ptr<QIODevice> device =
                zip_->stream(xmlEntry_, kMaxCollectionXmlBytes, why);
            if (!device)
                error = QStringLiteral("The Tellico file cannot be read: %1.").arg(why);
            return device;
        }
        auto file = std::make_unique<QFile>(path_);
        if (!file->open(QIODevice::ReadOnly)) {
            error = QStringLiteral("The file \"%1\" cannot be opened: %2.")
                        .arg(path_, file->errorString());
            return nullptr;
        }
        if (file->size() > kMaxCollectionXmlBytes) {
            error =
                QStringLiteral("The file is %1, more than the %2 Numora reads as one collection.")
                    .arg(mebibytes(file->size()), mebibytes(kMaxCollectionXmlBytes));
            return nullptr;
        }
        return file;
    }

    const ZipArchive *zip() const { return zip_.get(); }
    QString path() const { return path_; }

private:
    TellicoFile() = default;
    QString path_;
    std::shared_ptr<ZipArchive> zip_;
    QString xmlEntry_;
};

bool isRoot(QXmlStreamReader &reader)
{
    return reader.name() == QLatin1String("tellico") || reader.name() == QLatin1String("bookcase");
}

// Moves a reader that has entered the root onto <collection>.
bool enterCollection(QXmlStreamReader &reader)
{
    return nextChildNamed(reader, QLatin1String("collection"));
}

void readFields(QXmlStreamReader &reader, TellicoFields &fields)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("field")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            const QString name = attributes.value(QLatin1String("name")).toString();
            if (name == QLatin1String("_default")) {
                for (const TellicoField &field : tellicoCoinFields())
                    fields.declare(field);
            } else if (!name.isEmpty()) {
                QString title = attributes.value(QLatin1String("title")).toString();
                fields.declare(TellicoField{name, title.isEmpty() ? name : title,
                                            attributes.value(QLatin1String("type")).toInt(),
                                            attributes.value(QLatin1String("flags")).toInt()});
            }
        }
        reader.skipCurrentElement();
    }
}

class TellicoSource : public CollectionSource {
public:
    TellicoSource(TellicoFile file, TellicoFields fields, qint64 count,
                  std::unique_ptr<TellicoInlineImages> images)
        : file_(std::move(file)), fields_(std::move(fields)), count_(count),
          images_(std::move(images))
    {
        const QFileInfo info(file_.path());
        filesFolder_ = info.dir().filePath(info.completeBaseName() + QStringLiteral("_files"));
    }

    // Positions the second pass on the collection's first child; the first pass has
    // already checked that it is there.
    [[nodiscard]] bool start(QString &error)
    {
        device_ = file_.xml(error);
        if (!device_)
            return false;
        reader_.setDevice(device_.get());
        if (!enterRoot(reader_, error) || !enterCollection(reader_)) {
            error = xmlFailure(reader_, *device_);
            return false;
        }
        return true;
    }

    QString formatName() const override { return QStringLiteral("Tellico"); }
    QList<SourceField> fields() const override
    {
        QList<SourceField> shown;
        for (const TellicoField &field : fields_.list()) {
            if (!field.isImage())
                shown += SourceField{field.name, field.title};
        }
        return shown;
    }
    std::optional<qint64> recordCount() const override { return count_; }
    QString error() const override { return error_; }

    ReadStatus next(SourceRecord &record) override
    {
        if (!error_.isEmpty())
            return ReadStatus::Failed;
        if (nextChildNamed(reader_, QLatin1String("entry"))) {
            TellicoEntry entry = readTellicoEntry(reader_, fields_, false);
            if (!reader_.hasError()) {
                record = SourceRecord{std::move(entry.values), {}, {}};
                for (const auto &[index, id] : entry.images)
                    record.pictures += picture(fields_[index], id);
                return ReadStatus::Record;
            }
        }
        if (!reader_.hasError())
            return ReadStatus::End;
        error_ = xmlFailure(reader_, *device_);
        return ReadStatus::Failed;
    }

private:
    SourcePicture picture(const TellicoField &field, const QString &id) const
    {
        SourcePicture picture{field.name, field.title, {}, {}};
        // Ids are file names Tellico made; one that climbs out of its folder is not followed.
        if (id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\'))
            || id == QLatin1String("..") || id == QLatin1String(".")) {
            picture.missingReason =
                QStringLiteral(
                    "The picture name \"%1\" is not a plain file name, so it was not followed.")
                    .arg(id);
            return picture;
        }
        const QString entry = QStringLiteral("images/") + id;
        if (file_.zip() != nullptr && file_.zip()->contains(entry)) {
            ZipArchive::Entry bytes = file_.zip()->read(entry, kMaxSourcePictureBytes);
            if (bytes.error.isEmpty())
                takePicture(picture, std::move(bytes.bytes), id);
            else
                picture.missingReason =
                    QStringLiteral("The picture \"%1\" cannot be taken: %2.").arg(id, bytes.error);
            return picture;
        }
        const QFileInfo beside(QDir(filesFolder_).filePath(id));
        if (beside.exists()
            && beside.canonicalFilePath().startsWith(QFileInfo(filesFolder_).canonicalFilePath()
                                                     + '/')) {
            readPictureFile(picture, beside.filePath());
            return picture;
        }
        if (images_ && images_->find(id, picture))
            return picture;
        picture.missingReason =
            QStringLiteral("The picture \"%1\" is neither in the file nor in the folder \"%2\".")
                .arg(id, filesFolder_);
        return picture;
    }

    TellicoFile file_;
    TellicoFields fields_;
    qint64 count_;
    std::unique_ptr<TellicoInlineImages> images_;
    QString filesFolder_;
    std::unique_ptr<QIODevice> device_;
    QXmlStreamReader reader_;
    QString error_;
};

} // namespace

OpenedSource openTellico(const QString &path)
{
    QString error;
    std::optional<TellicoFile> file = TellicoFile::open(path, error);
    if (!file)
        return {nullptr, error, false};
    std::unique_ptr<QIODevice> device = file->xml(error);
    if (!device)
        return {nullptr, error, false};

    QXmlStreamReader reader(device.get());
    if (!enterRoot(reader, error))
        return {nullptr, error.isEmpty() ? xmlFailure(reader, *device) : error, false};
    if (!isRoot(reader))
        return {nullptr, QStringLiteral("The file is not a Tellico collection."), false};
    if (!enterCollection(reader)) {
        return {nullptr,
                reader.hasError() ? xmlFailure(reader, *device)
                                  : QStringLiteral("The Tellico file holds no collection."),
                false};
    }
    const QString refusal =
        tellicoCollectionRefusal(reader.attributes().value(QLatin1String("type")).toString());
    if (!refusal.isEmpty())
        return {nullptr, refusal, false};

    TellicoFields fields;
    qint64 count = 0;
    auto images = std::make_unique<TellicoInlineImages>();
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("fields")) {
            readFields(reader, fields);
        } else if (reader.name() == QLatin1String("entry")) {
            (void)readTellicoEntry(reader, fields, true);
            ++count;
        } else if (reader.name() == QLatin1String("images")) {
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("image"))
                    images->take(reader);
                else
                    reader.skipCurrentElement();
            }
        } else {
            reader.skipCurrentElement();
        }
    }
    if (reader.hasError())
        return {nullptr, xmlFailure(reader, *device), false};
    // A part of the ZIP must be closed before the ZIP itself, which the source then owns.
    reader.setDevice(nullptr);
    device.reset();

    auto source = std::make_unique<TellicoSource>(std::move(*file), std::move(fields), count,
                                                  std::move(images));
    if (!source->start(error))
        return {nullptr, error, false};
    return {std::move(source), {}, false};
}

} // namespace numora::collection
