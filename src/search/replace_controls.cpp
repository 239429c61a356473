/*
 * Derives the Replace window's controls from the field type and the mode left after modeForField's
 * fallback, checks a typed start number against the digit pattern, and tells when Replace may
 * start.
 */
#include "search/replace_controls.h"

namespace numora::search {

ReplaceControls replaceControls(store::FieldType type, ReplaceMode chosen)
{
    ReplaceControls controls;
    controls.mode = modeForField(type, chosen);
    switch (controls.mode) {
    case ReplaceMode::EntireField:
    case ReplaceMode::Substring:
        // Whole or substring replacement takes the new value in the editor that fits the type:
        // lines for memos, a date editor for dates, a single line otherwise.
        controls.editor = type == store::FieldType::Memo   ? ValueEditor::Lines
                          : type == store::FieldType::Date ? ValueEditor::Date
                                                           : ValueEditor::Line;
        if (controls.mode == ReplaceMode::Substring)
            controls.edit1Caption = QStringLiteral("Substring To Replace:");
        break;
    case ReplaceMode::AutoIncrement:
    case ReplaceMode::AutoDecrement:
        controls.editor = ValueEditor::None;
        controls.edit1Caption = QStringLiteral("Start From:");
        controls.digitsOnly = true;
        break;
    }
    return controls;
}

QRegularExpression startNumberPattern() { return QRegularExpression(QStringLiteral("\\d{0,18}")); }

QString edit1Text(const ReplaceControls &controls, const QString &text)
{
    if (!controls.digitsOnly)
        return text;
    // Anchored, so all of the text must be digits: an empty text matches and is kept, while "12a"
    // or nineteen digits is emptied.
    const QRegularExpression number(
        QRegularExpression::anchoredPattern(startNumberPattern().pattern()));
    return number.match(text).hasMatch() ? text : QString();
}

bool canStartReplace(ValueEditor shown, bool shownEditorHoldsValue)
{
    return shown == ValueEditor::None || shownEditorHoldsValue;
}

} // namespace numora::search
