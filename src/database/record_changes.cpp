#include "database/record_changes.h"

#include "core/log_categories.h"
#include "database/record_schema.h"
#include "store/store_error.h"

#include <QThread>

#include <algorithm>
#include <cmath>

namespace numora::database {

namespace {

// Another user holds a record or the table only for the moment of their own change:
// half a second of short pauses covers that without making a real conflict hang.
constexpr int kInUseAttempts = 25;
constexpr int kInUsePauseMs = 20;

ChangeFailure failureOf(store::DatabaseErrorKind kind)
{
    switch (kind) {
    case store::DatabaseErrorKind::InUse:
        return ChangeFailure::InUse;
    case store::DatabaseErrorKind::DiskFull:
        return ChangeFailure::DiskFull;
    case store::DatabaseErrorKind::Permission:
        return ChangeFailure::Permission;
    case store::DatabaseErrorKind::Index:
    case store::DatabaseErrorKind::Damaged:
        return ChangeFailure::Damaged;
    case store::DatabaseErrorKind::General:
        break;
    }
    return ChangeFailure::Other;
}

} // namespace

ChangeResult ChangeResult::from(const store::DatabaseError &error)
{
    return ChangeResult(failureOf(error.kind()), error.message());
}

RecordChanges::RecordChanges(store::Table &master, std::function<void()> findCounterRow, Prompt &prompt)
    : master_(master), findCounterRow_(std::move(findCounterRow)), prompt_(prompt)
{
}

void RecordChanges::attach(store::Table &table)
{
    table.afterInsert = [this](store::Table &inserted) { numberNewRecord(inserted); };
    table.beforePost = [this](store::Table &row) {
        if (markRecord)
            markRecord(row);
    };
}

// The master row's lock makes the counter safe between users; another user holds it
// only for the moment of their own insert. A failure here fails the append, so a
// record is never stored without a number of its own. The row is sought for every new
// record: the master table's current row may belong to another table, whose counter
// must never number these records.
void RecordChanges::numberNewRecord(store::Table &inserted)
{
    if (!inserted.isNull(record_column::Number))
        return;
    if (reservedFor_ == &inserted) {
        if (nextReserved_ >= endReserved_)
            reserveBlock();
        inserted.setInteger(record_column::Number, nextReserved_++);
        return;
    }
    findCounterRow_();
    if (const ChangeResult locked = attempt([&] { master_.edit(); }, Retry::WhileInUse); !locked)
        throw store::DatabaseError(locked.reason(), store::DatabaseErrorKind::InUse);
    const qint64 last = std::llround(master_.number(master_column::LastNumber));
    inserted.setInteger(record_column::Number, last + 1);
    try {
        master_.setInteger(master_column::LastNumber, last + 1);
        master_.post();
        ++counterPosts_;
    } catch (...) {
        master_.cancel();
        throw;
    }
}

// The same path as one number, for a block: the master row's lock, then the counter
// raised by the whole block in one post.
void RecordChanges::reserveBlock()
{
    findCounterRow_();
    if (const ChangeResult locked = attempt([&] { master_.edit(); }, Retry::WhileInUse); !locked)
        throw store::DatabaseError(locked.reason(), store::DatabaseErrorKind::InUse);
    const qint64 last = std::llround(master_.number(master_column::LastNumber));
    try {
        master_.setInteger(master_column::LastNumber, last + blockSize_);
        master_.post();
        ++counterPosts_;
    } catch (...) {
        master_.cancel();
        throw;
    }
    nextReserved_ = last + 1;
    endReserved_ = last + 1 + blockSize_;
}

// Only when the counter still ends at this block: another user's numbers above it must
// never be handed out twice.
void RecordChanges::returnUnusedNumbers()
{
    if (nextReserved_ >= endReserved_)
        return;
    try {
        findCounterRow_();
        if (!attempt([&] { master_.edit(); }, Retry::WhileInUse))
            return;
        if (std::llround(master_.number(master_column::LastNumber)) == endReserved_ - 1) {
            master_.setInteger(master_column::LastNumber, nextReserved_ - 1);
            master_.post();
            ++counterPosts_;
        } else {
            master_.cancel();
        }
    } catch (const store::DatabaseError &error) {
        if (master_.isEditing())
            master_.cancel();
        qCInfo(lcRecords) << "unused record numbers stay a gap:" << error.message();
    }
}

RecordChanges::NumberBlocks::NumberBlocks(RecordChanges &changes, const store::Table &table, int blockSize)
    : changes_(changes)
{
    changes_.reservedFor_ = &table;
    changes_.blockSize_ = std::max(1, blockSize);
    changes_.nextReserved_ = changes_.endReserved_ = 0;
}

RecordChanges::NumberBlocks::~NumberBlocks()
{
    changes_.returnUnusedNumbers();
    changes_.reservedFor_ = nullptr;
    changes_.blockSize_ = 0;
    changes_.nextReserved_ = changes_.endReserved_ = 0;
}

RecordChanges::PostTimeNumbering::PostTimeNumbering(RecordChanges &changes, store::Table &table)
    : table_(table), afterInsert_(std::move(table.afterInsert)), beforePost_(std::move(table.beforePost))
{
    table.afterInsert = nullptr;
    table.beforePost = [&changes](store::Table &row) { changes.numberNewRecord(row); };
}

RecordChanges::PostTimeNumbering::~PostTimeNumbering()
{
    table_.afterInsert = std::move(afterInsert_);
    table_.beforePost = std::move(beforePost_);
}

ChangeResult RecordChanges::attempt(const std::function<void()> &change, Retry retry)
{
    for (int attempt = 1;; ++attempt) {
        try {
            change();
            return {};
        } catch (const store::DatabaseError &error) {
            const bool again = error.kind() == store::DatabaseErrorKind::InUse
                               && retry == Retry::WhileInUse && attempt < kInUseAttempts;
            if (!again)
                return ChangeResult::from(error);
            QThread::msleep(kInUsePauseMs);
        } catch (const store::EngineError &error) {
            return ChangeResult(ChangeFailure::Damaged, error.message());
        }
    }
}

ChangeResult RecordChanges::edit(store::Table &table, Retry retry)
{
    return attempt([&] { table.edit(); }, retry);
}

ChangeResult RecordChanges::append(store::Table &table)
{
    return attempt([&] { table.append(); }, Retry::WhileInUse);
}

ChangeResult RecordChanges::post(store::Table &table)
{
    return attempt(
        [&] {
            table.post();
            if (!table.inBulkUpdate())
                table.flush();
        },
        Retry::WhileInUse);
}

ChangeResult RecordChanges::remove(store::Table &table)
{
    return attempt([&] { table.remove(); }, Retry::WhileInUse);
}

ChangeResult RecordChanges::copyRecord(const store::Table &source, store::Table &target,
                                       int firstColumn, bool asNewRecord, const RowWriter &complete)
{
    ChangeResult result = asNewRecord ? append(target) : edit(target);
    if (!result)
        return result;
    bool completed = true;
    result = attempt(
        [&] {
            for (int column = firstColumn; column < int(target.fields().size()); ++column)
                target.copyColumnFrom(column, source, column);
            if (complete)
                completed = complete(target);
        },
        Retry::Never);
    if (result && !completed)
        result = ChangeResult(ChangeFailure::Other, {});
    if (result)
        result = post(target);
    if (!result && target.isEditing())
        target.cancel();
    return result;
}

ChangeResult RecordChanges::writeRow(store::Table &target, const RowWriter &write)
{
    ChangeResult result = edit(target);
    if (!result)
        return result;
    bool written = false;
    result = attempt([&] { written = write(target); }, Retry::Never);
    if (result && !written)
        result = ChangeResult(ChangeFailure::Damaged, {});
    if (result)
        result = post(target);
    if (!result && target.isEditing())
        target.cancel();
    return result;
}

Button RecordChanges::report(const ChangeResult &failure, const QString &text, MessageKind kind,
                             Buttons buttons)
{
    qCWarning(lcRecords).noquote() << text << failure.reason();
    return prompt_.ask(text, kind, buttons, 0, failure.reason());
}

} // namespace numora::database
