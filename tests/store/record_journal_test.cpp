// What a power cut can leave of records rewritten through the rollback journal: any
// mix of their sectors, which the kill sweep's cuts (a prefix up to one boundary) do not
// all produce, and journals of earlier versions or cut short.

#include "store/posix_io.h"
#include "store/record_journal.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

#include <fcntl.h>

#include <gtest/gtest.h>

using namespace numora::store;
using numora::test::fileBytes;
using numora::test::TempFolder;

namespace {

// Rewrites records through RecordJournal, leaves on disk what a power cut could leave, and checks
// what recover() on a fresh RecordJournal makes of it. Each case writes a data file and lets
// begin() journal the old and new images, or plants a journal by hand. It then overwrites the
// record with a chosen mix of sectors. Finally it checks the data bytes and that the journal file
// is gone. Sector sets the size of the pieces a write can tear into.
constexpr qint64 Sector = 512;

// A data file holding `bytes`, open for reading and writing.
posix::UniqueFd dataFile(const QString &path, const QByteArray &bytes)
{
    numora::test::writeFileBytes(path, bytes);
    return posix::openFile(path, posix::OpenMode::ReadWrite);
}

// `image` with each sector-bounded piece of a record at `offset` taken from `other`
// where `fromOther` says so.
QByteArray mixOf(const QByteArray &image, const QByteArray &other, qint64 offset, std::initializer_list<bool> fromOther)
{
    QByteArray mixed = image;
    qint64 start = 0;
    for (const bool take : fromOther) {
        // The current piece ends at the next multiple of Sector past offset + start, taken back
        // into record coordinates and capped at the image size. For offset 300 and 1,200 bytes the
        // pieces are 0-211, 212-723 and 724-1199. Extra flags give empty pieces, and missing flags
        // leave the rest as in image.
        const qint64 end = std::min<qint64>(image.size(), ((offset + start) / Sector + 1) * Sector - offset);
        if (take)
            mixed.replace(start, end - start, other.mid(start, end - start));
        start = end;
    }
    return mixed;
}

TEST(RecordJournalTest, OnlyARecordMixedOfBothImagesGetsItsOldImageBack)
{
    // A record of 1,200 bytes at 300 spans four sectors: 300-511, 512-1023, 1024-1499.
    constexpr qint64 Offset = 300;
    const QByteArray oldImage(1200, 'o');
    const QByteArray newImage(1200, 'n');
    const struct {
        const char *name;
        QByteArray found;
        QByteArray expected;
    } cases[] = {
        {"the write reached the disk whole", newImage, newImage},
        {"no sector of the write reached the disk", oldImage, oldImage},
        {"the first sector only", mixOf(oldImage, newImage, Offset, {true, false, false}), oldImage},
        {"the first two sectors", mixOf(oldImage, newImage, Offset, {true, true, false}), oldImage},
        {"the middle sector only", mixOf(oldImage, newImage, Offset, {false, true, false}), oldImage},
        {"the last sector only", mixOf(oldImage, newImage, Offset, {false, false, true}), oldImage},
        {"other bytes: files replaced since", QByteArray(1200, 'x'), QByteArray(1200, 'x')},
        {"a mix with other bytes", mixOf(QByteArray(1200, 'x'), newImage, Offset, {true, false, false}),
         mixOf(QByteArray(1200, 'x'), newImage, Offset, {true, false, false})},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        TempFolder folder;
        const QString data = folder.file("a.dbf");
        // Filler bytes put the record at 300, so sector boundaries fall inside it; only bytes from
        // Offset on are checked.
        const posix::UniqueFd fd = dataFile(data, QByteArray(Offset, 'h') + oldImage);
        RecordJournal journal(data);
        // The instance stays in scope only to give its path() after recovery.
        journal.begin({{Offset, oldImage, newImage}});
        posix::writeAt(fd.get(), data, Offset, test.found);

        // A second instance stands for the process that starts after the cut, so recover() has
        // only the journal file to go on.
        EXPECT_TRUE(RecordJournal(data).recover(fd.get()));
        EXPECT_EQ(fileBytes(data).mid(Offset), test.expected);
        EXPECT_FALSE(QFile::exists(journal.path()));
    }
}

TEST(RecordJournalTest, EachRecordOfABatchIsJudgedOnItsOwn)
{
    TempFolder folder;
    const QString data = folder.file("a.dbf");
    const QByteArray oldA(700, 'a'), newA(700, 'A'), oldB(700, 'b'), newB(700, 'B');
    const posix::UniqueFd fd = dataFile(data, oldA + oldB);
    RecordJournal(data).begin({{0, oldA, newA}, {700, oldB, newB}});
    // A was written whole; B's first sector (700-1023) reached the disk, its rest did not.
    posix::writeAt(fd.get(), data, 0, newA + newB.first(1024 - 700));

    EXPECT_TRUE(RecordJournal(data).recover(fd.get()));
    // Only B is rolled back; A keeps its whole new image though it shares B's journal batch.
    EXPECT_EQ(fileBytes(data), newA + oldB);
}

TEST(RecordJournalTest, JournalsCutShortOrOfTheEarlierLayout)
{
    const QByteArray oldImage(600, 'o');
    const QByteArray newImage(600, 'n');
    // Every case starts from this tear: the new image's first 512 bytes, then the old image's
    // rest.
    const QByteArray torn = newImage.first(Sector) + oldImage.sliced(Sector);

    // The one-record layout earlier versions wrote: magic, offset, length, SHA-1, images.
    QByteArray place(12, '\0');
    // The place field is the offset as eight little-endian bytes, then the length as four; the
    // hash covers place and both images.
    qToLittleEndian<quint64>(0, place.data());
    qToLittleEndian<quint32>(quint32(oldImage.size()), place.data() + 8);
    const QByteArray oneRecord = "NRBK" + place +
                                 QCryptographicHash::hash(place + oldImage + newImage, QCryptographicHash::Sha1) +
                                 oldImage + newImage;
    const struct {
        const char *name;
        QByteArray journal;
        QByteArray expected;
    } cases[] = {
        {"the earlier one-record layout", oneRecord, oldImage},
        {"the earlier layout cut short", oneRecord.chopped(1), torn},
        {"empty", QByteArray(), torn},
        {"unknown magic", "XXXX" + oneRecord.sliced(4), torn},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        TempFolder folder;
        const QString data = folder.file("a.dbf");
        const posix::UniqueFd fd = dataFile(data, torn);
        const QString journalPath = RecordJournal(data).path();
        // Written by hand rather than through begin(), so the journal holds exactly the case's
        // bytes.
        numora::test::writeFileBytes(journalPath, test.journal);

        EXPECT_TRUE(RecordJournal(data).recover(fd.get()));
        // Only the intact earlier layout undoes the tear; an empty, short or unknown journal
        // leaves the data as found but is still deleted.
        EXPECT_EQ(fileBytes(data), test.expected);
        EXPECT_FALSE(QFile::exists(journalPath));
    }
}

TEST(RecordJournalTest, ABatchJournalCutShortTouchesNothing)
{
    TempFolder folder;
    const QString data = folder.file("a.dbf");
    const QByteArray oldImage(600, 'o');
    const posix::UniqueFd fd = dataFile(data, oldImage);
    RecordJournal journal(data);
    journal.begin({{0, oldImage, QByteArray(600, 'n')}});
    // The full journal begin() wrote, cut below to lengths from nothing to one byte short.
    const QByteArray whole = fileBytes(journal.path());
    for (const qsizetype kept : {qsizetype(0), qsizetype(4), qsizetype(27), whole.size() - 1}) {
        SCOPED_TRACE(kept);
        numora::test::writeFileBytes(journal.path(), whole.first(kept));
        // The tear is rewritten on each pass, because a recovery that rolled back would have
        // changed the file.
        const QByteArray torn = QByteArray(Sector, 'n') + oldImage.sliced(Sector);
        posix::writeAt(fd.get(), data, 0, torn);
        // recover() still reports success for a journal it cannot use.
        EXPECT_TRUE(RecordJournal(data).recover(fd.get()));
        EXPECT_EQ(fileBytes(data), torn) << "a journal cut short was written before the data file was touched";
    }
}

TEST(RecordJournalTest, OnlyChangesSpanningASectorBoundaryCanTear)
{
    // A record of 700 bytes at 400: its bytes 0-111 lie in one sector, 112-623 in the
    // next, 624-699 in the third.
    const QByteArray record(700, 'r');
    // A new image equal to record except for 'c' at the given indices.
    const auto changed = [&](std::initializer_list<qsizetype> at) {
        QByteArray bytes = record;
        for (const qsizetype i : at)
            bytes[i] = 'c';
        return bytes;
    };
    const struct {
        const char *name;
        QByteArray newImage;
        bool canTear;
    } cases[] = {
        {"nothing changed", record, false},
        {"the mark byte", changed({0}), false},
        {"bytes within the second sector", changed({112, 300, 623}), false},
        {"the last byte of one sector and the first of the next", changed({111, 112}), true},
        {"the mark and the last byte", changed({0, 699}), true},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // At offset 400, index 112 is file byte 512 and index 624 is byte 1024. Only changes that
        // fall in more than one sector can leave a mix.
        EXPECT_EQ(RecordJournal::canTear(400, record, test.newImage), test.canTear);
    }
}

} // namespace
