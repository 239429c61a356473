#include "reports/report_context.h"

#include "reports/record_subject.h"

namespace numora::reports {

void ReportContext::useBodyFont() const
{
    writer.setFont(settings.bodyFont);
    writer.setFontColour(settings.bodyColour);
}

void ReportContext::useEmphasis(bool bold, bool italic, bool underline) const
{
    print::FontSpec font = settings.bodyFont;
    font.bold = bold;
    font.italic = italic;
    font.underline = underline;
    font.strikeOut = false;
    writer.setFont(font);
    writer.setFontColour(Qt::black);
}

double ReportContext::rightEdge() const { return writer.pageWidth() - writer.margins().right; }

void ReportContext::recordTextDrawn() const
{
    writer.subjectTextDrawn([this] { return recordSubject(table); });
}

int linesForBody(print::PageWriter &writer, bool pageHasBody)
{
    if (!pageHasBody && writer.linesLeft() == 0)
        writer.setLinePosition(writer.sectionBottom());
    return writer.linesLeft();
}

} // namespace numora::reports
