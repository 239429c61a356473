#include "statistics/summary_printout.h"

#include <algorithm>

namespace numora::statistics {

namespace {

using print::Justify;

constexpr double kTableLeft = 1.0;          // inches from the sheet's left edge
constexpr int kInnerMargin = 7;             // hundredths of an inch: 5 points
constexpr double kMinimumNameWidth = 1.5;   // what widened number columns leave the names
constexpr SummaryColumnWidths kColumnWidths{4.5, 0.5, 1.0, 0.5};

print::FontSpec arial(double points)
{
    print::FontSpec font;
    font.family = QStringLiteral("Arial");
    font.pointSize = points;
    return font;
}

} // namespace

print::PageSetup summaryPageSetup()
{
    return print::PageSetup{print::PaperCode::Letter, QSizeF(), print::Orientation::Portrait, print::Margins{}};
}

SummaryPrintout::SummaryPrintout(print::PageWriter &writer, const SummaryTable &table)
    : writer_(writer), table_(table), widths_(kColumnWidths)
{}

print::PageEvents SummaryPrintout::events()
{
    print::PageEvents events;
    events.beforePrint = [this] {
        nextRow_ = 0;
        measureColumns();
    };
    events.body = [this] { return printPage(); };
    return events;
}

void SummaryPrintout::measureColumns()
{
    SummaryColumnWidths needed{};
    const auto widen = [&](const QStringList &cells, bool bold, bool italic) {
        writer_.setFont(arial(10));
        writer_.setBold(bold);
        writer_.setItalic(italic);
        for (qsizetype column = 1; column < cells.size() && column < qsizetype(needed.size()); ++column)
            needed[size_t(column)] = std::max(needed[size_t(column)],
                                              writer_.textWidth(cells[column]) + 2 * kInnerMargin / 100.0);
    };
    widen(table_.header, true, true);
    for (const QStringList &row : table_.rows)
        widen(row, false, false);
    widen({QString(), table_.totalCount, table_.grandTotal}, true, false);
    widths_ = widenNumberColumns(kColumnWidths, needed, kMinimumNameWidth);
}

bool SummaryPrintout::printPage()
{
    writer_.setStatusLine(0, QStringLiteral("Printing Summary"));
    writer_.gotoFirstLine();
    writer_.setFont(arial(10));
    if (writer_.pageNumber() == 1)
        printTitle();
    setTabs({Justify::Centre, Justify::Centre, Justify::Centre, Justify::Centre});
    printLine(table_.header, true, true);
    setTabs({Justify::Left, Justify::Right, Justify::Right, Justify::Right});
    while (nextRow_ < table_.rows.size() && roomForLine())
        printGroup(nextRow_++);
    if (nextRow_ < table_.rows.size() || !roomForLine())
        return true;
    setTabs({Justify::Right, Justify::Right, Justify::Right, Justify::Right});
    printLine({QStringLiteral("Total :"), table_.totalCount, table_.grandTotal, QString()}, true, false);
    return false;
}

void SummaryPrintout::printTitle()
{
    print::FontSpec title = arial(14);
    title.bold = true;
    title.underline = true;
    writer_.setFont(title);
    writer_.printCentred(summaryTitle(table_.groupField), writer_.pageWidth() / 2);
    writer_.newLine();
    writer_.setFont(arial(10));
    writer_.newLine();
    writer_.newLine();
}

void SummaryPrintout::setTabs(const std::array<Justify, 4> &justify)
{
    writer_.clearTabs();
    for (size_t column = 0; column < widths_.size(); ++column) {
        print::TabStop tab;
        if (column == 0)
            tab.position = kTableLeft;
        tab.justify = justify[column];
        tab.width = widths_[column];
        tab.innerMargin = kInnerMargin;
        tab.borders = print::Borders{true, true, true, true};
        writer_.addTab(tab);
    }
}

void SummaryPrintout::printLine(const QStringList &cells, bool bold, bool italic)
{
    writer_.setFont(arial(10));
    writer_.setBold(bold);
    writer_.setItalic(italic);
    writer_.printCellsLine(cells);
}

void SummaryPrintout::printGroup(size_t row)
{
    const QStringList &cells = table_.rows[row];
    writer_.ownTextDrawn();
    printLine(cells, false, false);
    writer_.subjectTextDrawn([&] {
        return QStringLiteral("summary line %1 (%2)").arg(row + 1).arg(cells.value(0));
    });
}

// A line is printed only where it ends above the bottom margin. Every line of the table is
// in the body size, so its height is the current font's.
bool SummaryPrintout::roomForLine() const { return writer_.linesLeft() > 1; }

} // namespace numora::statistics
