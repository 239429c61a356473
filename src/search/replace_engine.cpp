#include "search/replace_engine.h"

#include "core/log_categories.h"
#include "database/record_schema.h"
#include "search/detached_mark_hook.h"
#include "core/event_pacer.h"
#include "search/search_text.h"
#include "search/typed_number.h"
#include "store/store_error.h"

#include <QLocale>

#include <algorithm>

namespace numora::search {

namespace {

constexpr int kReplaceHelp = 130;
constexpr int kMark = database::record_column::Mark;

const QString kWarning = QStringLiteral(
    "This function is very Dangerous!\rMake sure you selected the desired set of records using a Filter. "
    "Click on Help for more information. Are you sure you want to use Replace function?");

// A number for a text field, as wide as the largest record count needs, so the numbers
// sort as they count; a negative one keeps its sign in front of the zeros.
QString numberedText(qint64 number, int width)
{
    const QString digits = QString::number(qAbs(number)).rightJustified(width, u'0');
    return number < 0 ? u'-' + digits : digits;
}

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// Marks a run as running for as long as it lives, on every exit path, and tells
// whoever listens both times.
class RunningFlag {
public:
    RunningFlag(bool &flag, const std::function<void(bool)> &changed)
        : flag_(flag), changed_(changed)
    {
        set(true);
    }
    ~RunningFlag() { set(false); }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;

private:
    void set(bool running)
    {
        flag_ = running;
        if (changed_)
            changed_(running);
    }

    bool &flag_;
    const std::function<void(bool)> &changed_;
};

} // namespace

ReplaceMode modeForField(store::FieldType type, ReplaceMode wanted)
{
    const bool wholeOnly = type == store::FieldType::Memo || type == store::FieldType::Date;
    return wholeOnly ? ReplaceMode::EntireField : wanted;
}

ReplaceEngine::ReplaceEngine(ReplaceContext context, std::vector<FieldChoice> choices)
    : context_(std::move(context)), choices_(std::move(choices))
{
    if (!context_.openSecondView)
        context_.openSecondView = [](store::Table &view, const store::Table &browse) {
            view.open(browse.binding().withTag({}));
        };
}

void ReplaceEngine::replace(const ReplaceRequest &request)
{
    if (request.fieldEntry < 0 || request.fieldEntry >= int(choices_.size()))
        return;
    stopRequested_ = false;
    if (context_.prompt.ask(kWarning, MessageKind::Warning, Button::Yes | Button::No | Button::Help, kReplaceHelp)
        != Button::Yes)
        return;
    database::FilterState scope = database::FilterState::AllRecords;
    // A refused save check leaves the record as the user left it: the main window has
    // closed nothing that afterReplace would have to reopen.
    if (hooks.beforeReplace && !hooks.beforeReplace([&scope](database::FilterState state) { scope = state; }))
        return;
    if (!stopRequested_)
        run(request, scope);
    if (hooks.afterReplace)
        hooks.afterReplace();
}

void ReplaceEngine::run(const ReplaceRequest &request, database::FilterState scope)
{
    replaced_ = failed_ = passed_ = 0;
    firstFailure_.clear();
    if (const std::optional<bool> stopped = runOnSecondView(request, scope))
        tellOutcome(*stopped);
}

// Whether the run was stopped, or nothing when the second view could not be opened. The
// view, the detached hook and the running state end with it, so the window answers
// again before the outcome is told.
std::optional<bool> ReplaceEngine::runOnSecondView(const ReplaceRequest &request, database::FilterState scope)
{
    store::Table view;
    try {
        context_.openSecondView(view, context_.browse);
    } catch (const store::DatabaseError &error) {
        context_.prompt.inform(QString::fromLatin1(kCouldNotOpenForReplace), MessageKind::Error, error.message());
        return std::nullopt;
    }
    const RunningFlag running(running_, runningChanged);
    column_ = choices_[size_t(request.fieldEntry)].column;
    type_ = view.fields()[size_t(column_)].type;
    DetachedMarkHook detached(context_.changes);
    context_.changes.attach(view);
    // Replace changes records under their marks: saves after it leave the marks alone
    // until the next filter pass.
    context_.state.marksFollowFilter = false;

    try {
        walk(view, request, scope);
        return stopRequested_;
    } catch (const store::DatabaseError &error) {
        context_.changes.report(database::ChangeResult::from(error), QStringLiteral("Could not Update the record!"),
                                MessageKind::Error);
        return true;
    }
}

void ReplaceEngine::walk(store::Table &view, const ReplaceRequest &request, database::FilterState scope)
{
    store::Table &browse = context_.browse;
    const store::Bookmark shown = browse.bookmark();
    if (context_.showWholeScope)
        context_.showWholeScope();
    else
        browse.cancelRange();
    numberWidth_ = int(QString::number(view.recordCount()).size());
    upperSubstring_ = upperAscii(request.substringOrStart);
    const std::vector<Visit> visits = visitsInOrder(request, scope, request.fromFirstRecord ? store::Bookmark{} : shown);

    store::BulkUpdate bulk(view);
    EventPacer pacer(context_.processEvents);
    for (const Visit &visit : visits) {
        pacer.tick();
        if (stopRequested_)
            break;
        ++passed_;
        // A record another user deleted since the order was taken is passed over.
        if (!view.gotoBookmark(visit.record))
            continue;
        const Outcome outcome = replaceRecord(view, request, scope, visit.number);
        replaced_ += outcome == Outcome::Replaced;
        failed_ += outcome == Outcome::Failed;
    }
    bulk.finish(); // a failed index commit is said like any failed write
    view.flush();
}

// The records and their numbers are taken in the list's order once, before anything
// changes: a record whose new value sorts further along is not met again, and each
// record is changed at most once. They are then visited in the order they are stored,
// which reads the data file from front to back however the list is sorted; the numbers
// still follow the list's order, and a record that fails keeps its number unused.
//
// "Current Record" is the record the list's handle stood on once the main window had
// put it on the shown one, a new record just stored included, wherever it sorts; when it
// stood on none, or on one deleted since, the run starts at the first.
std::vector<ReplaceEngine::Visit> ReplaceEngine::visitsInOrder(const ReplaceRequest &request,
                                                               database::FilterState scope,
                                                               const store::Bookmark &start)
{
    bool isInteger = false;
    qint64 number = request.substringOrStart.toLongLong(&isInteger);
    if (!isInteger)
        number = 0;
    const int step = request.mode == ReplaceMode::AutoDecrement ? -1 : 1;

    store::Table &browse = context_.browse;
    const store::ReadPass pass(browse);
    if (!browse.gotoBookmark(start))
        browse.first();
    std::vector<Visit> visits;
    for (; !browse.eof() && browse.recNo() != 0; browse.next()) {
        if (outsideScope(browse, scope))
            continue;
        visits.push_back({browse.bookmark(), number});
        number += step;
    }
    std::sort(visits.begin(), visits.end(),
              [](const Visit &a, const Visit &b) { return a.record.recno < b.record.recno; });
    return visits;
}

ReplaceEngine::Outcome ReplaceEngine::replaceRecord(store::Table &view, const ReplaceRequest &request,
                                                    database::FilterState scope, qint64 number)
{
    const quint32 recno = view.recNo();
    if (outsideScope(view, scope) || lacksSubstring(view, request))
        return Outcome::Skipped;
    database::ChangeResult result = context_.changes.edit(view);
    if (!result) {
        qCInfo(lcRecords).noquote() << "replace left record" << recno << "unchanged:" << result.reason();
        return failed(result.reason());
    }
    const Change change = applyChange(view, request, number);
    if (change != Change::Applied) {
        view.cancel();
        return change == Change::Skip ? Outcome::Skipped : failed(refusal_);
    }
    result = context_.changes.post(view);
    if (!result) {
        qCInfo(lcRecords).noquote() << "replace could not store record" << recno << ":" << result.reason();
        if (view.isEditing())
            view.cancel();
        return failed(result.reason());
    }
    return Outcome::Replaced;
}

ReplaceEngine::Outcome ReplaceEngine::failed(const QString &reason)
{
    if (firstFailure_.isEmpty())
        firstFailure_ = reason;
    return Outcome::Failed;
}

ReplaceEngine::Change ReplaceEngine::refuse(const QString &reason)
{
    qCInfo(lcRecords).noquote() << "replace refused:" << reason;
    refusal_ = reason;
    return Change::Refused;
}

bool ReplaceEngine::outsideScope(const store::Table &view, database::FilterState scope) const
{
    const int mark = view.text(kMark).toInt();
    switch (scope) {
    case database::FilterState::Normal:
        return mark <= 1;
    case database::FilterState::Reversed:
        return mark > 1;
    case database::FilterState::AllRecords:
        break;
    }
    return false;
}

// Looked at before the record is put into edit state, so a record that would be left
// alone anyway is not counted as failed when another user holds it.
bool ReplaceEngine::lacksSubstring(const store::Table &view, const ReplaceRequest &request) const
{
    return modeForField(type_, request.mode) == ReplaceMode::Substring && !upperSubstring_.isEmpty()
           && !upperAscii(shownText(view)).contains(upperSubstring_);
}

// A number's piece is typed as the user sees the number, with the system's separators.
QString ReplaceEngine::shownText(const store::Table &view) const
{
    if (type_ != store::FieldType::Numeric || view.isNull(column_))
        return view.text(column_);
    return QLocale().toString(view.number(column_), 'f', view.fields()[size_t(column_)].decimals);
}

ReplaceEngine::Change ReplaceEngine::applyChange(store::Table &view, const ReplaceRequest &request, qint64 number)
{
    switch (modeForField(type_, request.mode)) {
    case ReplaceMode::EntireField:
        if (type_ == store::FieldType::Date) {
            view.setDate(column_, request.date);
            return Change::Applied;
        }
        return setValue(view, request.replaceWith);
    case ReplaceMode::Substring: {
        if (upperSubstring_.isEmpty())
            return setValue(view, request.replaceWith);
        QString text = shownText(view);
        const qsizetype at = upperAscii(text).indexOf(upperSubstring_);
        if (at < 0)
            return Change::Skip;
        return setValue(view, text.replace(at, upperSubstring_.size(), request.replaceWith));
    }
    case ReplaceMode::AutoIncrement:
    case ReplaceMode::AutoDecrement:
        return setNumbered(view, number);
    }
    return Change::Skip;
}

// A value the column cannot hold as it is (no number for a number field, more text than
// a text field takes) leaves the record as it was instead of storing something else. A
// number is typed with the system's separators, as in the record form.
ReplaceEngine::Change ReplaceEngine::setValue(store::Table &view, const QString &value)
{
    QString stored = value;
    if (type_ == store::FieldType::Numeric && !value.trimmed().isEmpty()) {
        const std::optional<QString> number = storeNumberText(value, QLocale());
        if (!number)
            return refuse(QStringLiteral("\"%1\" is not a number.").arg(value));
        stored = *number;
    }
    try {
        view.setText(column_, stored);
    } catch (const store::DatabaseError &error) {
        return refuse(error.message());
    }
    if (type_ == store::FieldType::Character && view.text(column_) != withoutTrailingBlanks(value))
        return refuse(QStringLiteral("\"%1\" is longer than the field.").arg(value));
    return Change::Applied;
}

ReplaceEngine::Change ReplaceEngine::setNumbered(store::Table &view, qint64 number)
{
    if (type_ != store::FieldType::Numeric)
        return setValue(view, numberedText(number, numberWidth_));
    try {
        view.setInteger(column_, number);
    } catch (const store::DatabaseError &error) {
        return refuse(error.message());
    }
    return Change::Applied;
}

// A stopped run says nothing, but what it changed is in the log all the same.
void ReplaceEngine::tellOutcome(bool stopped)
{
    if (!stopped) {
        if (replaced_ > 0)
            context_.prompt.inform(QStringLiteral("%1 records were Replaced.\r%2 records failed the Replace.")
                                       .arg(replaced_)
                                       .arg(failed_),
                                   MessageKind::Information);
        else // when every record failed, the first reason says why
            context_.prompt.inform(QString::fromLatin1(kNothingReplaced), MessageKind::Information, firstFailure_);
    }
    if (replaced_ > 0)
        context_.log.add(context_.databaseName, QStringLiteral("%1 Records Replaced.").arg(replaced_));
}

} // namespace numora::search
