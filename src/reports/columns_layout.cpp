#include "reports/columns_layout.h"

#include "reports/report_picture.h"
#include "store/table.h"

#include <QPointF>
#include <QRectF>

#include <algorithm>

namespace numora::reports {

namespace {

constexpr double kGridInnerMargin = 0.04; // inches, on both sides of a cell's text
constexpr int kGridInnerMarginHundredths = 4;
constexpr double kPictureInset = 0.1; // on both sides of a picture in its column
// Below the lowest picture the row keeps room for its last line and the rule under it.
constexpr double kPictureBottomGap = 0.2;

QString withoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

// Cut from its end until it is narrower than `width`; the empty text ends the cutting
// whatever the width, a column of no width included.
QString headingText(const print::PageWriter &writer, const QString &name, double width)
{
    QString text = writer.cutToWidth(name, width);
    while (!text.isEmpty() && writer.textWidth(text) >= width) {
        text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
    }
    return text;
}

} // namespace

ColumnsLayout::ColumnsLayout(const ReportContext &context)
    : context_(context), writer_(context.writer), memoPositions_(context.entries.size(), 0)
{
    const ReportEntries &entries = context.entries;
    double left = writer_.margins().left;
    for (size_t first = 0; first < entries.size(); first = endOfGroup(entries, first)) {
        columns_.push_back({first, endOfGroup(entries, first), left, entries[first].width});
        left += entries[first].width;
    }
    hasPictures_ = std::any_of(columns_.begin(), columns_.end(), [&](const Column &column) {
        return entries[column.first].kind == EntryKind::Picture;
    });
    // Only a column's own entry has a totals cell; a number joined to another column has none.
    totalsOn_ = context.settings.printTotals
                && std::any_of(columns_.begin(), columns_.end(), [&](const Column &column) {
                       return entries[column.first].isNumber();
                   });
}

double ColumnsLayout::innerMargin() const
{
    return context_.settings.printGrid ? kGridInnerMargin : 0;
}

bool ColumnsLayout::body()
{
    writer_.setStatusLine(0, QString::fromLatin1(kPrintingReportPage));
    pageHasBody_ = false;
    printHeadings();
    setRowTabs();
    tableTop_ = tableBottom_ = writer_.linePosition();
    const bool morePages = printRowsAndTotals();
    // The grid's column edges run down all the page's rows at once: one line per edge and
    // page instead of one per cell and line, for the same picture.
    if (context_.settings.printGrid && tableBottom_ > tableTop_)
        drawColumnEdges(tableTop_, tableBottom_);
    return morePages;
}

bool ColumnsLayout::printRowsAndTotals()
{
    if (totalsPending_)
        return !printTotalsRow();

    ReportRecords &records = context_.records;
    while (!records.atEnd() && linesForBody(writer_, pageHasBody_) > 0) {
        const Row row = printRow();
        if (row == Row::Moved)
            return true;
        pageHasBody_ = true;
        if (row == Row::Continues)
            return true;
    }
    if (totalsOn_ && records.atEnd()) {
        totalsPending_ = true;
        printTotalsRow();
    }
    return !records.atEnd() || totalsPending_;
}

void ColumnsLayout::printHeadings()
{
    const bool grid = context_.settings.printGrid;
    if (!context_.settings.printFieldNames) {
        if (grid)
            drawRule(writer_.linePosition()); // the table's top edge
        return;
    }
    writer_.clearTabs();
    context_.useEmphasis(true, false, !grid);
    QStringList headings;
    for (const Column &column : columns_) {
        writer_.addTab({.position = column.left,
                        .justify = grid ? print::Justify::Centre : print::Justify::Left,
                        .width = column.width,
                        .innerMargin = 0,
                        .borders = {.left = grid, .right = grid, .top = grid, .bottom = grid},
                        .shade = std::nullopt});
        headings << headingText(writer_, context_.entries[column.first].name, column.width);
    }
    writer_.printCellsLine(headings);
    context_.useBodyFont();
}

void ColumnsLayout::setRowTabs()
{
    const bool grid = context_.settings.printGrid;
    writer_.clearTabs();
    for (const Column &column : columns_) {
        // A number on its own is aligned on the right; with text joined to it, on the left.
        const bool number =
            context_.entries[column.first].isNumber() && column.end == column.first + 1;
        // With grid the cells keep off the column edges, which body() draws per page.
        writer_.addTab({.position = column.left,
                        .justify = number ? print::Justify::Right : print::Justify::Left,
                        .width = column.width,
                        .innerMargin = grid ? kGridInnerMarginHundredths : 0,
                        .borders = {},
                        .shade = std::nullopt});
    }
    context_.useBodyFont();
}

ColumnsLayout::Row ColumnsLayout::printRow()
{
    const double top = writer_.linePosition();
    const int lines = linesForBody(writer_, pageHasBody_);
    const bool continuing = std::any_of(memoPositions_.begin(), memoPositions_.end(),
                                        [](qsizetype position) { return position != 0; });

    std::vector<QImage> pictures;
    if (hasPictures_ && !picturesPrinted_) {
        for (const Column &column : columns_) {
            const ReportEntry &entry = context_.entries[column.first];
            const bool room = entry.kind == EntryKind::Picture && column.width > 2 * kPictureInset;
            pictures.push_back(room ? reportPicture(context_.table.bytes(entry.column)) : QImage());
        }
        // On a page that has printed nothing, moving on would find no more room.
        if (pageHasBody_ && picturesMoveRow(pictures, top)) {
            writer_.setLinePosition(writer_.pageHeight());
            return Row::Moved;
        }
    }

    if (!continuing)
        printSimpleCells();
    // A row ends at least one line below its top, whatever its memos and pictures hold,
    // or the next row would print over it.
    double bottom = std::max(top + writer_.lineHeight(), printMemoCells(continuing, top, lines));
    if (!pictures.empty()) {
        bottom = std::max(bottom, printPictureCells(pictures, top));
        picturesPrinted_ = true;
    }
    // Moving the line position keeps the tab; the next row's or the totals' cells start
    // at the first.
    writer_.setLinePosition(bottom);
    writer_.restartTabs();
    tableBottom_ = bottom;

    const bool complete = std::none_of(memoPositions_.begin(), memoPositions_.end(),
                                       [](qsizetype position) { return position != 0; });
    if (complete) {
        context_.records.next();
        picturesPrinted_ = false;
    }
    if ((complete && context_.settings.printGrid) || writer_.linesLeft() == 0)
        drawRule(bottom);
    return complete ? Row::Complete : Row::Continues;
}

double ColumnsLayout::pictureBottomLimit() const
{
    return writer_.pageHeight() - writer_.margins().bottom - 2 * writer_.lineHeight()
           - kPictureBottomGap;
}

bool ColumnsLayout::picturesMoveRow(const std::vector<QImage> &pictures, double top) const
{
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i].isNull())
            continue;
        const double width = columns_[i].width - 2 * kPictureInset;
        if (top + width * pictures[i].height() / pictures[i].width() > pictureBottomLimit())
            return true;
    }
    return false;
}

void ColumnsLayout::printSimpleCells()
{
    QStringList cells;
    for (const Column &column : columns_)
        cells << (context_.entries[column.first].standsAlone() ? QString() : textCell(column));
    writer_.ownTextDrawn();
    writer_.printCells(cells);
    context_.recordTextDrawn();
}

QString ColumnsLayout::textCell(const Column &column)
{
    QString text;
    for (size_t position = column.first; position < column.end; ++position) {
        if (position > column.first)
            text += QStringLiteral("  ");
        text += withoutTrailingBlanks(context_.values.of(context_.entries[position]));
        context_.totals.add(position);
    }
    const bool number = column.end - column.first == 1 && context_.entries[column.first].isNumber();
    return fitted(text, column, number);
}

// Most values fit: one measurement says so, where cutting would take several. A number
// that does not fit shows as "#" marks, since cut it would read as another number.
QString ColumnsLayout::fitted(const QString &text, const Column &column, bool number) const
{
    const double usable = column.width - 2 * innerMargin();
    if (writer_.textWidth(text) <= usable)
        return text;
    if (!number)
        return writer_.cutToWidth(text, usable);
    QString marks;
    while (writer_.textWidth(marks + u'#') <= usable)
        marks += u'#';
    return marks;
}

// The lowest line position the memos reach.
double ColumnsLayout::printMemoCells(bool continuing, double top, int lines)
{
    double lowest = top;
    for (const Column &column : columns_) {
        const ReportEntry &entry = context_.entries[column.first];
        if (entry.kind != EntryKind::Memo)
            continue;
        qsizetype &resume = memoPositions_[column.first];
        if (continuing && resume == 0)
            continue;
        const QString text = context_.table.text(entry.column);
        const double start = column.left + innerMargin();
        const double end = column.left + column.width - innerMargin();
        if (text.isEmpty() || end <= start) {
            resume = 0;
            continue;
        }
        writer_.setLinePosition(top);
        print::MemoBuffer &memo = writer_.memo();
        memo.load(text);
        memo.setPosition(resume);
        memo.setBounds(start, end);
        writer_.ownTextDrawn();
        resume = memo.print(lines);
        context_.recordTextDrawn();
        lowest = std::max(lowest, writer_.linePosition());
    }
    return lowest;
}

// The lowest line position the pictures reach: a line below the lowest of them.
double ColumnsLayout::printPictureCells(const std::vector<QImage> &pictures, double top)
{
    const double lineHeight = writer_.lineHeight();
    const double limit = pictureBottomLimit();
    double lowest = top;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QImage &picture = pictures[i];
        if (picture.isNull())
            continue;
        const Column &column = columns_[i];
        double width = column.width - 2 * kPictureInset;
        double height = width * picture.height() / picture.width();
        if (top + height > limit) {
            height = std::max(limit - top, lineHeight);
            width = height * picture.width() / picture.height();
        }
        writer_.drawBitmap(picture,
                           QRectF(column.left + innerMargin() + kPictureInset, top, width, height));
        lowest = std::max(lowest, top + height + lineHeight);
    }
    return lowest;
}

// True when the row is printed.
bool ColumnsLayout::printTotalsRow()
{
    if (linesForBody(writer_, pageHasBody_) == 0)
        return false;
    print::FontSpec bold = context_.settings.bodyFont;
    bold.bold = true;
    writer_.setFont(bold);
    QStringList cells;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const size_t first = columns_[i].first;
        if (context_.entries[first].isNumber())
            cells << fitted(context_.totals.text(first), columns_[i], true);
        else
            cells << (i == 0 ? QStringLiteral("Totals:") : QString());
    }
    writer_.printCellsLine(cells);
    tableBottom_ = writer_.linePosition();
    drawRule(tableBottom_);
    context_.useBodyFont();
    totalsPending_ = false;
    return true;
}

void ColumnsLayout::drawRule(double y)
{
    if (columns_.empty())
        return;
    const Column &last = columns_.back();
    writer_.moveTo(QPointF(columns_.front().left, y));
    writer_.lineTo(QPointF(last.left + last.width, y));
}

void ColumnsLayout::drawColumnEdges(double top, double bottom)
{
    for (const Column &column : columns_) {
        writer_.moveTo(QPointF(column.left, top));
        writer_.lineTo(QPointF(column.left, bottom));
    }
    if (!columns_.empty()) {
        const Column &last = columns_.back();
        writer_.moveTo(QPointF(last.left + last.width, top));
        writer_.lineTo(QPointF(last.left + last.width, bottom));
    }
}

} // namespace numora::reports
