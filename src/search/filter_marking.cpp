#include "search/filter_marking.h"

#include "core/log_categories.h"
#include "core/progress.h"
#include "database/record_schema.h"
#include "store/store_error.h"
#include "store/table.h"

#include <QElapsedTimer>

namespace numora::search {

namespace {

using database::record_column::Mark;

// Often enough for a bar that moves smoothly, rarely enough that a pass over a large
// table does not spend its time repainting.
constexpr qint64 kProgressIntervalMs = 30;

// Walks the table in entry order for the pass, detached from its before-save hook, and
// gives both back on every path.
class EntryOrderPass {
public:
    explicit EntryOrderPass(store::Table &table)
        : table_(table), binding_(table.binding()), reopened_(!binding_.tagName.isEmpty() || table.followsOrder())
    {
        if (reopened_)
            reopenInEntryOrder();
        beforePost_ = std::move(table_.beforePost);
        table_.beforePost = nullptr;
    }

    ~EntryOrderPass()
    {
        table_.beforePost = std::move(beforePost_);
        if (!reopened_)
            return;
        try {
            table_.open(binding_);
        } catch (const store::DatabaseError &error) {
            // The list reopens the table under its view afterwards and reports there.
            qCWarning(lcRecords).noquote() << "after the filter pass the table stays in entry order:" << error.message();
        }
    }

    EntryOrderPass(const EntryOrderPass &) = delete;
    EntryOrderPass &operator=(const EntryOrderPass &) = delete;

private:
    void reopenInEntryOrder()
    {
        try {
            table_.open(binding_.withTag({}));
        } catch (const store::DatabaseError &) {
            table_.open(binding_);
            throw;
        }
    }

    store::Table &table_;
    store::TableBinding binding_;
    bool reopened_;
    store::Table::Hook beforePost_;
};

// Writes `mark` into the current record. The pass holds the table's write lock, so the
// record it read is the record it edits.
database::ChangeResult writeMark(store::Table &table, const char *mark)
{
    try {
        table.edit();
    } catch (const store::DatabaseError &error) {
        return database::ChangeResult::from(error);
    }
    try {
        table.setText(Mark, QString::fromLatin1(mark));
        table.post();
        return {};
    } catch (const store::DatabaseError &error) {
        if (table.isEditing())
            table.cancel();
        return database::ChangeResult::from(error);
    }
}

// The verdicts go to memory, through a handle of its own in entry order: the table's
// records, and the order the list shows them in, stay as they are.
void markInMemory(SearchState &state, const store::Table &table, Progress &progress, FilterPassResult &result)
{
    store::Table pass;
    pass.open(table.binding().withTag({}));
    store::ReadPass reading(pass);
    const int total = int(pass.recordCount());
    progress.setTotal(total);
    state.marksFollowFilter = true;
    state.memoryMarks->begin();
    QElapsedTimer sinceShown;
    sinceShown.start();
    for (pass.first(); !pass.eof(); pass.next()) {
        ++result.records;
        state.memoryMarks->set(pass.recNo(), state.filter.accepts(pass));
        if (sinceShown.elapsed() >= kProgressIntervalMs) {
            progress.setPosition(result.records);
            sinceShown.restart();
        }
    }
    progress.setPosition(total);
}

void markEveryRecord(SearchState &state, store::Table &table, Progress &progress, FilterPassResult &result)
{
    store::BulkUpdate bulk(table);
    const int total = int(table.recordCount());
    progress.setTotal(total);
    state.marksFollowFilter = true;
    QElapsedTimer sinceShown;
    sinceShown.start();
    for (table.first(); !table.eof(); table.next()) {
        ++result.records;
        const char *mark = state.filter.markFor(table);
        if (table.text(Mark) != QLatin1StringView(mark)) {
            const database::ChangeResult written = writeMark(table, mark);
            if (written.failure() == database::ChangeFailure::InUse) {
                ++result.inUse;
            } else if (!written) {
                result.failure = written;
                break;
            } else {
                ++result.changed;
            }
        }
        if (sinceShown.elapsed() >= kProgressIntervalMs) {
            progress.setPosition(result.records);
            sinceShown.restart();
        }
    }
    if (result.failure) // the pass's end can still fail (the index commit), and is then said as any failure
        bulk.finish();
    table.flush();
    progress.setPosition(total);
}

} // namespace

FilterPassResult runFilterPass(SearchState &state, store::Table &table, Progress &progress)
{
    FilterPassResult result;
    if (state.filter.isEmpty())
        return result;
    result.ran = true;
    progress.setCaption(kApplyingFilterCaption);
    try {
        if (state.memoryMarks) {
            markInMemory(state, table, progress, result);
            return result;
        }
        EntryOrderPass entryOrder(table);
        markEveryRecord(state, table, progress, result);
        table.first();
    } catch (const store::DatabaseError &error) {
        result.failure = database::ChangeResult::from(error);
    }
    return result;
}

QString inUseMessage(const FilterPassResult &result)
{
    if (result.inUse == 0)
        return {};
    return QStringLiteral("%1 record(s) are in use by another user and could not be marked.").arg(result.inUse);
}

void reportFilterPass(const FilterPassResult &result, Prompt &prompt)
{
    if (!result.failure) {
        qCWarning(lcRecords).noquote() << "the filter pass stopped:" << result.failure.reason();
        prompt.inform(QStringLiteral("The Filter could not be applied to every record."), MessageKind::Error,
                      result.failure.reason());
    }
    if (const QString inUse = inUseMessage(result); !inUse.isEmpty())
        prompt.inform(inUse, MessageKind::Warning);
}

void markOnSave(const SearchState &state, store::Table &row)
{
    // Without conditions there is no verdict to write: a stored record keeps the mark a
    // search gave it, or merely looking at a coin would move it into the found set.
    if (state.filter.isEmpty()) {
        if (row.state() == store::TableState::Insert)
            row.setText(Mark, QString::fromLatin1(kMarkPasses));
    } else if (state.marksFollowFilter)
        row.setText(Mark, QString::fromLatin1(state.filter.markFor(row)));
}

void followFilterOnSave(database::RecordChanges &changes, const SearchState &state)
{
    changes.markRecord = [&state](store::Table &row) { markOnSave(state, row); };
}

} // namespace numora::search
