#pragma once
// The "Fields In Columns" layout: each record is a row of a table, a column per entry
// and the entries joined to it, under the field names as headings, with an optional grid
// and a totals row at the end. A memo that does not fit goes on in its own column on the
// next page without the row's other cells; a row whose picture does not fit moves to the
// next page, and on a page that has nothing else a picture is cut to the room there is.

#include "reports/report_context.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace numora::reports {

class ColumnsLayout {
public:
    // The entries must fit the printable width already (fitColumns).
    explicit ColumnsLayout(const ReportContext &context);

    // Prints what fits on the current page; true when another page is needed.
    bool body();

private:
    // A column: the entry that heads it and the entries joined to it, [first, end).
    struct Column {
        size_t first = 0;
        size_t end = 0;
        double left = 0;
        double width = 0;
    };
    enum class Row { Complete, Continues, Moved };

    bool printRowsAndTotals();
    void printHeadings();
    void setRowTabs();
    Row printRow();
    bool picturesMoveRow(const std::vector<QImage> &pictures, double top) const;
    void printSimpleCells();
    double printMemoCells(bool continuing, double top, int lines);
    double printPictureCells(const std::vector<QImage> &pictures, double top);
    bool printTotalsRow();

    QString textCell(const Column &column);
    QString fitted(const QString &text, const Column &column, bool number) const;
    double innerMargin() const;
    double pictureBottomLimit() const;
    void drawRule(double y);
    void drawColumnEdges(double top, double bottom);

    const ReportContext &context_;
    print::PageWriter &writer_;
    std::vector<Column> columns_;
    bool hasPictures_ = false;
    bool totalsOn_ = false;
    bool totalsPending_ = false;
    bool picturesPrinted_ = false; // of the row being printed
    bool pageHasBody_ = false;
    double tableTop_ = 0;                  // of the page's rows, below the headings
    double tableBottom_ = 0;               // of the page's last row so far
    std::vector<qsizetype> memoPositions_; // per entry; 0: not started or finished
};

} // namespace numora::reports
