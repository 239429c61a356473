#pragma once
// The paper a printout takes when nothing the user chose names one: what the locale's
// country prints on, and what a printer is set up with. The summary and its graph print
// on the destination's paper; new report and label definitions start on the locale's.

#include "print/page_writer.h"

#include <QLocale>
#include <QPageSize>

namespace numora::print {

// A PDF page has at most 14,400 points a side, and no paper is larger: the largest sheet
// side a printout takes, in inches.
inline constexpr double kLargestSheetInches = 200;

// Letter in North America (and wherever the locale measures in US units), A4 elsewhere.
PaperCode defaultPaperOf(const QLocale &locale);

// `setup` on `paper`: its code when it is a listed size, else a custom sheet of its size;
// `setup` as it is for a printer that names no paper.
PageSetup onPaper(PageSetup setup, const QPageSize &paper);

} // namespace numora::print
