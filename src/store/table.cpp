/*
 * Table is a front for the parts owned in Table::Parts. OpenTable holds files and binding,
 * RecordValues holds column values, TableNavigator holds the position and RecordEditor holds the
 * edit state. IndexTags and TableRewrites handle tag and file maintenance. Setters check the edit
 * state before touching values, and the editing calls run the user hooks around the editor,
 * cancelling an append whose hook throws. Opening resets navigation and moves to the first record;
 * closing ends a bulk update and cancels an edit before the files go. The static whole-table
 * functions go straight to TableFiles without a handle.
 */
#include "store/table.h"

#include "store/bulk_pass.h"
#include "store/folder_lookup.h"
#include "store/index_tags.h"
#include "store/open_table.h"
#include "store/record_editor.h"
#include "store/record_values.h"
#include "store/store_error.h"
#include "store/table_rewrites.h"
#include "store/table_navigator.h"

#include <QLoggingCategory>

namespace numora::store {

namespace {

// Used by the BulkUpdate destructor to report a failure it cannot throw.
Q_LOGGING_CATEGORY(lcStoreTable, "numora.store.table")

using Start = TableNavigator::Start;

} // namespace

// Members are built in declaration order and each later one takes references to earlier ones, so
// table must stay first and maintenance last.
struct Table::Parts {
    explicit Parts(Table &handle)
        : values(table), navigator(table, values), editor(table, values, navigator), tags(table, values, navigator),
          maintenance(handle, table, editor, navigator, tags)
    {
        // Any move while a record is being edited or inserted first cancels the edit, so unposted
        // changes are dropped, never carried to another position.
        navigator.beforeMove = [this] {
            if (editor.state() != TableState::Browse)
                editor.cancel();
        };
    }

    OpenTable table;
    RecordValues values;
    TableNavigator navigator;
    RecordEditor editor;
    IndexTags tags;
    TableRewrites maintenance;
};

// Parts lives on the heap, so the this captured in beforeMove stays valid as long as the Table
// does.
Table::Table() : parts_(std::make_unique<Parts>(*this)) {}

Table::~Table()
{
    // A destructor must not throw, so any failure of close is swallowed here.
    try {
        close();
    } catch (const std::exception &) {
        // Closing the descriptors releases every lock; nothing else can be done here.
    }
}

// ---------------------------------------------------------------------------
// Binding, opening and closing

void Table::bind(const TableBinding &binding)
{
    // The binding may change only while closed, since open files were opened under it.
    parts_->table.requireClosed("change the binding");
    // Holding a table against every other user takes a write lock, which a descriptor
    // opened for reading cannot take.
    if (binding.readOnly && binding.exclusive)
        throw DatabaseError(QStringLiteral("The table %1 cannot be used exclusively while it is open read-only.").arg(binding.fileName),
                            DatabaseErrorKind::Permission);
    // Only stored; nothing is opened until open() is called.
    parts_->table.binding = binding;
}

TableBinding Table::binding() const { return parts_->table.binding; }
const QString &Table::folder() const { return parts_->table.binding.folder; }
const QString &Table::fileName() const { return parts_->table.binding.fileName; }
bool Table::exclusive() const { return parts_->table.binding.exclusive; }
bool Table::readOnly() const { return parts_->table.binding.readOnly; }
const QString &Table::tagName() const { return parts_->table.binding.tagName; }
QString Table::dataFilePath() const { return resolveInFolder(folder(), fileName()); }

void Table::open(const TableBinding &binding)
{
    // Closing first lets bind pass its closed check when the table was open.
    close();
    bind(binding);
    open();
}

void Table::open()
{
    // A second call keeps the current position instead of returning to the first record.
    if (isOpen())
        return;
    Parts &parts = *parts_;
    parts.table.open();
    try {
        parts.editor.startBrowsing();
        parts.navigator.reset();
        first();
    } catch (...) {
        // A failure after the files opened drops them and stops the editor, leaving the handle
        // closed, not half open.
        parts.table.files.reset();
        parts.editor.stop();
        throw;
    }
}

void Table::close()
{
    if (!isOpen())
        return;
    Parts &parts = *parts_;
    // A running bulk update is ended and an edit cancelled before the files close, so neither is
    // left pointing at closed files.
    if (parts.table.bulk)
        endBulkUpdate();
    if (parts.editor.isEditing())
        parts.editor.cancel();
    parts.table.close();
    parts.editor.stop();
    parts.navigator.reset();
}

bool Table::isOpen() const { return parts_->table.isOpen(); }
QString Table::damage() const { return parts_->table.damage; }

// ---------------------------------------------------------------------------
// Navigation

void Table::first() { parts_->navigator.go(Start::First, 0); }
void Table::last() { parts_->navigator.go(Start::Last, 0); }
void Table::next() { moveBy(1); }
void Table::prior() { moveBy(-1); }
void Table::moveBy(int count) { parts_->navigator.go(Start::Current, count); }
bool Table::eof() const { return parts_->navigator.eof(); }
bool Table::bof() const { return parts_->navigator.bof(); }
bool Table::isEmpty() { return recordCount() == 0; }
quint32 Table::recordCount() { return parts_->navigator.recordCount(); }
quint32 Table::recNo() const { return parts_->navigator.recno(); }

const RecordBuffer &Table::currentRecord() const
{
    parts_->table.requireOpen();
    // Checked first: record() dereferences the buffer, which reset() empties when the table
    // closes.
    return parts_->values.record();
}

bool Table::findKey(const QString &value) { return parts_->navigator.findKey(value); }

RecordBuffer Table::blankRecord() const
{
    parts_->table.requireOpen();
    // A fresh buffer on the open table's layout, tied to no record; usable, for example, as a
    // bound for setRange.
    return RecordBuffer(parts_->table.files->dbf->sharedLayout());
}

void Table::setRange(const RecordBuffer &start, const RecordBuffer &end) { parts_->navigator.setRange(start, end); }
void Table::setRangeKeys(const QByteArray &start, const QByteArray &end) { parts_->navigator.setRangeKeys(start, end); }
void Table::cancelRange() { parts_->navigator.cancelRange(); }
bool Table::hasRange() const { return parts_->navigator.hasRange(); }
void Table::followOrder(std::shared_ptr<const RecordOrder> order) { parts_->navigator.followOrder(std::move(order)); }
bool Table::followsOrder() const { return parts_->navigator.followsOrder(); }
// A bookmark is only the record number, so gotoSameRecord asks this handle's navigator for the
// number the other handle is on.
Bookmark Table::bookmark() const { return Bookmark{recNo()}; }
bool Table::gotoBookmark(const Bookmark &bookmark) { return parts_->navigator.gotoBookmark(bookmark); }
bool Table::gotoSameRecord(const Table &other) { return gotoBookmark(other.bookmark()); }

// ---------------------------------------------------------------------------
// Columns

const FieldList &Table::fields() const { return parts_->values.fields(); }

int Table::columnIndex(const QString &name) const
{
    parts_->table.requireOpen();
    return parts_->table.layout().columnIndex(name);
}

QString Table::text(int column) const { return parts_->values.text(column); }
double Table::number(int column) const { return parts_->values.number(column); }
qint64 Table::integer(int column) const { return parts_->values.integer(column); }
QDate Table::date(int column) const { return parts_->values.date(column); }
QByteArray Table::bytes(int column) const { return parts_->values.bytes(column); }
bool Table::isNull(int column) const { return parts_->values.isNull(column); }

void Table::setText(int column, const QString &text)
{
    // Every setter checks the edit state here, since RecordValues leaves that check to its
    // callers.
    parts_->editor.requireEditing("change a value");
    parts_->values.setText(column, text);
}

void Table::setNumber(int column, double value)
{
    parts_->editor.requireEditing("change a value");
    parts_->values.setNumber(column, value);
}

void Table::setInteger(int column, qint64 value)
{
    parts_->editor.requireEditing("change a value");
    parts_->values.setInteger(column, value);
}

void Table::setDate(int column, QDate date)
{
    parts_->editor.requireEditing("change a value");
    parts_->values.setDate(column, date);
}

void Table::setBytes(int column, const QByteArray &value)
{
    parts_->editor.requireEditing("change a value");
    parts_->values.setBytes(column, value);
}

void Table::clear(int column)
{
    parts_->editor.requireEditing("clear a value");
    parts_->values.clear(column);
}

void Table::copyColumnFrom(int column, const Table &source, int sourceColumn)
{
    parts_->editor.requireEditing("copy a value");
    // The source's value comes from the other handle's current record, a memo value waiting there
    // included.
    parts_->values.copyColumnFrom(column, source.parts_->values, sourceColumn);
}

// ---------------------------------------------------------------------------
// Editing: the hooks run here, around the editor's work, since they are handed the table

TableState Table::state() const { return parts_->editor.state(); }
bool Table::isEditing() const { return parts_->editor.isEditing(); }
void Table::edit() { parts_->editor.edit(); }

void Table::append()
{
    parts_->editor.append();
    // If the hook throws, the new record is cancelled before the error goes on, so no half-filled
    // insert stays pending.
    if (afterInsert) {
        try {
            afterInsert(*this);
        } catch (...) {
            cancel();
            throw;
        }
    }
}

void Table::post()
{
    // Checked before beforePost, so the hook never runs on a browsing table; a beforePost that
    // throws stops the post with the edit still open.
    parts_->editor.requireEditing("post");
    if (beforePost)
        beforePost(*this);
    parts_->editor.post();
    // Runs only when editor.post returned without throwing.
    if (afterPost)
        afterPost(*this);
}

void Table::cancel() { parts_->editor.cancel(); }

void Table::remove()
{
    // afterDelete runs only when remove reports that a record was deleted.
    if (parts_->editor.remove() && afterDelete)
        afterDelete(*this);
}

void Table::flush() { parts_->editor.flush(); }

// ---------------------------------------------------------------------------
// Tags and maintenance

std::vector<TagDefinition> Table::tags() const
{
    parts_->table.requireOpen();
    const OpenFiles &files = *parts_->table.files;
    // A table without an index file has no tags and yields an empty list.
    return files.index ? files.index->tags() : std::vector<TagDefinition>{};
}

void Table::addTag(const TagDefinition &definition, const ReadProgress &readSoFar) { parts_->tags.add(definition, readSoFar); }
void Table::deleteTag(const QString &name) { parts_->tags.remove(name); }
void Table::regenerateIndexes() { parts_->maintenance.regenerateIndexes(); }

Leftover Table::pack(bool regenerate)
{
    Q_UNUSED(regenerate) // record numbers change, so every tag is rebuilt regardless
    return parts_->maintenance.pack();
}

Leftover Table::emptyTable() { return parts_->maintenance.empty(); }

Leftover Table::replaceWhileHeld(const QString &replacementName, const QString &setAsideName, const std::vector<FileRename> &alongside)
{
    return parts_->maintenance.replaceWhileHeld(replacementName, setAsideName, alongside);
}

void Table::deleteHeldTable() { parts_->maintenance.deleteHeldTable(); }

TextEncoding Table::textEncoding() const
{
    parts_->table.requireOpen();
    return parts_->table.layout().codec.encoding();
}

// ---------------------------------------------------------------------------
// Passes

void Table::beginBulkUpdate() { BulkPass::begin(parts_->table, parts_->navigator); }

void Table::endBulkUpdate()
{
    // The record under edit is named to BulkPass::end; in any other state 0 is passed.
    const quint32 edited = state() == TableState::Edit ? recNo() : 0;
    BulkPass::end(parts_->table, parts_->navigator, edited);
}

// A bulk update is running exactly while the open table holds a bulk object.
bool Table::inBulkUpdate() const { return parts_->table.bulk != nullptr; }
void Table::beginReadPass() { parts_->table.beginReadPass(); }
void Table::endReadPass() { parts_->table.endReadPass(); }
bool Table::inReadPass() const { return parts_->table.readPass; }

void BulkUpdate::finish()
{
    // Set before the call, so the destructor does not end the pass a second time even if
    // endBulkUpdate throws.
    finished_ = true;
    table_.endBulkUpdate();
}

BulkUpdate::~BulkUpdate()
{
    if (finished_)
        return;
    try {
        table_.endBulkUpdate();
    } catch (const std::exception &error) {
        // Only a pass that failed already ends here, and that failure is the one the
        // caller reports. The index stays marked dirty and is rebuilt at the next open
        // on a tag.
        qCWarning(lcStoreTable) << "Ending a bulk update after a failure:" << error.what();
    }
}

// ---------------------------------------------------------------------------
// Whole tables

void Table::createTable(const QString &path, const FieldList &fields, TextEncoding encoding) { TableFiles::create(path, fields, encoding); }
void Table::copyTable(const QString &sourcePath, const QString &destinationPath) { TableFiles::copy(sourcePath, destinationPath); }
void Table::renameTable(const QString &folder, const QString &fromName, const QString &toName) { TableFiles::rename(folder, fromName, toName); }
void Table::deleteTable(const QString &folder, const QString &fileName) { TableFiles::remove(folder, fileName); }

Leftover Table::replaceTable(const QString &folder, const QString &fileName, const QString &replacementName, const QString &setAsideName,
                             const std::vector<FileRename> &alongside)
{
    // Works on files by name through TableFiles, with no open handle; replaceWhileHeld does the
    // same through this handle's maintenance part.
    return TableFiles::replace(folder, fileName, replacementName, setAsideName, false, alongside);
}

bool Table::finishInterruptedMaintenance(const QString &folder, const QString &fileName)
{
    return TableFiles::finishInterruptedMaintenance(folder, fileName);
}

bool Table::indexHoldsOlderKeys(const QString &folder, const QString &fileName) { return TableFiles::indexHoldsOlderKeys(folder, fileName); }

} // namespace numora::store
