#pragma once
// A handle on one dBASE table: its data file, memo file and index file, opened shared
// or exclusively, browsed in entry order or in the order of one index tag, optionally
// within a key range. Every layer above reads and writes records through this class.
//
// Several handles, in this process or in others, may have the same table open. A
// handle sees the others' appends, edits and deletes at its next navigation or count.
// Editing a record holds that record's lock until post or cancel; every change is
// written to the data file first and to the index afterwards, so a process killed
// half-way leaves at worst a stale index, which the next open on a tag reports.

#include "store/field.h"
#include "store/index_file.h"
#include "store/key_expression.h"
#include "store/record_buffer.h"
#include "store/swap_journal.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace numora::store {

class RecordOrder;

enum class TableState { Inactive, Browse, Edit, Insert };

// Which table a handle opens and how; these travel together.
struct TableBinding {
    // Every member has its default, so a binding can name only what it sets.
    QString folder{};
    QString fileName{};
    QString tagName{}; // empty: entry order
    bool exclusive = false; // no other handle, here or elsewhere, may have it open
    // Opened without write access (a folder or files the user may not change): every
    // change fails with a Permission error before it begins. Never with `exclusive`.
    bool readOnly = false;

    TableBinding withTag(const QString &tag) const { return {folder, fileName, tag, exclusive, readOnly}; }
    TableBinding withExclusive(bool only) const { return {folder, fileName, tagName, only, readOnly}; }
};

// A position the find window can return to; going back fails cleanly once the record
// was deleted or left the range.
struct Bookmark {
    quint32 recno = 0;
    bool isValid() const { return recno != 0; }
};

class Table {
public:
    using Hook = std::function<void(Table &)>;

    Table();
    ~Table();
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    // Binding: which table the handle opens and how. It changes only while the table is
    // closed.
    void bind(const TableBinding &binding);
    TableBinding binding() const;
    const QString &folder() const;
    const QString &fileName() const;
    bool exclusive() const;
    bool readOnly() const;
    const QString &tagName() const;
    QString dataFilePath() const;

    // Fails with DatabaseError when the files are missing or damaged, the table is held
    // exclusively elsewhere (or, for an exclusive open, open anywhere else), or the tag
    // is unknown or its index out of date.
    void open();
    // Closes the table if it is open, binds it anew and opens it.
    void open(const TableBinding &binding);
    void close(); // cancels an edit in progress
    bool isOpen() const;
    // Empty while the table's files are whole; otherwise one sentence naming the data
    // file and its damage. A data file that ends inside a record, or before the records
    // its header counts, opens with the whole records before the cut: those are the
    // records the handle reads, counts and indexes. Set when the handle finds the cut
    // (at open, or at a later look) and kept until close; opening never changes the file.
    QString damage() const;

    // Navigation within the current range.
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int count);
    bool eof() const; // set after moving past the last record
    bool bof() const;
    bool isEmpty();
    quint32 recordCount(); // records inside the current range
    quint32 recNo() const; // physical record number, 0 when none
    const RecordBuffer &currentRecord() const;

    // Columns, addressed by 0-based position.
    const FieldList &fields() const;
    int columnIndex(const QString &name) const; // -1 when absent
    QString text(int column) const; // memo: its text; binary: empty
    double number(int column) const;
    qint64 integer(int column) const;
    QDate date(int column) const;
    QByteArray bytes(int column) const; // memo and binary values, whole
    bool isNull(int column) const;
    void setText(int column, const QString &text);
    void setNumber(int column, double value);
    void setInteger(int column, qint64 value);
    void setDate(int column, QDate date);
    void setBytes(int column, const QByteArray &value);
    void clear(int column);
    // Copies a value from a column of the same type and width in another table;
    // memo and binary values are copied whole.
    void copyColumnFrom(int column, const Table &source, int sourceColumn);

    // Editing.
    TableState state() const;
    bool isEditing() const;
    void edit();   // DatabaseError when another handle holds the record's lock
    void append(); // a blank record in insert state; runs afterInsert
    // Runs beforePost (a throw aborts the post), writes, runs afterPost. A failure before
    // the record is stored throws and leaves the table in edit or insert state. Once the
    // record is stored the table is in browse state on it, whatever follows: a failed
    // index update then throws DatabaseError of kind Index saying so, and leaves the index
    // marked stale for every user (the next open on a tag reports it for rebuilding).
    void post();
    void cancel();
    void remove(); // deletes the current record; runs afterDelete
    void flush();  // forces what was posted onto the disk

    Hook beforePost;
    Hook afterInsert;
    Hook afterPost;
    Hook afterDelete;

    // Tags. Adding and deleting need exclusive use. A new tag reads every record first,
    // which is most of its time; `readSoFar` hears how far that reading has come.
    using ReadProgress = std::function<void(quint32 done, quint32 total)>;
    std::vector<TagDefinition> tags() const;
    void addTag(const TagDefinition &definition, const ReadProgress &readSoFar = {});
    void deleteTag(const QString &name);
    void regenerateIndexes(); // rebuilds every tag; exclusive use

    // Keys and ranges (a tag must be selected).
    // Positions on the first record whose key starts with the encoded value.
    bool findKey(const QString &value);
    RecordBuffer blankRecord() const; // scratch record for range limits
    // The range's keys are the selected tag's key evaluated over the two records.
    void setRange(const RecordBuffer &start, const RecordBuffer &end);
    // A range given by key bytes, `start` not above `end` bytewise whatever the tag's
    // direction; keys that begin with `end` count as inside, so one-byte prefixes
    // select by the key's first character.
    void setRangeKeys(const QByteArray &start, const QByteArray &end);
    void cancelRange();
    bool hasRange() const;

    // Moves through `order` instead of a tag, on a handle opened without one, until the
    // next open or close; stands on its first record.
    void followOrder(std::shared_ptr<const RecordOrder> order);
    bool followsOrder() const;

    Bookmark bookmark() const;
    [[nodiscard]] bool gotoBookmark(const Bookmark &bookmark);
    // Lands on the record another handle on the same table shows.
    [[nodiscard]] bool gotoSameRecord(const Table &other);

    // A long pass that posts many records (filter marks, replace, import) holds the
    // table's write lock for its whole length instead of once per record; other users'
    // writes wait, and their edits in progress are respected record by record.
    void beginBulkUpdate();
    void endBulkUpdate(); // also on every exit path: see BulkUpdate
    bool inBulkUpdate() const;

    // A long walk that only reads (a search, the order a replace visits) holds the
    // table's read lock for its whole length instead of taking it, and looking for other
    // users' changes, at every record. Other users' changes wait until it ends; this
    // handle cannot change records meanwhile.
    void beginReadPass();
    void endReadPass(); // also on every exit path: see ReadPass
    bool inReadPass() const;

    // Maintenance, with exclusive use. Both throw DatabaseError until the new files are
    // promised by the swap journal, and return what was left for the next open after it.
    Leftover pack(bool regenerate);
    Leftover emptyTable(); // also on a closed handle, which it opens exclusively for the purpose

    // Whole tables: the data, memo and index files together.
    static void copyTable(const QString &sourcePath, const QString &destinationPath);
    static void renameTable(const QString &folder, const QString &fromName, const QString &toName);
    static void deleteTable(const QString &folder, const QString &fileName);
    // Deletes the files of the table this handle holds exclusively, keeping the hold
    // until they are gone, then closes the handle: no other user can open the table
    // between the check that nobody has it and the delete.
    void deleteHeldTable();
    // Creates an empty table with these columns (no index file), its text in `encoding`.
    static void createTable(const QString &path, const FieldList &fields,
                            TextEncoding encoding = TextEncoding::Utf8);
    // The encoding of the open table's text columns.
    TextEncoding textEncoding() const;
    // Puts the table `replacementName` in place of `fileName`, whose files (if any)
    // become the table `setAsideName`; an earlier set-aside table is deleted. A crash
    // part-way leaves a journal the next open of `fileName` finishes. `alongside` are
    // renames of other files of the folder that must happen with it or not at all; their
    // sources must be whole on disk. Throws DatabaseError until the journal is in place
    // and returns what was left for the next open after it.
    static Leftover replaceTable(const QString &folder, const QString &fileName, const QString &replacementName,
                                 const QString &setAsideName, const std::vector<FileRename> &alongside = {});
    // The same for the table this handle holds exclusively. The exclusive open is kept
    // until the last rename: between a check and the renames another process could open
    // the table, and on this system it would then go on writing into the set-aside files.
    // The handle is closed afterwards.
    Leftover replaceWhileHeld(const QString &replacementName, const QString &setAsideName,
                              const std::vector<FileRename> &alongside = {});
    // Finishes a replacement of the table's files (pack, empty, replaceTable) that a
    // killed process left half done; open() does so first. Returns whether there was one.
    // DatabaseError (InUse) while the process replacing them is still alive.
    static bool finishInterruptedMaintenance(const QString &folder, const QString &fileName);
    // Whether the table's index file is sound as far as its header tells and was refused
    // only because an older program computed its keys: no damage, only a rebuild due.
    static bool indexHoldsOlderKeys(const QString &folder, const QString &fileName);

private:
    // The parts a handle is made of, each with one job: the open files and what was seen
    // of them, the cursor, the current record's values, editing, bulk passes, the index
    // tags and the passes that replace the files.
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Keeps a table in a read pass for a scope.
class ReadPass {
public:
    explicit ReadPass(Table &table) : table_(table) { table_.beginReadPass(); }
    ~ReadPass() { table_.endReadPass(); }
    ReadPass(const ReadPass &) = delete;
    ReadPass &operator=(const ReadPass &) = delete;

private:
    Table &table_;
};

// Keeps a table in bulk update for a scope.
class BulkUpdate {
public:
    explicit BulkUpdate(Table &table) : table_(table) { table_.beginBulkUpdate(); }
    // Commits the index once for the whole pass; a pass that went through calls it,
    // so a failed commit reaches the caller (kind Index: the records are stored).
    void finish();
    ~BulkUpdate(); // ends a pass left early by a failure, keeping that failure the one reported
    BulkUpdate(const BulkUpdate &) = delete;
    BulkUpdate &operator=(const BulkUpdate &) = delete;

private:
    Table &table_;
    bool finished_ = false;
};

} // namespace numora::store
