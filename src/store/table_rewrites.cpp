#include "store/table_rewrites.h"

#include "store/bulk_pass.h"
#include "store/index_tags.h"
#include "store/memo_file.h"
#include "store/open_table.h"
#include "store/posix_io.h"
#include "store/record_editor.h"
#include "store/store_error.h"
#include "store/table_navigator.h"

#include <QDir>
#include <QFileInfo>

namespace numora::store {

TableRewrites::TableRewrites(Table &handle, OpenTable &table, RecordEditor &editor, TableNavigator &navigator, IndexTags &tags)
    : handle_(handle), table_(table), editor_(editor), navigator_(navigator), tags_(tags)
{
}

void TableRewrites::endEditing()
{
    if (editor_.state() != TableState::Browse)
        editor_.cancel();
}

Leftover TableRewrites::pack()
{
    table_.requireExclusive("pack the table");
    endEditing();
    navigator_.synchronise();
    OpenFiles &files = *table_.files;
    const DbfLayout &layout = table_.layout();
    const QString packedDbf = packedPath(files.paths.dbf);
    const QString packedDbt = packedPath(files.paths.dbt);
    if (files.index)
        files.index->beginUpdate(); // a crash from here on leaves the index marked stale
    try {
        DbfFile::create(packedDbf, layout.fields, layout.codec.encoding());
        DbfFile packed(packedDbf, true);
        std::unique_ptr<MemoFile> packedMemo;
        if (files.memo) {
            MemoFile::create(packedDbt, QFileInfo(files.paths.dbf).completeBaseName());
            packedMemo = std::make_unique<MemoFile>(packedDbt, true);
        }
        quint32 written = 0;
        quint32 chunkFirst = 1;
        QByteArray chunk; // records are written a chunk at a time, not one write each
        const auto sharedLayout = files.dbf->sharedLayout();
        table_.scanRecords([&](quint32, QByteArrayView bytes) {
            if (bytes[0] == '*')
                return;
            RecordBuffer record(sharedLayout, bytes.toByteArray());
            for (int column = 0; column < int(layout.fields.size()); ++column) {
                if (!isMemoType(layout.fields[size_t(column)].type) || record.memoBlock(column) == 0)
                    continue;
                record.setMemoBlock(column, packedMemo->append(files.memo->read(record.memoBlock(column))));
            }
            chunk.append(record.bytes());
            if (++written - chunkFirst + 1 == BulkPass::ScanChunkRecords) {
                packed.writeRecords(chunkFirst, chunk);
                chunk.clear();
                chunkFirst = written + 1;
            }
        });
        packed.writeRecords(chunkFirst, chunk);
        packed.writeRecordCount(written, QDate::currentDate());
    } catch (...) {
        posix::removeLeftover(packedDbf);
        posix::removeLeftover(packedDbt);
        throw;
    }
    return replaceFilesWith(packedDbf, packedDbt);
}

// Puts freshly written data and memo files in place of the open ones and rebuilds the
// index over them, keeping exclusive use as far as the file system allows. The two
// renames go through a journal: an old data file beside a new memo file would read
// every memo from the wrong bytes.
Leftover TableRewrites::replaceFilesWith(const QString &newDbf, const QString &newDbt)
{
    const TablePaths paths = table_.files->paths;
    const QString folder = QFileInfo(paths.dbf).path();
    std::vector<FileRename> renames;
    if (QFileInfo::exists(newDbt))
        renames.push_back({QFileInfo(newDbt).fileName(), QFileInfo(paths.dbt).fileName()});
    renames.push_back({QFileInfo(newDbf).fileName(), QFileInfo(paths.dbf).fileName()});
    // Whatever a crash leaves, the index must say it is stale, and the new files must be
    // whole before the journal promises them.
    if (table_.files->index)
        table_.files->index->sync();
    for (const FileRename &rename : renames)
        posix::syncFile(QDir(folder).filePath(rename.from));
    Leftover left = swapFiles(folder, journalNameFor(paths.dbf), renames);
    // The new files are the table's from here on: an index that cannot be rebuilt now
    // stays marked stale, and the next open reports it so the database layer rebuilds it.
    const QString selectedTag = table_.binding.tagName;
    try {
        handle_.close();
        table_.binding.tagName.clear();
        handle_.open();
        tags_.rebuildAll();
        handle_.close();
        table_.binding.tagName = selectedTag;
        handle_.open();
    } catch (const DatabaseError &error) {
        handle_.close();
        table_.binding.tagName = selectedTag;
        if (left.none())
            left.reason = error.message();
    }
    return left;
}

Leftover TableRewrites::empty()
{
    const bool wasOpen = table_.isOpen();
    const TableBinding before = table_.binding;
    const auto restoreBinding = [&] {
        if (wasOpen)
            return;
        handle_.close();
        table_.binding.exclusive = before.exclusive;
        table_.binding.tagName = before.tagName;
    };
    if (!wasOpen) {
        table_.binding.exclusive = true;
        table_.binding.tagName.clear();
        handle_.open();
    }
    try {
        table_.requireExclusive("empty the table");
        endEditing();
        const TablePaths &paths = table_.files->paths;
        const QString emptyDbf = emptiedPath(paths.dbf);
        const QString emptyDbt = emptiedPath(paths.dbt);
        if (table_.files->index)
            table_.files->index->beginUpdate();
        const DbfLayout &layout = table_.layout();
        DbfFile::create(emptyDbf, layout.fields, layout.codec.encoding());
        if (table_.files->memo)
            MemoFile::create(emptyDbt, QFileInfo(paths.dbf).completeBaseName());
        Leftover left = replaceFilesWith(emptyDbf, emptyDbt);
        restoreBinding();
        return left;
    } catch (...) {
        restoreBinding();
        throw;
    }
}

void TableRewrites::regenerateIndexes()
{
    table_.requireExclusive("regenerate the indexes");
    endEditing();
    tags_.rebuildAll();
    table_.synchronised = false;
    navigator_.go(TableNavigator::Start::First, 0);
}

Leftover TableRewrites::replaceWhileHeld(const QString &replacementName, const QString &setAsideName,
                                            const std::vector<FileRename> &alongside)
{
    table_.requireExclusive("replace the table");
    endEditing();
    Leftover left = TableFiles::replace(table_.binding.folder, table_.fileName(), replacementName, setAsideName, true, alongside);
    handle_.close();
    return left;
}

void TableRewrites::deleteHeldTable()
{
    table_.requireOpen();
    table_.requireExclusive("delete the table");
    const TablePaths paths = table_.files->paths;
    // The data file goes last, so a failure part-way leaves a table that still opens or
    // reports itself damaged, never companion files that look like nothing.
    for (const QString &path : {paths.dbt, paths.mdx, paths.dbf})
        posix::removeFile(path);
    handle_.close();
}

} // namespace numora::store
