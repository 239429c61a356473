#pragma once
// The rules of the report dialog (TReportDlg, "Print Report") that need no window: how
// the numbers it shows are normalised and typed, the paper table, the unit change, the
// options that follow from one another, the checks before a run and the template names.
// The dialog wires its controls to these; tests reach them directly.

#include "reports/field_list_editor.h"
#include "reports/report_definition.h"
#include "reports/template_choice.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace numora {
class Prompt;
}

namespace numora::reports {

inline constexpr char kWidthMarginsMessage[] =
    "Left/Right Margins too large or Page Width too small!";
// "Heiht" is the program's own wording.
inline constexpr char kHeightMarginsMessage[] =
    "Top/Bottom Margins too large or Page Heiht too small!";
inline constexpr char kDeleteTemplateQuestion[] = "Delete Selected Item?";
// A length that reads as no number ("1.2.3.4", pasted) would print with a default the
// user never sees; a sheet beyond 200 inches a side cannot be a PDF page or paper.
inline constexpr char kLengthNotANumberMessage[] = "Margins and Page Size must be numbers!";
inline constexpr char kPageTooLargeMessage[] =
    "Page Width and Height can be at most 200 inches (508 centimeters)!";

// A stored number as the dialog shows it: digits kept, "." and "," taken as the decimal
// separator and shown as `decimalSeparator`, only the last of them kept, a leading one
// preceded by "0". Anything else is dropped.
QString normalisedNumber(const QString &text, QChar decimalSeparator);
// A computed length as shown: up to 15 significant digits with `decimalSeparator`.
QString lengthText(double value, QChar decimalSeparator);

// Length fields (widths, margins, page size) take digits and the decimal separator as
// typed characters; backspace and tab pass too. Any other character is refused.
bool acceptsLengthCharacter(QChar typed, QChar decimalSeparator);
// A width as typed, cut to two digits after the separator.
QString cutToTwoDecimals(const QString &text, QChar decimalSeparator);
// Hundredths of a width as typed, rounded; 0 for text that is no number.
int widthOfText(const QString &text, QChar decimalSeparator);

// The portrait sheet of a paper choice in `unit`; nothing for "Custom". Letter and Legal
// are exact in inches, A4 in centimetres.
std::optional<QSizeF> paperSheet(PaperChoice paper, MeasureUnit unit);

// The definition as the dialog opens on it: its six numbers normalised and the page size
// of a paper other than "Custom" filled from the paper table.
void normaliseForDialog(ReportDefinition &definition, QChar decimalSeparator);
// The page size the sheet picture and the margin check use: the paper's, or as typed
// for "Custom" (0 for a side that is no number). Portrait.
QSizeF shownSheet(const ReportDefinition &definition);
// Where the sheet picture draws the sheet inside `box`: as large as fits, centred, turned
// for landscape; empty for a sheet without area.
QRectF sheetPictureRect(const QRectF &box, QSizeF sheet, print::Orientation orientation);

// A unit change: margins and page size converted (a listed paper refilled exactly),
// entry widths converted, and the unit set.
void changeUnit(ReportDefinition &definition, MeasureUnit to, QChar decimalSeparator);
// The same for widths kept elsewhere (the field list editor).
int widthInUnit(int width, MeasureUnit from, MeasureUnit to);

// "Regular", or "Bold ", "Italic ", "Underline ", "Strikeout" for the set bits.
QString fontStyleText(quint8 style);

// "Totals" is offered only when there is a numeric field to total.
bool totalsOffered(const std::vector<EntryKind> &fieldKinds);
// "Fields In Rows" prints no grid and leaves no choice; "Fields In Columns" prints one.
struct GridChoice {
    qint32 gridOption = 0; // 0 print grid, 1 don't
    bool enabled = true;
};
GridChoice gridFor(ReportLayout layout);
// The width field is shown for an entry of its own in the columns layout only.
bool widthShown(ReportLayout layout, const FieldListEditor &editor);

// The warning that stops a run, if any: a margin or custom page side that is no number,
// a custom page side over 200 inches, less than one unit printable across or down.
std::optional<QString> marginWarning(const ReportDefinition &definition);

} // namespace numora::reports
