#pragma once
// The rollback journal of one in-place record write, `<base>.rbk` beside the data file.
// A record rewritten in place that crosses a 4 KiB page boundary is one pwrite, which
// power loss can cut between pages, leaving a record half new and half old that nothing
// else would notice when no key changed. Before such a write the old and the new image
// go into the journal, forced to disk; after it the data file is forced and the journal
// removed. Whoever next holds the table's write lock finds a journal left by a killed
// writer and puts the old image back unless the record holds the new one whole. Records
// within one page need no journal: their write is never cut.
//
// DbfFile uses it for every in-place record write; the layout is in index-format.md.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace numora::store {

class RecordJournal {
public:
    // `dataPath` is the data file's; the journal takes its base name.
    explicit RecordJournal(const QString &dataPath);

    // Whether a write of `size` bytes at `offset` can be cut by power loss.
    static bool crossesPage(qint64 offset, qint64 size);

    // Records the old and new image of the bytes at `offset` and forces them, and the
    // journal's folder entry, to disk.
    void begin(qint64 offset, QByteArrayView oldImage, QByteArrayView newImage);
    // Forces the data file (the write is whole on disk) and removes the journal.
    void end(int dataFd);

    // Puts right what a writer killed between begin() and end() left: the old image goes
    // back unless the data file holds the new one whole; a journal cut short itself was
    // written before the data file was touched and is only removed. The caller holds the
    // table's write lock. Returns whether a journal was found.
    bool recover(int dataFd);

    const QString &path() const { return path_; }

private:
    QString dataPath_;
    QString path_;
};

} // namespace numora::store
