#pragma once
// How the Replace window (TReplaceDlg) fits itself to the chosen field and mode: which
// editor takes the new value, what the line above it asks for, and when "Replace" can
// start. The window asks on showing and after every change of field or mode and shows
// the answer. Memo and date fields are only ever replaced whole (modeForField), so a
// substring or numbering mode chosen for one falls back to replacing the entire field.

#include "search/replace_engine.h"
#include "store/field.h"

#include <QRegularExpression>
#include <QString>

namespace numora::search {

// The editor under "Replace With:".
enum class ValueEditor {
    None,  // the numbering modes take no value
    Line,  // Edit2
    Lines, // Memo1, for memo fields
    Date,  // DateEdit1, for date fields
};

struct ReplaceControls {
    ReplaceMode mode = ReplaceMode::EntireField; // the mode shown, after any fallback
    ValueEditor editor = ValueEditor::Line;
    QString edit1Caption;    // Label2, over Edit1; empty while both are hidden
    bool digitsOnly = false; // Edit1 takes a start number
    bool operator==(const ReplaceControls &) const = default;
};

ReplaceControls replaceControls(store::FieldType type, ReplaceMode chosen);

// What "Start From:" takes: digits, no more than a 64-bit number always holds, so a
// start the user can type is the start the run uses.
QRegularExpression startNumberPattern();

// Edit1's text once the controls are shown: a start number it cannot take is emptied,
// a substring is kept as it is.
QString edit1Text(const ReplaceControls &controls, const QString &text);

// "Replace" needs a value in the shown editor (a line, a complete date, a character);
// the numbering modes need none.
bool canStartReplace(ValueEditor shown, bool shownEditorHoldsValue);

} // namespace numora::search
