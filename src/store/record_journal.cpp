#include "store/record_journal.h"

#include "store/posix_io.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace numora::store {

namespace {

constexpr QByteArrayView Magic = "NRBK";
constexpr qint64 PageSize = 4096;
constexpr qint64 OffsetAt = 4;
constexpr qint64 LengthAt = 12;
constexpr qint64 HashAt = 16;
constexpr qint64 HashSize = 20; // SHA-1 of the offset, the length and both images
constexpr qint64 ImagesAt = HashAt + HashSize;

QByteArray hashOf(QByteArrayView bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1); }

// Whether `found` is the new image's start and the old image's rest, cut where the
// disk's sectors meet. Only such bytes are put back: a journal left beside files that
// replaced the ones it was written for (a table deleted and made anew) then touches
// nothing.
bool isCutBetween(const QByteArray &found, qint64 offset, const QByteArray &oldImage, const QByteArray &newImage)
{
    constexpr qint64 SectorSize = 512;
    if (found == newImage || found == oldImage)
        return false;
    for (qint64 cut = (offset / SectorSize + 1) * SectorSize - offset; cut < found.size(); cut += SectorSize) {
        if (found == newImage.first(cut) + oldImage.sliced(cut))
            return true;
    }
    return false;
}

QString journalPathFor(const QString &dataPath)
{
    const QFileInfo info(dataPath);
    const bool upper = !info.suffix().isEmpty() && info.suffix() == info.suffix().toUpper();
    return info.dir().filePath(info.completeBaseName() + (upper ? QStringLiteral(".RBK") : QStringLiteral(".rbk")));
}

} // namespace

RecordJournal::RecordJournal(const QString &dataPath) : dataPath_(dataPath), path_(journalPathFor(dataPath)) {}

bool RecordJournal::crossesPage(qint64 offset, qint64 size) { return size > 0 && offset / PageSize != (offset + size - 1) / PageSize; }

void RecordJournal::begin(qint64 offset, QByteArrayView oldImage, QByteArrayView newImage)
{
    QByteArray place(HashAt - OffsetAt, '\0');
    qToLittleEndian<quint64>(quint64(offset), place.data());
    qToLittleEndian<quint32>(quint32(oldImage.size()), place.data() + (LengthAt - OffsetAt));
    const QByteArray images = oldImage.toByteArray() + newImage.toByteArray();
    const QByteArray journal = Magic.toByteArray() + place + hashOf(place + images) + images;
    const posix::UniqueFd file = posix::openFile(path_, posix::OpenMode::CreateOrTruncate);
    posix::writeAt(file.get(), path_, 0, journal);
    posix::syncData(file.get(), path_);
    posix::syncFolder(QFileInfo(path_).path()); // else power loss could take the journal's name away
}

void RecordJournal::end(int dataFd)
{
    posix::syncData(dataFd, dataPath_);
    posix::removeFile(path_);
}

bool RecordJournal::recover(int dataFd)
{
    const posix::UniqueFd file = posix::openIfExists(path_, posix::OpenMode::ReadOnly);
    if (file.get() < 0)
        return false;
    const QByteArray journal = posix::readAt(file.get(), path_, 0, posix::fileSize(file.get(), path_));
    const qint64 length = journal.size() >= ImagesAt ? qFromLittleEndian<quint32>(journal.constData() + LengthAt) : -1;
    const bool whole = length >= 0 && journal.size() == ImagesAt + 2 * length && journal.startsWith(Magic)
                       && journal.mid(HashAt, HashSize) == hashOf(journal.mid(OffsetAt, HashAt - OffsetAt) + journal.mid(ImagesAt));
    if (whole) {
        const qint64 offset = qint64(qFromLittleEndian<quint64>(journal.constData() + OffsetAt));
        const QByteArray oldImage = journal.mid(ImagesAt, length);
        const QByteArray newImage = journal.mid(ImagesAt + length, length);
        if (isCutBetween(posix::readAt(dataFd, dataPath_, offset, length), offset, oldImage, newImage))
            posix::writeAt(dataFd, dataPath_, offset, oldImage);
    }
    end(dataFd);
    return true;
}

} // namespace numora::store
