#include "database/table_maintenance.h"

#include "database/database_files.h"
#include "database/quiet_steps.h"

#include <algorithm>
#include <vector>

namespace numora::database {

TableMaintenance::TableMaintenance(store::Table &records, TableOpener &opener, SortedView &view, RecordChanges &changes,
                                   const DatabaseHooks &hooks, Prompt &prompt)
    : record_(records), opener_(opener), view_(view), changes_(changes), hooks_(hooks), prompt_(prompt)
{
}

bool TableMaintenance::reopenForMaintenance(const std::function<void(store::Table &)> &work, bool keepTag)
{
    untidied_.clear();
    if (hooks_.displayUpdates)
        hooks_.displayUpdates(false);
    const bool wasOpen = record_.isOpen();
    const QString tag = record_.tagName();
    record_.close();
    bool ok = false;
    QString reason;
    if (const OpenResult exclusive = opener_.openNamed(record_, opener_.recordTable({}, true)); !exclusive) {
        reason = exclusive.reason();
    } else {
        try {
            work(record_);
            ok = true;
        } catch (const store::DatabaseError &error) {
            reason = error.message();
        } catch (const store::EngineError &error) {
            reason = error.message();
        }
    }
    if (!ok)
        prompt_.inform(kNeedsExclusiveUse, MessageKind::Error, reason);
    ignoringErrors([&] { record_.close(); });
    record_.bind(opener_.recordTable(keepTag ? tag : QString()));
    if (wasOpen)
        ignoringErrors([&] { record_.open(); });
    if (hooks_.displayUpdates)
        hooks_.displayUpdates(true);
    return ok;
}

bool TableMaintenance::reindex()
{
    return reopenForMaintenance([](store::Table &table) { table.regenerateIndexes(); }, true);
}

bool TableMaintenance::pack()
{
    return reopenForMaintenance([this](store::Table &table) { untidied_.note(table.pack(true).reason); }, true);
}

bool TableMaintenance::deleteIndexes()
{
    return reopenForMaintenance(
        [this](store::Table &table) {
            const std::vector<store::TagDefinition> tags = table.tags();
            for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag) {
                if (tag->name.compare(QStringLiteral("IDX0"), Qt::CaseInsensitive) == 0
                    || tag->name.compare(QStringLiteral("IDX1"), Qt::CaseInsensitive) == 0)
                    continue;
                // A tag that will not go stays; the others still shrink the index.
                ignoringErrors([&] { table.deleteTag(tag->name); });
            }
            // A deleted tag's pages are only marked free inside the file; the file gets
            // smaller, as the command promises, only when the tags left are written anew.
            try {
                table.regenerateIndexes();
            } catch (const store::DatabaseError &error) {
                untidied_.note(QStringLiteral("The index file could not be made smaller: ") + error.message());
            }
        },
        false);
}

// Counted under the same exclusive open that empties the table, so the number is the
// one that went, whatever the filter's range.
std::optional<quint32> TableMaintenance::empty()
{
    std::optional<quint32> held;
    const bool emptied = reopenForMaintenance(
        [&](store::Table &table) {
            const quint32 count = table.recordCount();
            untidied_.note(table.emptyTable().reason);
            held = count;
        },
        false);
    return emptied ? held : std::nullopt;
}

// The records are listed first and then deleted one by one: a record that cannot go is
// passed by instead of being found again at the front of the range for ever.
RangeDeletion TableMaintenance::deleteRangeRecords()
{
    RangeDeletion result;
    std::vector<store::Bookmark> marks;
    try {
        view_.viewRange(std::nullopt);
        store::ReadPass pass(record_);
        for (record_.first(); !record_.eof(); record_.next())
            marks.push_back(record_.bookmark());
    } catch (const store::DatabaseError &error) {
        result.reason = error.message();
        return result;
    }
    // The deletions go through a handle in entry order: a tag's order cannot be walked
    // while the pass holds its index open for one commit at the end. In record order
    // the pass reads the data file front to back instead of a chunk per record.
    std::sort(marks.begin(), marks.end(), [](const store::Bookmark &a, const store::Bookmark &b) { return a.recno < b.recno; });
    store::Table rows;
    try {
        rows.open(opener_.recordTable());
        store::BulkUpdate bulk(rows); // one index commit for the whole pass
        for (size_t i = 0; i < marks.size(); ++i) {
            if (!rows.gotoBookmark(marks[i]))
                continue; // another user deleted it meanwhile
            const ChangeResult removed = changes_.remove(rows);
            if (removed) {
                ++result.deleted;
                continue;
            }
            if (result.reason.isEmpty())
                result.reason = removed.reason();
            ++result.notDeleted;
            if (removed.failure() != ChangeFailure::InUse) {
                result.notDeleted += int(marks.size() - i - 1); // a full disk fails the rest too
                break;
            }
        }
        bulk.finish();
    } catch (const store::DatabaseError &error) {
        result.reason = error.message();
        result.notDeleted = int(marks.size()) - result.deleted;
    }
    return result;
}

} // namespace numora::database
