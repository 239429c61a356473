#include "database/sorted_view.h"

#include "core/log_categories.h"
#include "database/database_files.h"
#include "database/quiet_steps.h"
#include "store/record_order.h"
#include "store/text_codec.h"

#include <QDir>

#include <memory>

namespace numora::database {

namespace {

int letterSlot(QChar letter) { return letter.unicode() - 'A'; }

} // namespace

SortedView::SortedView(store::Table &records, TableOpener &opener, RecordColumns &columns, const DatabaseHooks &hooks, Prompt &prompt,
                       Progress &progress)
    : record_(records), opener_(opener), columns_(columns), hooks_(hooks), prompt_(prompt), progress_(progress)
{
}

bool SortedView::applySort()
{
    const QString rememberedTag = record_.tagName();
    QString reason;
    try {
        record_.open(opener_.recordTable());
        const store::FieldList fields = record_.fields();
        const std::vector<store::TagDefinition> tags = record_.tags();
        record_.close();
        if (!index_.buildKeys(fields))
            throw store::DatabaseError(QStringLiteral("No index key for this sort."));
        const SortKey &wanted = index_.wantedKey();
        QString tagName;
        for (const store::TagDefinition &tag : tags) {
            if (tag.expression.compare(wanted.expression, Qt::CaseInsensitive) == 0 && tag.descending == wanted.descending) {
                tagName = tag.name;
                break;
            }
        }
        if (index_.marked && memoryMarks_.active()) {
            followMarksInMemory();
            return true;
        }
        if (tagName.isEmpty()) {
            tagName = index_.tagPrefix() + QString::number(tags.size());
            if (const OpenResult made = makeSortTag(tagName, wanted); !made) {
                const bool mayNotMake = made.kind() == store::DatabaseErrorKind::InUse || made.kind() == store::DatabaseErrorKind::Permission;
                if (!index_.marked || !mayNotMake)
                    throw store::DatabaseError(made.reason(), made.kind());
                qCInfo(lcDatabase) << "the filtered list is ordered in memory:" << made.reason();
                followMarksInMemory();
                return true;
            }
        }
        openSortTag(tagName);
        columns_.readDecimals(record_);
        return true;
    } catch (const store::DatabaseError &error) {
        reason = error.message();
    } catch (const store::EngineError &error) {
        reason = error.message();
    }
    ignoringErrors([&] { record_.close(); });
    record_.bind(opener_.recordTable(rememberedTag));
    ignoringErrors([&] { record_.open(); });
    columns_.readDecimals(record_);
    index_.undo();
    if (!indexErrorSilence_)
        prompt_.inform(QStringLiteral("Unable to create Index!\rDatabase may be used by someone else - this function requires Exclusive Database Use."),
                       MessageKind::Error, reason);
    else
        qCInfo(lcDatabase) << "the sort could not be applied:" << reason;
    return false;
}

// Leaves the record table closed when the tag cannot be made.
OpenResult SortedView::makeSortTag(const QString &tagName, const SortKey &key)
{
    try {
        // Said before the exclusive open, which a read-only folder refuses in terms of
        // locks that would not tell the user why.
        opener_.requireWritableFolder();
    } catch (const store::DatabaseError &error) {
        return OpenResult(error);
    }
    if (const OpenResult exclusive = opener_.openNamed(record_, opener_.recordTable({}, true)); !exclusive)
        return exclusive;
    buildSortTag(store::TagDefinition{tagName, key.expression, key.descending});
    return {};
}

// The records of the wanted mark in the sort's order, as the marked tag would list them,
// read in one pass and kept by the record handle. A second user sees the result of his
// search while the first has the table open, and a read-only user his own marks, without
// anything written.
void SortedView::followMarksInMemory()
{
    record_.open(opener_.recordTable());
    columns_.readDecimals(record_);
    const char wanted = filterState_ == FilterState::Reversed ? '0' : '2';
    const HookScope shown(hooks_.progressShown);
    progress_.setCaption(kSortingCaption);
    auto order = std::make_shared<const store::RecordOrder>(store::RecordOrder::make(
        record_, index_.plainKey.expression, index_.plainKey.descending,
        [&](quint32 recno, const store::RecordBuffer &record) { return memoryMarks_.markOf(recno, record) == wanted; },
        [this](quint32 done, quint32 total) {
            if (done == 1)
                progress_.setTotal(int(total));
            progress_.setPosition(int(done));
        }));
    record_.followOrder(std::move(order));
}

// An open without a tag does not look at the index, so an index an older program wrote,
// or one a killed or failed save left out of date, is met only here. Both are rebuilt
// with their tags, or the list would show entry order under a sort bar naming another;
// the user hears of the second once, since something went wrong before. A folder the
// user may not change keeps its index, and the sort fails with the reason.
void SortedView::openSortTag(const QString &tagName)
{
    const store::TableBinding binding = opener_.recordTable(tagName);
    try {
        record_.open(binding);
        return;
    } catch (const store::DatabaseError &error) {
        if (error.kind() != store::DatabaseErrorKind::Index || opener_.readOnly())
            throw;
        const bool olderKeysOnly = store::Table::indexHoldsOlderKeys(opener_.location().folder, opener_.location().tableFileName);
        record_.close();
        opener_.regenerateIndexes(opener_.location().tableFileName);
        record_.open(binding);
        // A data file cut short is why its index no longer fit, and that was told.
        if (!olderKeysOnly && record_.damage().isEmpty())
            opener_.tellIndexRebuilt(opener_.location().tableFileName, error.message());
    }
}

void SortedView::applySortOrEntryOrder()
{
    if (!applySort())
        qCInfo(lcDatabase) << "the sort could not be applied; the table keeps its former order";
}

// A new index reads every record, seconds on a large collection: the Progress window
// follows the reading, which is about three quarters of the build; sorting and writing
// the tag make the rest.
void SortedView::buildSortTag(const store::TagDefinition &tag)
{
    const HookScope shown(hooks_.progressShown);
    progress_.setCaption(kSortingCaption);
    const qint64 records = record_.recordCount();
    progress_.setTotal(int(records + records / 3));
    record_.addTag(tag, [this](quint32 done, quint32) { progress_.setPosition(int(done)); });
    progress_.setPosition(int(records + records / 3));
}

// A new order starts from all records. When it cannot be had, applySort() reopens the
// former tag, which is a marked one while a filter state is on; the state goes back
// with it, so the list shows the records it showed before in the order it had, and
// never a marked tag's records unrestricted.
bool SortedView::changeSort(const SortDescriptor &descriptor)
{
    const bool wasMarked = index_.marked;
    const FilterState wasState = filterState_;
    index_.keepForUndo();
    index_.descriptor = descriptor;
    index_.marked = false;
    filterState_ = FilterState::AllRecords;
    if (applySort())
        return true;
    index_.marked = wasMarked;
    filterState_ = wasState;
    return false;
}

bool SortedView::setFilterState(FilterState state)
{
    const bool wasMarked = index_.marked;
    const FilterState was = filterState_;
    index_.keepForUndo();
    index_.marked = state != FilterState::AllRecords;
    filterState_ = state;
    if (applySort())
        return true;
    index_.marked = wasMarked;
    filterState_ = was;
    return false;
}

bool SortedView::saveSort()
{
    if (opener_.readOnlyForUser())
        return true;
    const DatabaseLocation &location = opener_.location();
    return SortState::save(QDir(location.folder).filePath(baseName(location.tableFileName) + QStringLiteral(".idx")), index_.descriptor);
}

// ---------------------------------------------------------------------------
// Ranges and letters

bool SortedView::letterTabsUsable() const
{
    if (!record_.isOpen() || record_.tagName().isEmpty())
        return false;
    const int primary = index_.descriptor.primary;
    return columns_.isText(primary) && (!hooks_.letterTabsOn || hooks_.letterTabsOn());
}

bool SortedView::viewRange(std::optional<QChar> letter)
{
    const QByteArray mark = filterState_ == FilterState::Normal     ? QByteArray("2")
                            : filterState_ == FilterState::Reversed ? QByteArray("0")
                                                                    : QByteArray();
    if (letter && letterTabsUsable()) {
        // Keys are compared as prefixes: the mark, then the letter. A's range starts
        // at byte 1 so digits and punctuation fall under it; Z's runs to byte 255.
        const char c = char(letter->unicode());
        const QByteArray start = mark + (c == 'A' ? QByteArray("\x01") : QByteArray(1, c));
        const QByteArray end = mark + (c == 'Z' ? QByteArray("\xFF") : QByteArray(1, c) + '\xFF');
        record_.setRangeKeys(start, end);
        return true;
    }
    if (filterState_ == FilterState::AllRecords) {
        if (record_.isOpen())
            record_.cancelRange();
    } else if (!record_.tagName().isEmpty()) {
        record_.setRangeKeys(mark, mark);
    }
    return false;
}

void SortedView::countLetters()
{
    if (!letterTabsUsable())
        return;
    const HookScope busy(hooks_.busy);
    for (int slot = LetterCount - 1; slot >= 0; --slot)
        recountLetter(QChar('A' + slot));
}

void SortedView::recountLetter(QChar letter)
{
    const int slot = letterSlot(letter);
    if (slot < 0 || slot >= LetterCount)
        return;
    letterCounts_[size_t(slot)] = 0;
    if (viewRange(letter))
        letterCounts_[size_t(slot)] = record_.recordCount();
}

quint32 SortedView::letterCount(QChar letter) const
{
    const int slot = letterSlot(letter);
    return slot >= 0 && slot < LetterCount ? letterCounts_[size_t(slot)] : 0;
}

QChar SortedView::recordLetter() const { return recordLetter(record_); }

QChar SortedView::recordLetter(const store::Table &table) const
{
    const int primary = index_.descriptor.primary;
    if (!table.isOpen() || !columns_.isText(primary))
        return QChar();
    // Folded as the sort key is, so "Équateur" is counted and listed under E.
    const QString text = store::TextCodec::foldForOrder(table.text(primary));
    const QChar initial = text.isEmpty() ? QChar('A') : text.front();
    if (initial < QChar('A'))
        return QChar('A');
    if (initial > QChar('Z'))
        return QChar('Z');
    return initial;
}

void SortedView::moveLetterCount(QChar from, QChar to)
{
    if (const int slot = letterSlot(from); !from.isNull() && slot >= 0 && slot < LetterCount && letterCounts_[size_t(slot)] > 0)
        --letterCounts_[size_t(slot)];
    if (const int slot = letterSlot(to); !to.isNull() && slot >= 0 && slot < LetterCount)
        ++letterCounts_[size_t(slot)];
}

} // namespace numora::database
