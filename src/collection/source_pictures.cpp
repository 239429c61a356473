#include "collection/source_pictures.h"

#include "collection/zip_archive.h"

#include <QFile>
#include <QFileInfo>

namespace numora::collection {

QString pictureTooLarge(const QString &name, const QString &size)
{
    return QStringLiteral(
               "The picture \"%1\" is %2, larger than the %3 Numora takes for one picture.")
        .arg(name, size, mebibytes(kMaxSourcePictureBytes));
}

void takePicture(SourcePicture &picture, QByteArray bytes, const QString &name)
{
    if (pictureFormat(bytes).isEmpty()) {
        picture.bytes.clear();
        picture.missingReason =
            QStringLiteral(
                "\"%1\" holds no picture Numora knows (JPEG, PNG, GIF, WebP, BMP or TIFF).")
                .arg(name);
        return;
    }
    picture.bytes = std::move(bytes);
    picture.missingReason.clear();
}

void readPictureFile(SourcePicture &picture, const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        picture.missingReason = QStringLiteral("The picture file \"%1\" is not there.").arg(path);
        return;
    }
    // Devices and pipes never end; folders are no pictures.
    if (!info.isFile()) {
        picture.missingReason =
            QStringLiteral("\"%1\" is not a picture file, so it was not read.").arg(path);
        return;
    }
    if (info.size() > kMaxSourcePictureBytes) {
        picture.missingReason = pictureTooLarge(path, mebibytes(info.size()));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        picture.missingReason = QStringLiteral("The picture file \"%1\" cannot be read: %2.")
                                    .arg(path, file.errorString());
        return;
    }
    // The file may have grown since its size was taken.
    QByteArray bytes = file.read(kMaxSourcePictureBytes + 1);
    if (bytes.size() > kMaxSourcePictureBytes) {
        picture.missingReason = pictureTooLarge(path, mebibytes(bytes.size()));
        return;
    }
    if (file.error() != QFileDevice::NoError) {
        picture.missingReason = QStringLiteral("The picture file \"%1\" cannot be read: %2.")
                                    .arg(path, file.errorString());
        return;
    }
    takePicture(picture, std::move(bytes), path);
}

} // namespace numora::collection
