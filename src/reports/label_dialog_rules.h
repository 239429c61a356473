#pragma once
// The rules of the "Print Labels" dialog (TLabelDlg) that need no window: how lengths are
// shown and converted between inches and centimetres, the paper sizes, the swap an
// orientation change makes, what each kind of field lets the user type, the repair of a
// spinner's text, and which controls a label type and a paper choice leave editable.
//
// The dialog shows every length as text with the user's decimal separator, as the label
// definition stores it, and converts it with the stock sheets' convertedLength. What the
// report dialog has too (number normalisation, the paper table, the length keys, the font
// style text) is taken from report_dialog_rules.h; its template name and load-window rules
// are typed for report templates, so label templates get the same two rules below.

#include "reports/label_definition.h"
#include "reports/template_choice.h"

#include <QString>

#include <functional>
#include <optional>

namespace numora {
class Prompt;
}

namespace numora::reports {

struct PageSizeText {
    QString width;
    QString height;
    bool operator==(const PageSizeText &) const = default;
};

// The portrait sheet of a standard paper in `unit`, exact in the unit it is defined in
// (8.5 x 11 and 8.5 x 14 inches, 21 x 29.7 centimetres); nothing for Custom.
std::optional<PageSizeText> paperPageSize(LabelPaper paper, MeasureUnit unit, QChar separator);

// The values a stock sheet fills in, as the dialog's fields show them.
struct SheetGeometryText {
    QString labelWidth;
    QString labelHeight;
    QString horizontalPitch;
    QString verticalPitch;
    QString leftMargin;
    QString topMargin;
    QString across;
    QString down;
    bool operator==(const SheetGeometryText &) const = default;
};

// The sheet turned a quarter: every width with its height, across with down.
SheetGeometryText swappedForOrientation(const SheetGeometryText &geometry);

// The lengths converted between units (convertedLength: 15 significant digits, text that
// is no number emptied); the counts are no lengths and stay.
SheetGeometryText convertedGeometry(const SheetGeometryText &geometry, MeasureUnit from, MeasureUnit to,
                                    QChar separator);

// What a field lets the user type. Keys that are no characters (arrows, Delete, Enter)
// are the window's and never reach these rules.
enum class TypedField {
    Length,  // lengths: digits, the decimal separator, Backspace, Tab
    Count,   // "Across:" and "Down:": digits, Backspace, Tab
    Spinner, // "Print From Label #:", "Copies:", "Records Per Label:": digits, Backspace
};
// False: the key beeps and is dropped.
bool acceptsTypedCharacter(TypedField field, QChar typed, QChar separator);

struct SpinnerRange {
    int minimum = 1;
    int maximum = 1;
};
inline constexpr SpinnerRange kPrintFromRange{1, 9999};
inline constexpr SpinnerRange kCopiesRange{1, 999};
inline constexpr SpinnerRange kRecordsPerLabelRange{1, 99};

// The value a spinner keeps when it is left: a text that is no whole number becomes the
// minimum (1: one copy, not none), a number outside the range its nearest end.
int repairedSpinnerValue(const QString &text, SpinnerRange range);

// Which controls the label type, the paper and the field entries leave usable.
struct LabelDialogControls {
    bool stockListShown = false;
    bool geometryEditable = false; // label size, pitch, page margins, counts, shape
    bool pageSizeEditable = false;
    bool printable = false; // "&Print", "Pre&view" and "&Save": a label needs a field
    bool operator==(const LabelDialogControls &) const = default;
};
LabelDialogControls labelDialogControls(LabelType type, LabelPaper paper, int entryCount);

// Whether `path` may be taken as the logo: a regular file (after links), so that reading
// it can neither block (a FIFO, a device) nor read a folder.
bool isLogoFile(const QString &path);
inline constexpr char kLogoNotAFileMessage[] = "This is not a file that can be printed as a logo: ";

// Shown with label.dat's path when it could not be written.
inline constexpr char kLabelTemplatesNotSaved[] = "Could not save the label templates!";

} // namespace numora::reports
