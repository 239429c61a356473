/*
 * Prints what surrounds each page's body through the context's page writer: the small date and
 * page line at the top or bottom, then the title, leaving the body font set for the records.
 * header() sets the section top and moves to the first body line, so it must run before the body
 * on each page.
 */
#include "reports/report_page_frame.h"

namespace numora::reports {

namespace {

const print::FontSpec kPageLineFont{.family = QStringLiteral("Arial"), .pointSize = 8};
const print::FontSpec kTitleFont{
    .family = QStringLiteral("Arial"), .pointSize = 24, .underline = true};

} // namespace

void ReportPageFrame::useSmallFont() const
{
    context_.writer.setFont(kPageLineFont);
    context_.writer.setFontColour(Qt::black);
}

QString ReportPageFrame::dateText() const { return QStringLiteral("Date ") + today_; }

QString ReportPageFrame::pageText() const
{
    return QStringLiteral("Page ") + QString::number(context_.writer.pageNumber());
}

void ReportPageFrame::header() const
{
    print::PageWriter &writer = context_.writer;
    const double top = writer.margins().top;
    // With page numbers at the top, the date and page line sit one line above the top margin. The
    // small font is set first, so lineHeight is that font's height.
    if (context_.settings.pageNumber == PageNumberOption::Top) {
        useSmallFont();
        writer.setSectionTop(top - writer.lineHeight());
        writer.printHeaderLine(dateText(), print::Side::Left);
        writer.printHeaderLine(pageText(), print::Side::Right);
    }
    writer.setSectionTop(top);
    const QString &title = context_.settings.title;
    // The title prints on page 1, or on every page when the definition asks; an empty title never
    // prints.
    if (!title.isEmpty() && (writer.pageNumber() == 1 || context_.settings.titleOnAllPages)) {
        writer.setFont(kTitleFont);
        writer.setFontColour(context_.settings.bodyColour);
        writer.gotoFirstLine();
        writer.printCentred(title, writer.pageWidth() / 2);
        writer.newLine(); // the title's own line, in its own height
        // The body font is set again before the two spacing lines, so the gap below the title is
        // two body-height lines.
        context_.useBodyFont();
        writer.newLine();
        writer.newLine();
    } else {
        context_.useBodyFont();
        writer.gotoFirstLine();
    }
}

void ReportPageFrame::footer() const
{
    if (context_.settings.pageNumber != PageNumberOption::Bottom)
        return;
    print::PageWriter &writer = context_.writer;
    useSmallFont();
    // The section bottom goes one small-font line height past the point where the bottom margin
    // begins.
    writer.setSectionBottom(writer.pageHeight() - writer.margins().bottom + writer.lineHeight());
    writer.printFooterLine(dateText(), print::Side::Left);
    writer.printFooterLine(pageText(), print::Side::Right);
}

} // namespace numora::reports
