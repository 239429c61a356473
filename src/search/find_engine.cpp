#include "search/find_engine.h"

#include "core/log_categories.h"
#include "database/record_schema.h"
#include "search/detached_mark_hook.h"
#include "core/event_pacer.h"
#include "store/store_error.h"

namespace numora::search {

namespace {

constexpr int kFirstField = database::record_column::FirstField;
constexpr int kMark = database::record_column::Mark;
const QString kMarked = QStringLiteral("2");
const QString kUnmarked = QStringLiteral("0");

// A hook the main window has not installed leaves the answer `unset`.
template <typename Result, typename... Args>
Result ask(const std::function<Result(Args...)> &hook, Result unset, Args... args)
{
    return hook ? hook(args...) : unset;
}

template <typename... Args>
void notify(const std::function<void(Args...)> &hook, Args... args)
{
    if (hook)
        hook(args...);
}

} // namespace

// Marks a walk as running for as long as it lives, so the window keeps every control but
// Stop disabled even when the walk ends on a store error.
class FindEngine::RunningScope {
public:
    explicit RunningScope(FindEngine &engine) : engine_(engine)
    {
        engine_.running_ = true;
        notify(engine_.context_.runningChanged, true);
    }
    ~RunningScope()
    {
        engine_.running_ = false;
        notify(engine_.context_.runningChanged, false);
    }
    RunningScope(const RunningScope &) = delete;
    RunningScope &operator=(const RunningScope &) = delete;

private:
    FindEngine &engine_;
};

FindEngine::FindEngine(FindContext context, std::vector<FieldChoice> choices, FindSettings &settings)
    : context_(std::move(context)), choices_(std::move(choices)), settings_(settings)
{
    if (settings_.fieldEntry < 0 || settings_.fieldEntry >= int(choices_.size()))
        settings_.fieldEntry = 0;
}

void FindEngine::backToIdle()
{
    nextEnabled_ = false;
    previousEnabled_ = false;
}

void FindEngine::setNonStop(bool on)
{
    nonStop_ = on;
    backToIdle();
    if (on) {
        settings_.startFromEnd = false;
        forward_ = true;
    }
}

void FindEngine::remember(const QString &text)
{
    settings_.lastText = text;
    settings_.history.removeAll(text);
    settings_.history.prepend(text);
    searchText_ = SearchText(text, context_.readDate);
}

void FindEngine::find(const QString &text)
{
    stopRequested_ = false;
    if (text.isEmpty()) {
        context_.prompt.inform(QString::fromLatin1(kEnterText), MessageKind::Information);
        return;
    }
    remember(text);
    forward_ = !settings_.startFromEnd || nonStop_;

    if (nonStop_) {
        // A refused save check leaves the record as the user left it: the main window
        // has closed nothing that afterNonStop would have to reopen.
        if (!ask(hooks.beforeNonStop, true))
            return;
        runNonStop();
        notify(hooks.afterNonStop, foundCount_ != 0);
        return;
    }

    if (!ask(hooks.beforeFind, true, forward_))
        return;
    lastHitCounter_ = -1;
    stepFinished(step(true));
}

void FindEngine::findNext()
{
    stopRequested_ = false;
    forward_ = true;
    continueStep();
}

void FindEngine::findPrevious()
{
    stopRequested_ = false;
    forward_ = false;
    continueStep();
}

// Once a hit is found going on from another, the way back is open too.
void FindEngine::continueStep()
{
    const Step outcome = step(false);
    stepFinished(outcome);
    if (outcome == Step::Hit)
        nextEnabled_ = previousEnabled_ = true;
}

// A hit enables the button of its direction; a miss disables it, clears the counter and
// says so (a failure has said why already). A step the main window refused changes
// nothing.
void FindEngine::stepFinished(Step outcome)
{
    if (outcome == Step::Cancelled)
        return;
    bool &button = forward_ ? nextEnabled_ : previousEnabled_;
    button = outcome == Step::Hit;
    if (outcome == Step::Hit)
        return;
    recordCounter_ = -1;
    currentLetter_ = QChar();
    if (outcome == Step::NoHit)
        context_.prompt.inform(QString::fromLatin1(kTextNotFound), MessageKind::Information);
}

FindEngine::Step FindEngine::step(bool fromStart)
{
    RunningScope running(*this);
    memoHit_ = {};
    if (lastHitCounter_ >= 0 && !ask(hooks.beforeContinue, true, nonStop_))
        return Step::Cancelled;
    bool hit = false;
    try {
        if (fromStart)
            startOfRange();
        else if (lastHitCounter_ >= 0)
            resumeAfterLastHit();
        else if (!context_.browse.gotoBookmark(saved_))
            positionOnCounter();
        hit = walkToHit();
    } catch (const store::DatabaseError &error) {
        // The main window was disabled for the step: it must hear the step has ended.
        context_.prompt.inform(QString::fromLatin1(kSearchFailed), MessageKind::Error, error.message());
        notify(hooks.notFound, nonStop_);
        return Step::Failed;
    }
    if (!hit) {
        notify(hooks.notFound, nonStop_);
        return Step::NoHit;
    }
    saved_ = context_.browse.bookmark();
    lastHitCounter_ = recordCounter_;
    lastHitColumn_ = fieldPosition_;
    notify(hooks.found, recordCounter_, fieldPosition_);
    return Step::Hit;
}

// The walk reads the list under one read lock, taken once rather than per record; the
// main window's hooks run outside it except where a range ends, which only reads.
bool FindEngine::walkToHit()
{
    store::Table &table = context_.browse;
    const store::ReadPass pass(table);
    EventPacer pacer(context_.processEvents);
    for (;;) {
        pacer.tick();
        if (stopRequested_)
            return false;
        if (!atEnd()) {
            if (testRecord(table))
                return true;
            moveOne();
            if (!atEnd())
                continue;
        }
        if (ask(hooks.rangeEnd, true, forward_))
            return false;
        startOfRange();
    }
}

// Find Next and Find Previous go on from the last hit, whichever direction found it and
// whatever failed since. When that record was deleted meanwhile, the record now at its
// place in the list has not been looked at yet going forward, and has going backward.
void FindEngine::resumeAfterLastHit()
{
    recordCounter_ = lastHitCounter_;
    fieldPosition_ = lastHitColumn_;
    if (context_.browse.gotoBookmark(saved_)) {
        advancePastHit();
        return;
    }
    fieldPosition_ = forward_ ? kFirstField : lastColumn();
    if (!forward_ && --recordCounter_ < 0) {
        context_.browse.first();
        context_.browse.prior(); // before the first record: the walk is at its end
        recordCounter_ = 0;
        return;
    }
    positionOnCounter();
}

void FindEngine::startOfRange()
{
    store::Table &table = context_.browse;
    if (forward_) {
        table.first();
        fieldPosition_ = kFirstField;
        recordCounter_ = 0;
    } else {
        table.last();
        fieldPosition_ = lastColumn();
        recordCounter_ = int(table.recordCount()) - 1;
    }
    saved_ = table.bookmark();
}

void FindEngine::positionOnCounter()
{
    store::Table &table = context_.browse;
    table.first();
    if (recordCounter_ >= int(table.recordCount())) {
        table.last();
        table.next();
        return;
    }
    table.moveBy(recordCounter_);
}

bool FindEngine::atEnd() const { return forward_ ? context_.browse.eof() : context_.browse.bof(); }

void FindEngine::moveOne()
{
    store::Table &table = context_.browse;
    if (forward_) {
        table.next();
        if (!table.eof())
            ++recordCounter_;
    } else {
        table.prior();
        if (!table.bof())
            --recordCounter_;
    }
}

// With every field searched, the next hit may stand further along in the same record:
// a record holding the text in three fields is found three times.
void FindEngine::advancePastHit()
{
    if (chosenColumn() >= 0) {
        moveOne();
        return;
    }
    fieldPosition_ += forward_ ? 1 : -1;
    if (fieldPosition_ > lastColumn()) {
        fieldPosition_ = kFirstField;
        moveOne();
    } else if (fieldPosition_ < kFirstField) {
        fieldPosition_ = lastColumn();
        moveOne();
    }
}

bool FindEngine::testRecord(const store::Table &table)
{
    const int chosen = chosenColumn();
    if (chosen >= 0) {
        if (!test(table, chosen))
            return false;
        fieldPosition_ = chosen;
        return true;
    }
    const int step = forward_ ? 1 : -1;
    for (int column = fieldPosition_; column >= kFirstField && column <= lastColumn(); column += step) {
        if (test(table, column)) {
            fieldPosition_ = column;
            return true;
        }
    }
    fieldPosition_ = forward_ ? kFirstField : lastColumn();
    return false;
}

bool FindEngine::test(const store::Table &table, int column)
{
    const bool withMemos = !settings_.skipMemos || chosenColumn() >= 0;
    return searchText_.matches(table, column, withMemos, &memoHit_);
}

int FindEngine::chosenColumn() const { return choices_.empty() ? -1 : choices_[size_t(settings_.fieldEntry)].column; }

int FindEngine::lastColumn() const { return int(context_.browse.fields().size()) - 1; }

// One pass over every record in entry order, through a handle of its own so the list's
// order and range stay as they are. Only a mark that changes is written, and the disk is
// forced once at the end instead of once per record.
void FindEngine::runNonStop()
{
    markAllRecords();
    tellNonStopOutcome(stopRequested_);
}

void FindEngine::markAllRecords()
{
    RunningScope running(*this);
    forward_ = true;
    currentLetter_ = QChar();
    foundCount_ = 0;
    unmarkedCount_ = 0;
    recordCounter_ = 0;
    context_.state.marksFollowFilter = false;
    DetachedMarkHook detached(context_.changes);

    try {
        store::Table pass;
        pass.open(context_.browse.binding().withTag({}));
        if (database::MemoryMarks *marks = context_.state.memoryMarks) {
            store::ReadPass reading(pass);
            marks->begin();
            walkEveryRecord(pass, [&](bool match) {
                marks->set(pass.recNo(), match);
                foundCount_ += match ? 1 : 0;
                return true;
            });
            return;
        }
        context_.changes.attach(pass);
        {
            store::BulkUpdate bulk(pass);
            walkEveryRecord(pass, [&](bool match) { return markRecord(pass, match); });
            bulk.finish();
        }
        pass.flush();
    } catch (const store::DatabaseError &error) {
        // A pass that could not finish ends as a stopped one: the list stays unfiltered.
        context_.changes.report(database::ChangeResult::from(error), QStringLiteral("Could not Update the record!"),
                                MessageKind::Error);
        stopRequested_ = true;
    }
}

void FindEngine::walkEveryRecord(store::Table &pass, const std::function<bool(bool match)> &mark)
{
    EventPacer pacer(context_.processEvents);
    for (pass.first(); !pass.eof(); pass.next()) {
        pacer.tick();
        if (stopRequested_)
            break;
        fieldPosition_ = kFirstField;
        if (!mark(testRecord(pass)))
            break;
        ++recordCounter_;
    }
}

// A record another user holds keeps its mark and the pass goes on; any other failure
// ends the pass as a stop does, after the user has been told why.
bool FindEngine::markRecord(store::Table &table, bool match)
{
    const QString mark = match ? kMarked : kUnmarked;
    if (table.text(kMark) != mark) {
        database::ChangeResult result = context_.changes.edit(table, database::RecordChanges::Retry::Never);
        if (result) {
            table.setText(kMark, mark);
            result = context_.changes.post(table);
        }
        if (!result) {
            if (table.isEditing())
                table.cancel();
            if (result.failure() != database::ChangeFailure::InUse) {
                context_.changes.report(result, QStringLiteral("Could not Update the record!"), MessageKind::Error);
                stopRequested_ = true;
                return false;
            }
            qCInfo(lcRecords).noquote() << "non-stop search left a held record's mark:" << result.reason();
            ++unmarkedCount_;
            return true;
        }
    }
    if (match)
        ++foundCount_;
    return true;
}

void FindEngine::tellNonStopOutcome(bool stopped)
{
    if (stopped) {
        foundCount_ = 0;
        recordCounter_ = 0;
        return;
    }
    Prompt &prompt = context_.prompt;
    if (foundCount_ == 0)
        prompt.inform(QString::fromLatin1(kNoRecordsFound), MessageKind::Information);
    else
        prompt.inform(QString::number(foundCount_)
                          + QStringLiteral(" Record(s) Found!\rTo return later to All-Record-Display set Filter to All Records."),
                      MessageKind::Information);
    if (unmarkedCount_ > 0)
        prompt.inform(QStringLiteral("%1 record(s) were in use by another user and could not be marked; "
                                     "they keep the mark they had.")
                          .arg(unmarkedCount_),
                      MessageKind::Warning);
}

} // namespace numora::search
