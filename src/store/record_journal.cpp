/*
 * Writes the rollback journal for in-place record rewrites and replays it after a crash. begin()
 * lays out every rewrite's offset, length and both images behind a count and a SHA-1 of count plus
 * entries, writes it in one call to a truncated file, and forces the file and its folder to disk.
 * end() forces the data file and then removes the journal. recover() picks a parser by the leading
 * magic (batch or one-record), writes back the old image of each entry whose data bytes are a
 * sector-by-sector mix of the two images, and then calls end(). A short, damaged or unknown
 * journal yields no entries and is only removed.
 */
#include "store/record_journal.h"

#include "store/posix_io.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace numora::store {

namespace {

constexpr qint64 SectorSize = 512;
constexpr qint64 HashSize = 20; // SHA-1

// A journal of any number of rewrites: magic, count, SHA-1 of what follows it, entries.
constexpr QByteArrayView Magic = "NRBJ";
constexpr qint64 CountAt = 4;
constexpr qint64 BatchHashAt = 8;
// Batch entries start at byte 28: 4 of magic, 4 of little-endian count, 20 of hash.
constexpr qint64 EntriesAt = BatchHashAt + HashSize;
// Each head is followed by the old image and then the new image, both of the head's length.
constexpr qint64 EntryHeadSize = 12; // offset (8) and length (4)

// The one-record journal of earlier versions, still recovered when a killed writer of
// one of them left it: magic, offset, length, SHA-1 of those and both images, images.
constexpr QByteArrayView OneRecordMagic = "NRBK";
constexpr qint64 OneRecordOffsetAt = 4;
constexpr qint64 OneRecordLengthAt = 12;
constexpr qint64 OneRecordHashAt = 16;
// One-record images start at byte 36; the new image follows the old one directly.
constexpr qint64 OneRecordImagesAt = OneRecordHashAt + HashSize;

QByteArray hashOf(QByteArrayView bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1); }

// Whether every sector-bounded piece of `found` is the same piece of the old or the new
// image, and the pieces are not all of one: what a cut write leaves.
bool isSectorMix(const QByteArray &found, qint64 offset, const QByteArray &oldImage, const QByteArray &newImage)
{
    // A length other than the old image's means the data file no longer holds this record whole,
    // so nothing is put back.
    if (found.size() != oldImage.size() || found == newImage || found == oldImage)
        return false;
    for (qint64 start = 0; start < found.size();) {
        // Pieces end at file-offset sector boundaries. With offset 1000 the first piece is 1024 -
        // 1000 = 24 bytes, and each later piece is a whole 512-byte sector until the last.
        const qint64 end = std::min<qint64>(found.size(), ((offset + start) / SectorSize + 1) * SectorSize - offset);
        const QByteArrayView piece = QByteArrayView(found).sliced(start, end - start);
        if (piece != QByteArrayView(oldImage).sliced(start, end - start) &&
            piece != QByteArrayView(newImage).sliced(start, end - start))
            return false;
        start = end;
    }
    return true;
}

QString journalPathFor(const QString &dataPath)
{
    const QFileInfo info(dataPath);
    // An all-uppercase suffix such as "DBF" gives ".RBK"; a lowercase, mixed-case or empty suffix
    // gives ".rbk".
    const bool upper = !info.suffix().isEmpty() && info.suffix() == info.suffix().toUpper();
    return info.dir().filePath(info.completeBaseName() + (upper ? QStringLiteral(".RBK") : QStringLiteral(".rbk")));
}

// The rewrites of a whole journal; none for one cut short or damaged.
std::vector<RewrittenBytes> entriesOfBatch(const QByteArray &journal)
{
    std::vector<RewrittenBytes> entries;
    // The hash covers the count and every entry, so a journal whose write was cut short fails here
    // and is dropped whole.
    if (journal.size() < EntriesAt || journal.mid(BatchHashAt, HashSize) != hashOf(journal.mid(CountAt, 4) + journal.mid(EntriesAt)))
        return entries;
    const quint32 count = qFromLittleEndian<quint32>(journal.constData() + CountAt);
    qint64 at = EntriesAt;
    for (quint32 i = 0; i < count; ++i) {
        // An entry running past the end drops the whole journal rather than replaying only part of
        // it.
        if (journal.size() - at < EntryHeadSize)
            return {};
        const auto offset = qint64(qFromLittleEndian<quint64>(journal.constData() + at));
        const qint64 length = qFromLittleEndian<quint32>(journal.constData() + at + 8);
        at += EntryHeadSize;
        if (journal.size() - at < 2 * length)
            return {};
        entries.push_back({offset, journal.mid(at, length), journal.mid(at + length, length)});
        at += 2 * length;
    }
    return entries;
}

std::vector<RewrittenBytes> entriesOfOneRecord(const QByteArray &journal)
{
    if (journal.size() < OneRecordImagesAt)
        return {};
    const qint64 length = qFromLittleEndian<quint32>(journal.constData() + OneRecordLengthAt);
    // The file must be exactly the head plus two images, and the hash must cover the offset, the
    // length and both images.
    if (journal.size() != OneRecordImagesAt + 2 * length ||
        journal.mid(OneRecordHashAt, HashSize) !=
            hashOf(journal.mid(OneRecordOffsetAt, OneRecordHashAt - OneRecordOffsetAt) + journal.mid(OneRecordImagesAt)))
        return {};
    const auto offset = qint64(qFromLittleEndian<quint64>(journal.constData() + OneRecordOffsetAt));
    return {{offset, journal.mid(OneRecordImagesAt, length), journal.mid(OneRecordImagesAt + length, length)}};
}

} // namespace

RecordJournal::RecordJournal(const QString &dataPath) : dataPath_(dataPath), path_(journalPathFor(dataPath)) {}

bool RecordJournal::canTear(qint64 offset, QByteArrayView oldImage, QByteArrayView newImage)
{
    qsizetype first = 0;
    // first is the first differing byte. If none differ it reaches the size, and the result is
    // false.
    while (first < newImage.size() && oldImage[first] == newImage[first])
        ++first;
    qsizetype last = newImage.size() - 1;
    while (last > first && oldImage[last] == newImage[last])
        --last;
    // For offset 500 with differences at indices 5 and 20, bytes 505 and 520 lie in sectors 0 and
    // 1, so the rewrite can tear.
    return first < last && (offset + first) / SectorSize != (offset + last) / SectorSize;
}

void RecordJournal::begin(const std::vector<RewrittenBytes> &rewrites)
{
    QByteArray count(4, '\0');
    qToLittleEndian<quint32>(quint32(rewrites.size()), count.data());
    QByteArray entries;
    for (const RewrittenBytes &rewrite : rewrites) {
        QByteArray head(EntryHeadSize, '\0');
        qToLittleEndian<quint64>(quint64(rewrite.offset), head.data());
        qToLittleEndian<quint32>(quint32(rewrite.oldImage.size()), head.data() + 8);
        entries += head + rewrite.oldImage + rewrite.newImage;
    }
    const QByteArray journal = Magic.toByteArray() + count + hashOf(count + entries) + entries;
    const posix::UniqueFd file = posix::openFile(path_, posix::OpenMode::CreateOrTruncate);
    posix::writeAt(file.get(), path_, 0, journal);
    // The journal must be durable before any data byte is rewritten, or a torn record could be
    // left with nothing to restore it.
    posix::syncData(file.get(), path_);
    posix::syncFolder(QFileInfo(path_).path()); // else power loss could take the journal's name away
}

void RecordJournal::end(int dataFd)
{
    // The data file is forced before the removal, so a journal never vanishes while a torn write
    // could still reach the disk.
    posix::syncData(dataFd, dataPath_);
    posix::removeFile(path_);
}

bool RecordJournal::recover(int dataFd)
{
    const posix::UniqueFd file = posix::openIfExists(path_, posix::OpenMode::ReadOnly);
    if (file.get() < 0)
        return false;
    const QByteArray journal = posix::readAt(file.get(), path_, 0, posix::fileSize(file.get(), path_));
    const std::vector<RewrittenBytes> entries =
        journal.startsWith(OneRecordMagic) ? entriesOfOneRecord(journal)
        : journal.startsWith(Magic)        ? entriesOfBatch(journal)
                                           : std::vector<RewrittenBytes>{};
    for (const RewrittenBytes &entry : entries) {
        // readAt returns fewer bytes past the end of the file, so a data file now too short fails
        // isSectorMix's size test and is left alone.
        const QByteArray found = posix::readAt(dataFd, dataPath_, entry.offset, entry.oldImage.size());
        if (isSectorMix(found, entry.offset, entry.oldImage, entry.newImage))
            posix::writeAt(dataFd, dataPath_, entry.offset, entry.oldImage);
    }
    // The put-back writes are forced by end() before the journal goes, and this happens even when
    // no entry needed them.
    end(dataFd);
    return true;
}

} // namespace numora::store
