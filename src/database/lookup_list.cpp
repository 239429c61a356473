#include "database/lookup_list.h"

#include "core/log_categories.h"
#include "store/folder_lookup.h"
#include "store/posix_io.h"
#include "store/record_buffer.h"
#include "store/store_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace numora::database {

namespace {

const QString kListTemplate = QStringLiteral("list.dbf");
const QString kItemTag = QStringLiteral("IDX");
constexpr int ItemColumn = 0;

} // namespace

bool lookupItemLess(const QString &a, const QString &b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

std::optional<AutoFillCompletion> autoFill(const QStringList &items, const QString &textBeforeCaret, QChar typed)
{
    const QString prefix = textBeforeCaret + typed;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].startsWith(prefix, Qt::CaseSensitive))
            return AutoFillCompletion{i, items[i], int(prefix.size()), int(items[i].size() - prefix.size())};
    }
    return std::nullopt;
}

LookupList::LookupList(Prompt &prompt) : prompt_(prompt) {}

// A list the user may not change is still offered; what they type is then learned for
// this run only.
bool LookupList::tryOpen(store::Table &table) const
{
    for (const bool readOnly : {false, true}) {
        if (!readOnly && readOnlyForUser)
            continue;
        table.bind({.folder = folder_, .fileName = source_, .tagName = kItemTag, .readOnly = readOnly});
        try {
            table.open();
            return true;
        } catch (const store::DatabaseError &error) {
            if (error.kind() != store::DatabaseErrorKind::Permission)
                return false;
        }
    }
    return false;
}

void LookupList::bind(const QString &databaseFolder, const QString &programFolder, const QString &source)
{
    folder_ = databaseFolder;
    source_ = source;
    bound_ = !source.isEmpty();
    if (bound_) {
        store::Table table;
        // Only a missing list is made from the template: copying it over a list that
        // merely failed to open (held by another user, a network hiccup) would throw
        // away every item learned so far. In a folder the user cannot change a missing
        // list stays missing: the read-only window says so once, not once per list.
        if (!tryOpen(table) && !readOnlyForUser && store::posix::mayWrite(folder_)) {
            if (!store::existsInFolder(folder_, source_))
                makeFromTemplate(programFolder);
            else
                mendIndex(programFolder);
        }
    }
    reload();
}

void LookupList::makeFromTemplate(const QString &programFolder)
{
    try {
        store::Table::copyTable(store::resolveInFolder(programFolder, kListTemplate), QDir(folder_).filePath(source_));
    } catch (const store::DatabaseError &error) {
        prompt_.inform(QStringLiteral("Error! Could not create a list file: \r") + QDir::toNativeSeparators(QDir(folder_).filePath(source_)),
                       MessageKind::Error, error.message());
    }
}

// The items are in the data file; only the index is derived. One that cannot be read,
// or that a killed save left out of date, is replaced by the template's and rebuilt,
// or the drop-down would stay empty and nothing typed would be kept. A list that fails
// for another reason (another user holds it) is left alone.
void LookupList::mendIndex(const QString &programFolder)
{
    store::Table probe;
    try {
        probe.open({.folder = folder_, .fileName = source_, .tagName = kItemTag});
        return;
    } catch (const store::DatabaseError &error) {
        if (error.kind() != store::DatabaseErrorKind::Index)
            return;
        const QString index = QFileInfo(source_).completeBaseName() + QStringLiteral(".mdx");
        try {
            store::posix::removeFile(store::resolveInFolder(folder_, index));
            store::posix::copyFile(store::resolveInFolder(programFolder, QFileInfo(kListTemplate).completeBaseName() + QStringLiteral(".mdx")),
                                   QDir(folder_).filePath(index));
            store::Table table;
            table.open({.folder = folder_, .fileName = source_, .exclusive = true});
            table.regenerateIndexes();
            prompt_.inform(QStringLiteral("The index of %1 could not be used and was rebuilt.").arg(source_), MessageKind::Warning, error.message());
        } catch (const store::DatabaseError &failure) {
            prompt_.inform(QStringLiteral("The index of %1 could not be used or rebuilt, so its drop-down stays empty.").arg(source_),
                           MessageKind::Warning, failure.message());
        }
    }
}

void LookupList::reload()
{
    items_.clear();
    store::Table table;
    if (!bound_ || !tryOpen(table))
        return;
    try {
        for (table.first(); !table.eof(); table.next())
            items_ << table.text(ItemColumn);
    } catch (const store::DatabaseError &) {
        // The items read before the failure are still worth offering.
    }
    std::stable_sort(items_.begin(), items_.end(), lookupItemLess);
}

void LookupList::insertSorted(const QString &item)
{
    items_.insert(std::upper_bound(items_.begin(), items_.end(), item, lookupItemLess), item);
}

QString storedItemText(const store::Table &listTable, const QString &text)
{
    store::RecordBuffer record = listTable.blankRecord();
    record.setText(ItemColumn, text);
    return record.text(ItemColumn);
}

bool appendItem(store::Table &listTable, const QString &item)
{
    try {
        listTable.append();
        listTable.setText(ItemColumn, item);
        listTable.post();
        return true;
    } catch (const store::DatabaseError &) {
        listTable.cancel();
        return false;
    }
}

bool LookupList::learn(const QString &typed)
{
    if (typed.isEmpty() || items_.contains(typed))
        return false;
    store::Table table;
    if (!bound_ || !tryOpen(table)) {
        insertSorted(typed);
        return true;
    }
    const QString item = storedItemText(table, typed);
    if (item.isEmpty() || items_.contains(item))
        return false;
    insertSorted(item);
    const bool posted = appendItem(table, item);
    table.close();
    if (posted) {
        reload();
        if (afterPost)
            afterPost();
    }
    return true;
}

int LookupList::learnAll(const QStringList &values)
{
    store::Table table;
    if (!bound_ || !tryOpen(table) || table.readOnly())
        return 0;
    QSet<QString> held;
    QStringList items;
    try {
        for (table.first(); !table.eof(); table.next()) {
            items << table.text(ItemColumn);
            held.insert(items.back());
        }
    } catch (const store::DatabaseError &error) {
        // A list that cannot be read whole could be given items it has: it learns nothing.
        qCWarning(lcDatabase) << "lookup list" << source_ << "not read, so nothing was learned:" << error.message();
        return 0;
    }
    int added = 0;
    {
        store::BulkUpdate bulk(table);
        for (const QString &value : values) {
            const QString item = storedItemText(table, value);
            if (item.trimmed().isEmpty() || held.contains(item))
                continue;
            if (!appendItem(table, item))
                break;
            held.insert(item);
            items << item;
            ++added;
        }
        try {
            bulk.finish();
        } catch (const store::DatabaseError &error) {
            // The pass's end counts the new items in; without it none of them is kept.
            qCWarning(lcDatabase) << "lookup list" << source_ << "did not keep the items learned:" << error.message();
            if (error.kind() != store::DatabaseErrorKind::Index) {
                table.close();
                reload();
                return 0;
            }
        }
    }
    table.close();
    std::stable_sort(items.begin(), items.end(), lookupItemLess);
    items_ = items;
    if (added > 0 && afterPost)
        afterPost();
    return added;
}

} // namespace numora::database
