/*
 * Adds, removes and rebuilds the tags of a table's index file while the table is held exclusively.
 * entriesForAllTags makes one scan of the data file and evaluates each tag's compiled expression
 * on every live record. add and rebuildAll then pass those entries to IndexFile between
 * beginUpdate and commitUpdate. files.expressions is kept in the same order as the index's tags,
 * so each add or drop is followed by a push or an erase. Each change clears table_.synchronised.
 */
#include "store/index_tags.h"

#include "store/open_table.h"
#include "store/posix_io.h"
#include "store/record_values.h"
#include "store/store_error.h"
#include "store/table_navigator.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace numora::store {

namespace {

// A tag build holds every key in memory at once, a hundred megabytes over a million
// records. The allocator keeps what is freed for later, which would leave a window that
// built an index at start several times its usual size; it is handed back instead.
void returnFreedMemory()
{
#ifdef __GLIBC__
    // The argument 0 keeps no extra padding at the top of the heap.
    malloc_trim(0);
#endif
}

} // namespace

IndexTags::IndexTags(OpenTable &table, RecordValues &values, TableNavigator &navigator)
    : table_(table), values_(values), navigator_(navigator)
{
}

// Entries of every tag over the live records, in one pass over the data file.
std::vector<std::vector<IndexEntry>> IndexTags::entriesForAllTags(const std::vector<const KeyExpression *> &expressions,
                                                                  const Table::ReadProgress &readSoFar) const
{
    constexpr quint32 ReportEvery = 8192; // often enough for a bar of whole percents over a large table
    const quint32 total = table_.recordCountSeen;
    std::vector<std::vector<IndexEntry>> entries(expressions.size());
    for (auto &tagEntries : entries)
        tagEntries.reserve(total);
    RecordBuffer record(table_.files->dbf->sharedLayout());
    const auto source = values_.keySource(record);
    table_.scanRecords([&](quint32 recno, QByteArrayView bytes) {
        // Progress is reported at record numbers that are multiples of 8192, then once more as
        // total/total so that the bar always reaches the end.
        if (readSoFar && recno % ReportEvery == 0)
            readSoFar(recno, total);
        // A leading '*' marks a deleted dBASE record, which gets no index entry.
        if (bytes[0] == '*')
            return;
        // The key source was made once over this buffer, so assigning new bytes is all each record
        // needs before evaluation.
        record.assign(bytes);
        for (size_t tag = 0; tag < expressions.size(); ++tag)
            entries[tag].push_back(IndexEntry{expressions[tag]->evaluate(*source), recno});
    });
    if (readSoFar)
        readSoFar(total, total);
    return entries;
}

void IndexTags::add(const TagDefinition &definition, const Table::ReadProgress &readSoFar)
{
    table_.requireExclusive("add an index tag");
    OpenFiles &files = *table_.files;
    // The expression is compiled before any file is touched, so a bad expression throws without
    // creating an index.
    KeyExpression expression = KeyExpression::compile(definition.expression, table_.layout().fields, table_.layout().codec.encoding());
    navigator_.synchronise();
    if (!files.index) {
        // A table with no index gets a new, empty index file before the tag is added to it.
        IndexFile::create(files.paths.mdx, table_.recordCountSeen, KeyExpression::KeysVersion);
        files.index = std::make_unique<IndexFile>(files.paths.mdx, true);
        files.indexUsable = true;
    }
    auto entries = entriesForAllTags({&expression}, readSoFar);
    files.index->beginUpdate();
    files.index->addTag(definition, std::move(entries.front()));
    // The keys are freed as soon as addTag has consumed them, before the commit, to keep the peak
    // memory down.
    entries.clear();
    returnFreedMemory();
    files.index->commitUpdate(table_.recordCountSeen);
    files.expressions.push_back(std::move(expression));
    // If the index was already marked unusable, the new tag is written into it and then every tag
    // is rebuilt from the records.
    if (!files.indexUsable)
        rebuildAll();
    table_.synchronised = false;
}

void IndexTags::remove(const QString &name)
{
    table_.requireExclusive("delete an index tag");
    OpenFiles &files = *table_.files;
    // A table without an index is treated as having no tag of that name.
    const int tag = files.index ? files.index->tagIndex(name) : -1;
    if (tag < 0)
        throw DatabaseError(QStringLiteral("The index tag %1 of %2 does not exist.").arg(name, table_.fileName()));
    if (tag == table_.tag)
        throw DatabaseError(QStringLiteral("The index tag %1 is in use.").arg(name));
    files.index->beginUpdate();
    files.index->dropTag(tag);
    files.index->commitUpdate(table_.countUsableRecords());
    files.expressions.erase(files.expressions.begin() + tag);
    // Tags after the dropped one move down by one place, so the current tag's number is lowered to
    // keep naming the same tag.
    if (table_.tag > tag)
        --table_.tag;
    table_.synchronised = false;
}

void IndexTags::rebuildAll()
{
    OpenFiles &files = *table_.files;
    if (!files.index)
        return;
    // The record count is refreshed first, so that the fresh file and its commit record the count
    // that was actually scanned.
    table_.recordCountSeen = table_.countUsableRecords();
    table_.synchronised = false;
    const std::vector<TagDefinition> definitions = files.index->tags();
    std::vector<const KeyExpression *> expressions;
    for (const KeyExpression &expression : files.expressions)
        expressions.push_back(&expression);
    auto entries = entriesForAllTags(expressions);

    const QString fresh = freshIndexPath(files.paths.mdx);
    // Any failure while building the fresh file removes it and rethrows, leaving the old index
    // file in place.
    try {
        IndexFile::create(fresh, table_.recordCountSeen, KeyExpression::KeysVersion);
        IndexFile index(fresh, true);
        index.beginUpdate();
        for (size_t tag = 0; tag < definitions.size(); ++tag)
            index.addTag(definitions[tag], std::move(entries[tag]));
        entries.clear();
        returnFreedMemory();
        index.commitUpdate(table_.recordCountSeen);
        // The fresh file is synced before the rename, so its contents are on disk before it
        // replaces the old index.
        index.sync();
    } catch (...) {
        posix::removeLeftover(fresh);
        throw;
    }
    // The old IndexFile is closed before its path is replaced by the rename.
    files.index.reset();
    try {
        posix::renameFile(fresh, files.paths.mdx);
    } catch (const DatabaseError &error) {
        throw DatabaseError(QStringLiteral("Cannot replace the index of %1: %2").arg(table_.fileName(), error.what()), DatabaseErrorKind::Index);
    }
    files.index = std::make_unique<IndexFile>(files.paths.mdx, true);
    files.indexUsable = true;
}

} // namespace numora::store
