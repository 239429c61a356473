#pragma once
// A label definition (TLabelRec): the sheet of labels (a stock sheet of a stock file, or
// custom values), the fields each label shows, its fixed header/footer text, its logo and
// fonts. The label dialog edits one current definition that lives in memory for the whole
// run; named copies are the label templates (TLabelList, label.dat of the settings folder).
//
// A definition is a value stream of 36 fields in the order of the members below. Fields
// 29 to 36 came later: a definition that ends before them keeps their defaults. Lengths
// are kept as the user typed them, in the definition's unit.

#include "print/print_surface.h"
#include "core/definition_list.h"
#include "reports/report_definition.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace numora::reports {

inline constexpr char kLabelTemplatesFile[] = "label.dat";
inline constexpr char kDefaultStockName[] = "AV 12_294";

enum class LabelType : qint32 { AveryNorthAmerica = 0, AveryEurope = 1, Custom = 2 };
enum class LabelShape : qint32 { RoundRect = 0, Rectangle = 1, Round = 2 };
enum class LabelPaper : qint32 { Letter = 0, Legal = 1, A4 = 2, Custom = 3 };

inline constexpr int kMaxRecordsPerLabel = 99;

// One field on a label: its index in the field-name list, and whether it shares the line
// of the entry before it ("Include In The Same Line").
struct LabelEntry {
    int fieldIndex = 0;
    bool joined = false;

    friend bool operator==(const LabelEntry &, const LabelEntry &) = default;
};

struct LabelDefinition {
    // Defaults; the lengths 0.5, 0.2 and 2.0 are written with `decimalSeparator` (the
    // user's).
    explicit LabelDefinition(QChar decimalSeparator = QLatin1Char('.'));
    // The definition a run starts with: the defaults, written the way `locale` writes
    // numbers, on the paper its country prints on.
    static LabelDefinition forLocale(const QLocale &locale);

    QString name; // template name
    std::vector<LabelEntry> entries;
    LabelType labelType = LabelType::AveryNorthAmerica;
    LabelShape shape = LabelShape::RoundRect;
    QString stockName = QString::fromLatin1(kDefaultStockName);
    QString labelWidth, labelHeight;
    QString horizontalPitch, verticalPitch; // label size + gap
    QString leftPageMargin, topPageMargin;  // paper edge to the first label
    QString labelsAcross, labelsDown;       // whole numbers, as typed
    QString printFromLabel = QStringLiteral("1");
    QString bodyLeftMargin, bodyTopMargin; // inside the label
    QString bodyFontName = QStringLiteral("Arial");
    quint8 bodyFontStyle = 1; // 1 bold, 2 italic, 4 underline, 8 strike-out
    qint32 bodyFontSize = 10;
    // One string per line. An empty line is stored as a single space: its length byte 0
    // would read as the end of the list.
    QStringList headerLines;
    QString headerLeftMargin, headerTopMargin; // inside the label
    QString headerFontName = QStringLiteral("Arial");
    quint8 headerFontStyle = 0;
    qint32 headerFontSize = 8;
    QString logoFile;
    QString logoLeft, logoTop; // from the label's top left corner
    // Fields 29 to 36.
    print::Orientation orientation = print::Orientation::Portrait;
    MeasureUnit unit = MeasureUnit::Inches;
    qint32 headerFontColour = 0; // 0x00BBGGRR, 0 is black
    qint32 bodyFontColour = 0;
    QString pageWidth, pageHeight; // portrait sheet, for LabelPaper::Custom
    LabelPaper paper = LabelPaper::Letter;
    qint32 recordsPerLabel = 1; // 1 to 99

    void write(ValueWriter &writer) const;
    // Reads into this definition; throws StreamError at damage in fields 1 to 28, keeping
    // what was read. Fields 29 to 36 that are missing, or that read as no valid values
    // (the next template of a list of older definitions), keep their defaults and leave the
    // reader where they would have started. Codes out of range and font sizes below 1 read
    // as the defaults.
    void read(ValueReader &reader);
};

// The label templates (TLabelList), identified by name. (The field-name templates of
// labels.tml are another thing: settings::LabelTemplateList.)
using LabelDefinitionList = DefinitionList<LabelDefinition, kLabelTemplatesFile>;

// The field entries as stored, before the bias: line number x 100 + field index. Lines
// count from 1, a joined entry repeats the line of the entry before it. A group whose
// stored value would have a 0 low byte (line 10 with index 4 is 1024), which a reader
// takes for the end of the list, moves to the next line number that has none: only
// equal line numbers mean anything to a reader, so the gap is harmless.
std::vector<qint32> storedLabelEntries(const std::vector<LabelEntry> &entries);

} // namespace numora::reports
