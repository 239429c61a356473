#pragma once
// What every part of a Table works on: the binding, the three open files with each tag's
// compiled key, the locks the handle holds, and what it last saw of the files (record
// count, damage, whether the index fits the data). Record bytes are read and written
// through here, so that a bulk pass can hold them on their way.

#include "store/dbf_file.h"
#include "store/file_lock.h"
#include "store/memo_file.h"
#include "store/table.h"
#include "store/table_files.h"

#include <QDate>
#include <functional>
#include <memory>
#include <vector>

namespace numora::store {

class BulkPass;

struct OpenFiles {
    TablePaths paths;
    std::unique_ptr<DbfFile> dbf;
    std::unique_ptr<MemoFile> memo;
    std::unique_ptr<IndexFile> index;
    std::vector<KeyExpression> expressions; // one per tag, in tag order
    bool indexUsable = false;                // entries agree with the data file

    int fd() const { return dbf->fd(); }
};

class OpenTable {
public:
    OpenTable(); // its members are unique handles, so it is never copied
    ~OpenTable();

    // Opens the files named by `binding`, selects its tag and takes a first look; on a
    // failure nothing stays open.
    void open();
    void close(); // closing the descriptor releases every lock it holds
    bool isOpen() const { return files != nullptr; }
    const DbfLayout &layout() const { return files->dbf->layout(); }
    const QString &fileName() const { return binding.fileName; }

    void requireOpen() const;
    void requireClosed(const char *what) const;
    void requireExclusive(const char *what) const;
    void requireWritable(const char *what) const;
    void requireTag(const char *what) const;
    void requireIndexUsable() const;

    // Whether reads and changes must take the write region themselves.
    bool needsLocking() const;
    quint32 countUsableRecords();
    // Looks for other handles' appends, deletes and index changes; whether there were any
    // since the last look (the first look after a reset always counts as one).
    bool lookForChanges();

    bool beginIndexUpdate();
    void commitIndexUpdate(quint32 dataRecordCount);
    void abandonIndexUpdate();

    QByteArray readRecordBytes(quint32 recno) const;
    void writeRecordBytes(quint32 recno, const QByteArray &bytes);
    quint32 recordsInFile() const;
    void scanRecords(const std::function<void(quint32, QByteArrayView)> &visit) const;

    void lockRecord(quint32 recno);
    void releaseRecordLock();
    void beginReadPass();
    void endReadPass();

    TableBinding binding;
    std::unique_ptr<OpenFiles> files;
    QString damage;
    int tag = -1; // index of the selected tag in the index file
    quint32 recordCountSeen = 0;
    bool synchronised = false;
    QDate lastUpdateSeen;
    std::unique_ptr<BulkPass> bulk;
    bool readPass = false;
    quint32 lockedRecno = 0;

private:
    void openFiles();
    void compileTags();
};

// Holds the write region around a read (shared, so no change is seen half made) or a
// change (exclusive). Not needed with exclusive use (nobody else writes) or in a bulk
// update (this handle holds the region already).
class RegionGuard {
public:
    RegionGuard(const OpenTable &table, LockKind kind);
    ~RegionGuard();

    RegionGuard(const RegionGuard &) = delete; // a copy would release the region twice
    RegionGuard &operator=(const RegionGuard &) = delete;

private:
    int fd_;
};

class ReadGuard : public RegionGuard {
public:
    explicit ReadGuard(const OpenTable &table) : RegionGuard(table, LockKind::Shared) {}
};

class WriteGuard : public RegionGuard {
public:
    explicit WriteGuard(const OpenTable &table) : RegionGuard(table, LockKind::Exclusive) {}
};

} // namespace numora::store
