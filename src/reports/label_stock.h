#pragma once
// The stock label files of the program folder: av_na.ini lists North American sheets in
// inches, av_eu.ini European sheets in centimetres. The label dialog fills its stock list
// and, for the chosen stock, the sheet's geometry from them.
//
// A stock file is INI-like text. Its first line is "[Index]"; the lines after it, up to an
// empty line, a line starting with "[" or the end of the file, name the stocks in display
// order (the last line of the file too). Each stock has a section of its name with the
// keys Shape, PageOrientation, Width, Height, SpacingWidth, SpacingHeight, SpacingLeft,
// SpacingTop, Across and Down. Numbers take "." or "," as their decimal separator.

#include "reports/label_definition.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace numora::reports {

inline constexpr char kNorthAmericaStockFile[] = "av_na.ini";
inline constexpr char kEuropeStockFile[] = "av_eu.ini";
// Followed by the file's path.
inline constexpr char kCouldNotReadLabelFile[] = "Error! Could not read Label File: ";
inline constexpr char kCouldNotReadLabelParameters[] = "Error! Could not read Label Parameters.";

// One stock sheet; lengths and counts as the file writes them.
struct StockSheet {
    LabelShape shape = LabelShape::RoundRect;
    print::Orientation orientation = print::Orientation::Portrait;
    QString labelWidth, labelHeight;
    QString horizontalPitch, verticalPitch;
    QString leftPageMargin, topPageMargin;
    QString labelsAcross, labelsDown;

    // The lengths in `unit` (converted from the file's `fileUnit`), with the user's
    // `decimalSeparator`, as the dialog shows them; the counts as they are.
    StockSheet shownIn(MeasureUnit fileUnit, MeasureUnit unit, QChar decimalSeparator) const;
    // Into the definition's sheet fields, shape and orientation.
    void applyTo(LabelDefinition &definition) const;
};

// The stock file of an Avery label type, and the unit of its values. Custom has none.
QString stockFileName(LabelType type);
MeasureUnit stockFileUnit(LabelType type);
// The file's path in the program folder, found in any letter case.
QString stockFilePath(LabelType type, const QString &programFolder);

class LabelStockFile {
public:
    // Nothing when the file cannot be read or does not start with "[Index]": the dialog
    // then shows kCouldNotReadLabelFile with the path.
    static std::optional<LabelStockFile> read(const QString &path);
    static LabelStockFile parse(const QString &text); // assumes the "[Index]" line was checked

    const QStringList &names() const { return names_; }
    // Nothing for a stock without a section or with an empty one: kCouldNotReadLabelParameters.
    std::optional<StockSheet> sheet(const QString &name) const;

private:
    using Section = QHash<QString, QString>; // keys in lower case
    QStringList names_;
    QHash<QString, Section> sections_; // by lower-case name
};

// A length converted between units with 15 significant digits, written with the user's
// `decimalSeparator`; the text as it is (separator normalised) when the units agree, and
// empty for text that is no number.
QString convertedLength(const QString &text, MeasureUnit from, MeasureUnit to,
                        QChar decimalSeparator);

} // namespace numora::reports
