#pragma once
// A long pass that posts many records holds the table's write lock for its whole length,
// so nothing it has read can change under it. It therefore reads records in chunks, holds
// new records back for one large write ahead of the count that makes them visible, sends
// rewrites that could tear through one rollback journal per batch, and commits the index
// once at its end.

#include "store/dbf_file.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <map>

namespace numora::store {

class OpenTable;
class TableNavigator;

class BulkPass {
public:
    static constexpr quint32 ScanChunkRecords = 512;

    // Starts a pass on `table`, taking the write lock (and, while this handle edits no
    // record, every record lock) unless the handle has exclusive use.
    static void begin(OpenTable &table, TableNavigator &navigator);
    // Writes what the pass holds and commits the index; the locks go whatever fails.
    // `editedRecno` is the record this handle goes on editing, whose lock it keeps.
    static void end(OpenTable &table, TableNavigator &navigator, quint32 editedRecno);

    explicit BulkPass(OpenTable &table) : table_(table) {}

    QDate today() const { return today_; } // the header's last-update date for the whole pass
    bool allRecordsLocked() const { return allRecordsLocked_; }
    // Records appended past the header's count, which learns it at the end.
    quint32 uncountedUpTo() const { return uncountedUpTo_; }
    void countAppendsUpTo(quint32 recno) { uncountedUpTo_ = recno; }

    QByteArray read(quint32 recno);
    quint32 recordsInFile() const;
    QByteArrayView heldAppend(quint32 recno) const; // one past recordsInFile()
    // The records the pass rewrote and still holds, over `count` records read from the
    // file from `firstRecno` on.
    void overlayRewrites(quint32 firstRecno, quint32 count, QByteArray &records) const;
    // Holds a new record (or a later change to one); false when `recno` is not new.
    bool holdAppend(quint32 recno, const QByteArray &bytes);
    void holdRewrite(quint32 recno, const QByteArray &bytes);
    void writeRewrites();

private:
    void writeAppends();
    void writeDeferredHeaders();

    OpenTable &table_;
    QDate today_ = QDate::currentDate();
    bool allRecordsLocked_ = false;
    bool indexBegun_ = false;
    quint32 uncountedUpTo_ = 0;
    // Appended records wait here and reach the data file in large writes, ahead of the
    // count that makes them visible. When such a write fails, the pass keeps none of
    // its appends: records whose posts went through would be missing otherwise.
    quint32 heldFirst_ = 0; // record number of the first held record, 0 = none
    QByteArray held_;
    QString appendFailure_;
    // Records rewritten in place wait here, with the bytes they replace, and reach the
    // data file through one rollback journal per batch.
    std::map<quint32, DbfFile::Rewrite> rewrites_;
    QString rewriteFailure_;
    quint32 countAtStart_ = 0;
    quint32 chunkFirst_ = 0; // first record number held in chunk_, 0 = none
    quint32 chunkCount_ = 0;
    QByteArray chunk_;
};

} // namespace numora::store
