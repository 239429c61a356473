#pragma once
// The settings a label printout takes from a label definition, read once when the job is
// set up: the sheet in inches, the paper, fonts, places inside a label and the first
// position. A definition may hold anything its user typed or a damaged file left, so
// lengths that are no number read as 0 and codes and font sizes as their defaults; a
// sheet that would print nothing, or blank sheets without end, is refused before the
// first page, with the reason for the user; so is a sheet whose labels overlap or reach
// past the paper, whose labels would be lost without a word.

#include "print/label_sheet.h"
#include "print/page_writer.h"
#include "reports/label_definition.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace numora::reports {

// Warnings shown instead of printing (refusal()).
inline constexpr char kLabelSizeRefused[] =
    "Cannot print labels! The label width and height must be greater than 0.";
inline constexpr char kLabelCountsRefused[] =
    "Cannot print labels! \"Across\" and \"Down\" must be whole numbers of 1 or more.";
// Labels that would print over their neighbours, or past the paper's edge.
inline constexpr char kLabelsOverlapAcross[] =
    "Cannot print labels! The horizontal pitch must be at least the label width.";
inline constexpr char kLabelsOverlapDown[] =
    "Cannot print labels! The vertical pitch must be at least the label height.";
inline constexpr char kLabelsWiderThanPaper[] =
    "Cannot print labels! The labels across reach past the width of the paper.";
inline constexpr char kLabelsTallerThanPaper[] =
    "Cannot print labels! The labels down reach past the height of the paper.";
inline constexpr char kLabelLengthNotANumber[] = "Cannot print labels! Every length must be a number.";
inline constexpr char kLabelPaperTooLarge[] =
    "Cannot print labels! The paper can be at most 200 inches (508 centimeters) a side.";
// %1: the number of labels on one sheet.
inline constexpr char kPrintFromRefused[] =
    "Cannot print labels! \"Print From Label #\" is past the last of the %1 labels of a sheet.";

struct LabelSettings {
    print::PageSetup page; // margins 0: labels are placed from the sheet's corner
    print::LabelSheet sheet;
    qint64 firstPosition = 0; // 0-based: "Print From Label #" less 1
    int recordsPerLabel = 1;
    print::FontSpec bodyFont;
    QColor bodyColour = Qt::black;
    QPointF bodyMargin; // left and top, inside the label
    print::FontSpec headerFont;
    QColor headerColour = Qt::black;
    QPointF headerMargin;
    QStringList headerLines;
    QString logoFile;
    QPointF logoPlace;
    // A length was typed or stored as no number ("1.2.3.4"); it reads as 0 above.
    bool lengthNotANumber = false;

    static LabelSettings of(const LabelDefinition &definition);
    // Why these settings cannot print a sheet; empty when they can.
    QString refusal() const;
};

// "Across", "Down": a whole number, or 0 for text that is not one.
int labelCount(const QString &text);
// "Print From Label #" as a whole number, thousands separators ignored; 1 for text that is
// no number or a number below 1.
qint64 printFromNumber(const QString &text);

} // namespace numora::reports
