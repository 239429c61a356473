#pragma once
// The rollback journal of in-place record writes, `<base>.rbk` beside the data file.
// The disk keeps a write whole only within one 512-byte sector: power loss can keep
// some sectors of a longer pwrite and lose the others, leaving a record half new and
// half old that nothing else would notice when no key changed. Bytes a rewrite leaves as
// they were come back the same from either image, so only a rewrite whose changed bytes
// span a sector boundary can tear. Before such records are rewritten in place, the old
// and the new image of each go into the journal, forced to disk; after the writes the
// data file is forced and the journal removed. Whoever next
// holds the table's write lock finds a journal left by a killed writer and puts back the
// old image of every record whose bytes are a mix of the two images' sectors.
//
// DbfFile writes every in-place rewrite that can tear through it, one record for an edit,
// a batch of records for a bulk pass; the layout is in index-format.md.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace numora::store {

// One record's bytes at `offset` before and after an in-place rewrite.
struct RewrittenBytes {
    qint64 offset = 0;
    QByteArray oldImage;
    QByteArray newImage;
};

class RecordJournal {
public:
    // `dataPath` is the data file's; the journal takes its base name.
    explicit RecordJournal(const QString &dataPath);

    // Whether power loss can leave the bytes at `offset` neither the old image nor the
    // new one: whether the bytes that differ span a sector boundary.
    static bool canTear(qint64 offset, QByteArrayView oldImage, QByteArrayView newImage);

    // Records the images of every rewrite and forces them, and the journal's folder
    // entry, to disk.
    void begin(const std::vector<RewrittenBytes> &rewrites);
    // Forces the data file (the writes are whole on disk) and removes the journal.
    void end(int dataFd);

    // Puts right what a writer killed between begin() and end() left: a record holding
    // some sectors of its new image and the rest of its old one gets its old image back;
    // a record whose new or old image is whole, or that holds other bytes (a journal left
    // beside files that replaced the ones it was written for), is left alone. A journal
    // cut short itself was written before the data file was touched and is only removed.
    // The caller holds the table's write lock. Returns whether a journal was found.
    bool recover(int dataFd);

    const QString &path() const { return path_; }

private:
    QString dataPath_;
    QString path_;
};

} // namespace numora::store
