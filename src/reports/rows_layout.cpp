#include "reports/rows_layout.h"

#include "reports/report_picture.h"
#include "store/table.h"

#include <algorithm>

namespace numora::reports {

namespace {

constexpr double kPictureWidth = 2.2;
constexpr double kLabelGap = 0.1;
// The "Totals:" heading takes three lines and is left out unless more are left.
constexpr int kLinesForTotalsHeading = 4;

} // namespace

RowsLayout::RowsLayout(const ReportContext &context)
    : context_(context), writer_(context.writer), memoPositions_(context.entries.size(), 0)
{
    totalsOn_ = context.settings.printTotals
                && std::any_of(context.entries.begin(), context.entries.end(),
                               [](const ReportEntry &entry) { return entry.isNumber(); });
}

double RowsLayout::valueStart() const
{
    return writer_.margins().left + (context_.settings.printFieldNames ? labelWidth_ : 0);
}

bool RowsLayout::body()
{
    writer_.setStatusLine(0, QString::fromLatin1(kPrintingReportPage));
    pageHasBody_ = false;
    if (writer_.pageNumber() == 1) {
        context_.useBodyFont();
        labelWidth_ = 0;
        for (const ReportEntry &entry : context_.entries) {
            if (!entry.joined)
                labelWidth_ = std::max(labelWidth_, writer_.textWidth(entry.name));
        }
        labelWidth_ += kLabelGap;
    }
    if (totalsPending_)
        return !printTotals();

    ReportRecords &records = context_.records;
    while (!records.atEnd() && linesForBody(writer_, pageHasBody_) > 0) {
        if (!printRecord())
            return true;
        records.next();
        resumeEntry_ = 0;
        if (!records.atEnd() && writer_.linesLeft() > 0)
            writer_.newLine();
    }
    if (totalsOn_ && records.atEnd()) {
        totalsPending_ = true;
        nextTotal_ = 0;
        if (writer_.linesLeft() > kLinesForTotalsHeading)
            printTotalsHeading();
        printTotals();
    }
    return !records.atEnd() || totalsPending_;
}

// False when the record goes on on the next page, from resumeEntry_.
bool RowsLayout::printRecord()
{
    const ReportEntries &entries = context_.entries;
    for (size_t position = resumeEntry_; position < entries.size();
         position = endOfGroup(entries, position)) {
        // An entry before the record's last needs a line after it; but a page that has
        // printed nothing takes the entry whatever is left, or it would never be printed.
        const bool last = endOfGroup(entries, position) == entries.size();
        if (pageHasBody_ && writer_.linesLeft() < (last ? 1 : 2)) {
            resumeEntry_ = position;
            return false;
        }
        const Entry printed = printEntry(position);
        if (printed == Entry::Continues) {
            resumeEntry_ = position;
            return false;
        }
        pageHasBody_ = true;
    }
    return true;
}

RowsLayout::Entry RowsLayout::printEntry(size_t position)
{
    switch (context_.entries[position].kind) {
    case EntryKind::Memo:
        return printMemo(position);
    case EntryKind::Picture:
        return printPicture(position);
    case EntryKind::Text:
    case EntryKind::Number:
    case EntryKind::Date:
        break;
    }
    printTextGroup(position);
    return Entry::Printed;
}

RowsLayout::Entry RowsLayout::printMemo(size_t position)
{
    const ReportEntry &entry = context_.entries[position];
    qsizetype &resume = memoPositions_[position];
    // Going on from an earlier page, the label is not repeated.
    printLabel(resume == 0 ? entry.name : QString());
    const QString text = context_.table.text(entry.column);
    if (text.isEmpty() || valueStart() >= context_.rightEdge()) {
        resume = 0;
        writer_.newLine();
        return Entry::Printed;
    }
    print::MemoBuffer &memo = writer_.memo();
    memo.load(text);
    memo.setPosition(resume);
    memo.setBounds(valueStart(), context_.rightEdge());
    writer_.ownTextDrawn();
    resume = memo.print(linesForBody(writer_, pageHasBody_));
    context_.recordTextDrawn();
    return resume == 0 ? Entry::Printed : Entry::Continues;
}

RowsLayout::Entry RowsLayout::printPicture(size_t position)
{
    const ReportEntry &entry = context_.entries[position];
    const QImage picture = reportPicture(context_.table.bytes(entry.column));
    if (picture.isNull()) {
        printLabelled(entry.name, QString());
        return Entry::Printed;
    }
    double width = kPictureWidth;
    double height = width * picture.height() / picture.width();
    const double space = writer_.lineHeight() * linesForBody(writer_, pageHasBody_);
    if (height > space) {
        if (pageHasBody_) {
            writer_.setLinePosition(writer_.pageHeight());
            return Entry::Continues;
        }
        // No page has more room than a fresh one: scaled down, the picture fits here.
        width *= space / height;
        height = space;
    }
    printLabel(entry.name);
    const double top = writer_.linePosition();
    writer_.drawBitmap(picture, QRectF(valueStart(), top, width, height));
    writer_.setLinePosition(top + height);
    writer_.newLine();
    return Entry::Printed;
}

void RowsLayout::printTextGroup(size_t position)
{
    const ReportEntries &entries = context_.entries;
    const size_t end = endOfGroup(entries, position);
    QString value = context_.values.of(entries[position]);
    context_.totals.add(position);
    // Joined numbers are added up too: the totals block lists every numeric entry.
    for (size_t joined = position + 1; joined < end; ++joined) {
        value += QStringLiteral("  ") + context_.values.of(entries[joined]);
        context_.totals.add(joined);
    }
    printLabel(entries[position].name);
    writer_.ownTextDrawn();
    writer_.printCellsLine({value});
    context_.recordTextDrawn();
}

void RowsLayout::printTotalsHeading()
{
    writer_.newLine();
    context_.useEmphasis(true, false, true);
    writer_.printLine(QStringLiteral("Totals:"));
    context_.useBodyFont();
    writer_.newLine();
}

// True when the whole block is printed.
bool RowsLayout::printTotals()
{
    const ReportEntries &entries = context_.entries;
    for (; nextTotal_ < entries.size(); ++nextTotal_) {
        if (!entries[nextTotal_].isNumber())
            continue;
        if (linesForBody(writer_, pageHasBody_) == 0)
            return false;
        printLabelled(entries[nextTotal_].name, context_.totals.text(nextTotal_));
        pageHasBody_ = true;
    }
    totalsPending_ = false;
    return true;
}

void RowsLayout::printLabel(const QString &name)
{
    if (context_.settings.printFieldNames) {
        context_.useEmphasis(false, true, true);
        writer_.print(name);
        context_.useBodyFont();
    }
    writer_.clearTabs();
    writer_.addTab({.position = valueStart(),
                    .justify = print::Justify::Left,
                    .width = std::max(context_.rightEdge() - valueStart(), 0.0),
                    .innerMargin = 0,
                    .borders = {},
                    .shade = std::nullopt});
}

void RowsLayout::printLabelled(const QString &name, const QString &value)
{
    printLabel(name);
    writer_.printCellsLine({value});
}

} // namespace numora::reports
