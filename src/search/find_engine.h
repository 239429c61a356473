#pragma once
// The Find window's engine (TFindDlg without its widgets): the step search that stops at
// each hit in the record list's order and range, and the non-stop pass that marks every
// record of the table by whether it matches. The window forwards its buttons here and
// shows the state it reads back; the main window takes part only through the seven
// hooks, so the engine runs on real tables in tests without any window.

#include "core/prompt.h"
#include "database/record_changes.h"
#include "search/field_choices.h"
#include "search/search_state.h"
#include "search/search_text.h"
#include "store/table.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace numora::search {

inline constexpr char kEnterText[] = "You have to enter Text!";
inline constexpr char kTextNotFound[] = "Text Not Found!";
inline constexpr char kNoRecordsFound[] = "No Records Found!";
inline constexpr char kSearchFailed[] = "The search stopped: the database could not be read.";

// The main window's side of a search. An unset hook lets the search go on as if the
// main window had nothing to do (ranges: the search is over at the first end).
struct FindHooks {
    std::function<bool(bool forward)> beforeFind;             // false cancels
    std::function<bool(bool forward)> rangeEnd;               // true: no range left
    std::function<void(int recordCounter, int fieldPosition)> found;
    std::function<void(bool nonStopSelected)> notFound;
    std::function<bool(bool nonStopSelected)> beforeContinue; // false cancels the step
    std::function<bool()> beforeNonStop;                      // false cancels the pass
    std::function<void(bool foundRecords)> afterNonStop;      // after a beforeNonStop that let the pass run
};

// What the Find window remembers between its openings for the rest of the run.
struct FindSettings {
    QString lastText;
    QStringList history; // most recent first, never trimmed
    int fieldEntry = 0;  // 0: all fields
    bool startFromEnd = false;
    bool skipMemos = false;
};

// What the engine works on; all must outlive it.
struct FindContext {
    store::Table &browse; // the record list's handle, in its order and range
    database::RecordChanges &changes;
    SearchState &state;
    Prompt &prompt;
    DateReader readDate;
    std::function<void()> processEvents; // the window system's turn during a long walk
    // True when a walk or pass begins, false when it has ended, on every path: the window
    // holds its controls and the hourglass for that long, and no longer, so the messages
    // that follow a walk meet a window that answers again.
    std::function<void(bool running)> runningChanged;
};

class FindEngine {
public:
    FindEngine(FindContext context, std::vector<FieldChoice> choices, FindSettings &settings);

    FindHooks hooks;

    // The buttons.
    void find(const QString &text);
    void findNext();
    void findPrevious();
    // Stop, and a close request while a walk runs: the walk ends at its next record. A stop
    // asked for while the main window prepares the walk (its hooks may let the window
    // system run) holds for that walk; the next button press starts afresh.
    void requestStop() { stopRequested_ = true; }

    // What returns the window to idle: an edit of the search text, a new sort order and
    // a change of mode.
    void backToIdle();
    void setNonStop(bool on);
    // The letter tab the main window walks; 0 when letter tabs are not in use.
    void setCurrentLetter(QChar letter) { currentLetter_ = letter; }

    const std::vector<FieldChoice> &choices() const { return choices_; }
    bool nonStop() const { return nonStop_; }
    bool running() const { return running_; }
    bool findNextEnabled() const { return nextEnabled_; }
    bool findPreviousEnabled() const { return previousEnabled_; }
    // The walk's position in the list (0-based), shown plus one; -1 shows nothing.
    int recordCounter() const { return recordCounter_; }
    int fieldPosition() const { return fieldPosition_; }
    QChar currentLetter() const { return currentLetter_; }
    MemoHit memoHit() const { return memoHit_; }
    // Of the last non-stop pass.
    int foundCount() const { return foundCount_; }
    int unmarkedCount() const { return unmarkedCount_; }

private:
    enum class Step { Hit, NoHit, Failed, Cancelled };
    class RunningScope;

    void remember(const QString &text);
    // From the start of the range (Find), or on from the last hit or the saved position.
    Step step(bool fromStart);
    bool walkToHit();
    void continueStep();
    void resumeAfterLastHit();
    void startOfRange();
    void positionOnCounter();
    bool atEnd() const;
    void moveOne();
    void advancePastHit();
    bool testRecord(const store::Table &table);
    bool test(const store::Table &table, int column);
    int chosenColumn() const;
    int lastColumn() const;
    void stepFinished(Step outcome);

    void runNonStop();
    void markAllRecords();
    // Tests each record in entry order and hands the verdict to `mark`, which ends the
    // walk by returning false; a stop request ends it too.
    void walkEveryRecord(store::Table &pass, const std::function<bool(bool match)> &mark);
    [[nodiscard]] bool markRecord(store::Table &table, bool match);
    void tellNonStopOutcome(bool stopped);

    FindContext context_;
    std::vector<FieldChoice> choices_;
    FindSettings &settings_;

    SearchText searchText_;
    bool forward_ = true;
    bool nonStop_ = false;
    bool running_ = false;
    bool stopRequested_ = false;
    bool nextEnabled_ = false;
    bool previousEnabled_ = false;
    int fieldPosition_ = 0;
    int recordCounter_ = -1;
    store::Bookmark saved_;
    int lastHitCounter_ = -1;
    int lastHitColumn_ = 0;
    QChar currentLetter_;
    MemoHit memoHit_;
    int foundCount_ = 0;
    int unmarkedCount_ = 0;
};

} // namespace numora::search
