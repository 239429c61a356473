#include "collection/tellico_inline_images.h"

#include "collection/source_pictures.h"
#include "collection/zip_archive.h"

#include <QFile>
#include <QSaveFile>

namespace numora::collection {

void TellicoInlineImages::take(QXmlStreamReader &reader)
{
    const QString id = reader.attributes().value(QLatin1String("id")).toString();
    const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
    if (id.isEmpty() || reasons_.contains(id) || paths_.contains(id))
        return;
    // Base64 takes four characters for three bytes.
    const qint64 claimed = qint64(text.size()) / 4 * 3;
    if (claimed > kMaxSourcePictureBytes + 3) {
        reasons_.insert(id, pictureTooLarge(id, mebibytes(claimed)));
        return;
    }
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    if (!folder_)
        folder_ = std::make_unique<QTemporaryDir>();
    QSaveFile file(folder_->filePath(QString::number(paths_.size() + reasons_.size())));
    if (!folder_->isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        reasons_.insert(
            id, QStringLiteral("The picture \"%1\" could not be set aside while reading: %2.")
                    .arg(id, folder_->isValid() ? file.errorString() : folder_->errorString()));
        return;
    }
    paths_.insert(id, file.fileName());
}

bool TellicoInlineImages::find(const QString &id, SourcePicture &picture) const
{
    if (reasons_.contains(id)) {
        picture.missingReason = reasons_.value(id);
        return true;
    }
    if (!paths_.contains(id))
        return false;
    QFile file(paths_.value(id));
    if (!file.open(QIODevice::ReadOnly)) {
        picture.missingReason =
            QStringLiteral("The picture \"%1\" set aside while reading cannot be read back: %2.")
                .arg(id, file.errorString());
        return true;
    }
    takePicture(picture, file.readAll(), id);
    return true;
}

} // namespace numora::collection
