#pragma once
// The settings a print job takes from a report definition, read once when the job is
// set up: page, fonts, options and title in inches and plain flags. A definition read
// from a damaged file may hold any value in any field, so every code outside its range,
// every length that is no number and every font size below 1 reads as the definition's
// default; the layouts never see a value they cannot print with.

#include "print/page_writer.h"
#include "reports/report_definition.h"

#include <QColor>
#include <QString>

#include <optional>

namespace numora::reports {

inline constexpr int kMaxTitleLength = 31;

struct ReportSettings {
    print::PageSetup page;
    print::FontSpec bodyFont;
    QColor bodyColour = Qt::black;
    QString title;
    bool titleOnAllPages = false;
    PageNumberOption pageNumber = PageNumberOption::Bottom;
    ReportLayout layout = ReportLayout::Columns;
    bool printFieldNames = true;
    bool printGrid = true;
    bool printTotals = true;
    // Inches per stored unit of the definition's lengths (1 or 1 / 2.54).
    double inchesPerUnit = 1;

    static ReportSettings of(const ReportDefinition &definition);
};

// A length as the user typed it, with "." or "," as its decimal separator; nothing for
// text that is no number.
std::optional<double> parseLength(const QString &text);

// A font as definitions store it: a name ("Arial" when empty), a size in points (below
// 1: `defaultSize`) and style bits 1 bold, 2 italic, 4 underline, 8 strike-out.
print::FontSpec storedFont(const QString &name, qint32 size, quint8 style, int defaultSize);

// A font's colour from the stored 0x00BBGGRR value.
QColor colourOfStoredValue(qint32 value);

} // namespace numora::reports
