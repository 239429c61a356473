#pragma once
// The Replace window's engine (TReplaceDlg without its widgets): one field changed in
// every record of the filter scope, to a new value, by replacing a piece of its text, or
// numbered upward or downward. The main window takes part through two hooks; the run
// walks the records in the list's sort order and changes them through a second view.
//
// The records a run visits are taken in memory before the first change, instead of
// marking changed records in the shared table: a mark written as "changed" would be
// seen, and kept, by other users and by a run that ended half-way, and it would hide
// the filter's verdict meanwhile. The record marks stay "0" and "2" throughout.

#include "core/prompt.h"
#include "database/activity_log.h"
#include "database/record_changes.h"
#include "database/sort_state.h"
#include "search/field_choices.h"
#include "search/search_state.h"
#include "store/table.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace numora::search {

inline constexpr char kCouldNotOpenForReplace[] = "Could not open the database for Replace!";
inline constexpr char kNothingReplaced[] = "No records were replaced!";

enum class ReplaceMode { EntireField = 0, Substring = 1, AutoIncrement = 2, AutoDecrement = 3 };

// Memo and date fields can only be replaced whole.
ReplaceMode modeForField(store::FieldType type, ReplaceMode wanted);

struct ReplaceHooks {
    // After the user confirmed; tells the filter scope and positions the list's handle
    // on the shown record. False cancels the run.
    std::function<bool(const std::function<void(database::FilterState)> &tellFilterState)> beforeReplace;
    // After a beforeReplace that returned true, whether or not the run took place.
    std::function<void()> afterReplace;
};

// What the window's controls hold when "Replace" is pressed.
struct ReplaceRequest {
    int fieldEntry = 0; // position in the engine's choices
    ReplaceMode mode = ReplaceMode::EntireField;
    QString substringOrStart; // "Substring To Replace:" or "Start From:"
    QString replaceWith;      // the text or memo editor
    QDate date;               // the date editor
    bool fromFirstRecord = false;
};

struct ReplaceContext {
    store::Table &browse; // the record list's handle
    database::RecordChanges &changes;
    SearchState &state;
    Prompt &prompt;
    database::ActivityLog &log;
    QString databaseName;
    std::function<void()> processEvents;
    // Lifts the letter range and leaves the list's handle on every record of the filter
    // scope. Unset: the range is cancelled and the scope is kept by the record marks alone.
    std::function<void()> showWholeScope;
    // Opens the run's second view on `browse`'s table; throws DatabaseError when it
    // cannot. Unset: the same files in entry order.
    std::function<void(store::Table &view, const store::Table &browse)> openSecondView;
};

class ReplaceEngine {
public:
    ReplaceEngine(ReplaceContext context, std::vector<FieldChoice> choices);

    ReplaceHooks hooks;
    // Told when a run begins (the user and the main window agreed and the second view is
    // open) and when it ends, on every path: the window holds its controls meanwhile.
    std::function<void(bool running)> runningChanged;

    // Asks whether the user really means it, then runs between the two hooks.
    void replace(const ReplaceRequest &request);
    // The run ends at its next record; what was changed stays changed. A stop asked for
    // while the user or the main window is still being asked cancels the run.
    void requestStop() { stopRequested_ = true; }

    const std::vector<FieldChoice> &choices() const { return choices_; }
    bool running() const { return running_; }
    // Of the current or last run.
    int replaced() const { return replaced_; }
    int failed() const { return failed_; }
    int passed() const { return passed_; }

private:
    enum class Outcome { Skipped, Replaced, Failed };
    enum class Change { Applied, Skip, Refused };
    struct Visit {
        store::Bookmark record;
        qint64 number; // for the numbering modes
    };

    void run(const ReplaceRequest &request, database::FilterState scope);
    std::optional<bool> runOnSecondView(const ReplaceRequest &request, database::FilterState scope);
    void walk(store::Table &view, const ReplaceRequest &request, database::FilterState scope);
    std::vector<Visit> visitsInOrder(const ReplaceRequest &request, database::FilterState scope,
                                     const store::Bookmark &start);
    bool lacksSubstring(const store::Table &view, const ReplaceRequest &request) const;
    QString shownText(const store::Table &view) const;
    Outcome replaceRecord(store::Table &view, const ReplaceRequest &request, database::FilterState scope,
                          qint64 number);
    bool outsideScope(const store::Table &view, database::FilterState scope) const;
    Change applyChange(store::Table &view, const ReplaceRequest &request, qint64 number);
    Change setValue(store::Table &view, const QString &value);
    Change setNumbered(store::Table &view, qint64 number);
    Change refuse(const QString &reason);
    Outcome failed(const QString &reason);
    void tellOutcome(bool stopped);

    ReplaceContext context_;
    std::vector<FieldChoice> choices_;

    int column_ = -1;
    store::FieldType type_ = store::FieldType::Character;
    int numberWidth_ = 1;
    QString upperSubstring_;
    bool running_ = false;
    bool stopRequested_ = false;
    int replaced_ = 0;
    int failed_ = 0;
    int passed_ = 0;
    QString refusal_;      // why the last value was refused
    QString firstFailure_; // why the run's first failed record failed
};

} // namespace numora::search
