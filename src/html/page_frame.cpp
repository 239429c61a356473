/*
 * Lays out a page around its body in two calls. The constructor reads the template page once, if
 * one is named, and works out whether the generator must supply the document type. begin writes
 * everything before the body and returns a Position. end must be given that Position so it can
 * resume the template where begin stopped, and then it closes the page. Without a template, both
 * calls write PagePartWriter's parts in a fixed order; with one, each template line is copied and
 * a marker line is followed by the part it names.
 */
#include "html/page_frame.h"

#include "html/page_graphics.h"

#include <algorithm>

namespace numora::html {

char templateMarker(const QString &line)
{
    // Upper-casing lets both the comment opener and the marker match in any case, e.g. "<!--
    // brenlow:h -->" gives 'H'.
    const QString upper = line.toUpper();
    const qsizetype comment = upper.indexOf(QLatin1String("<!--"));
    if (comment < 0)
        return 0;
    static const QLatin1String kMarker("BRENLOW:");
    // The marker is looked for only after "<!--", so "BRENLOW:A <!--" is no marker. A marker at
    // the very end of the line leaves no letter and gives 0.
    const qsizetype marker = upper.indexOf(kMarker, comment + 4);
    const qsizetype letter = marker + kMarker.size();
    if (marker < 0 || letter >= upper.size())
        return 0;
    const char found = upper.at(letter).toLatin1();
    return found == 'A' || found == 'H' || found == 'B' || found == 'F' ? found : 0;
}

PageFrame::PageFrame(const PageDefinition &page, const PageContext &context, Prompt &prompt)
    : parts_(page, context, prompt)
{
    if (page.templatePage.isEmpty())
        return;
    // A relative template path is taken from the report folder.
    template_ = readMarkupLines(pathFromReportFolder(context.folder, page.templatePage));
    // The part writer is still built, so page names and counters keep running while the pages stay
    // empty.
    if (!template_) {
        writable_ = false;
        prompt.inform(QString::fromLatin1(kFileNotOpenedMessage).arg(page.templatePage), MessageKind::Error);
        return;
    }
    const auto isMarkerA = [](const QString &line) { return templateMarker(line) == 'A'; };
    const auto isDocumentType = [](const QString &line) {
        return line.trimmed().startsWith(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive);
    };
    // The document type is added only when an "A" marker is present and no line anywhere in the
    // template starts with "<!DOCTYPE" (case ignored, leading blanks trimmed).
    templateLacksDocumentType_ =
        std::any_of(template_->cbegin(), template_->cend(), isMarkerA)
        && std::none_of(template_->cbegin(), template_->cend(), isDocumentType);
}

PageFrame::Position PageFrame::begin(PageOutput &out) const
{
    Position position;
    if (template_) {
        // The "A" marker makes the generator write the page's start, so the document
        // type is the generator's to give, unless the template gives its own.
        if (templateLacksDocumentType_)
            parts_.documentType(out);
        copyTemplate(out, position, true);
        return position;
    }
    parts_.documentType(out);
    parts_.pageStart(out);
    parts_.embeddingStart(out);
    parts_.header(out);
    return position;
}

void PageFrame::end(PageOutput &out, Position position) const
{
    if (template_) {
        // Position arrives by value; this copy carries on from the line after the "B" marker.
        copyTemplate(out, position, false);
        // Without an "A" marker the template supplied its own page start, so no embedding end or
        // page end is added. With one, they follow the template's last line.
        if (!position.pageStarted)
            return;
    } else {
        parts_.footer(out);
    }
    parts_.embeddingEnd(out);
    parts_.pageEnd(out);
}

void PageFrame::copyTemplate(PageOutput &out, Position &position, bool stopAtBody) const
{
    while (position.nextLine < template_->size()) {
        // The marker line is written before its part, so the part follows it. In begin the "B"
        // line is itself copied, and nextLine already points past it when the copy returns. A
        // template with no "B" marker is copied whole by begin, which leaves end only the closing
        // parts.
        const QString &line = template_->at(position.nextLine++);
        out.line(line);
        switch (templateMarker(line)) {
        case 'A':
            parts_.pageStart(out);
            parts_.embeddingStart(out);
            position.pageStarted = true;
            break;
        case 'H':
            parts_.header(out);
            break;
        case 'F':
            parts_.footer(out);
            break;
        case 'B':
            if (stopAtBody)
                return;
            // In end, any further "B" marker is copied like an ordinary line.
            break;
        default:
            break;
        }
    }
}

} // namespace numora::html
