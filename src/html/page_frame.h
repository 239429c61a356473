#pragma once
// The order a page's parts are written in. Without a template page: page start,
// embedding start, header, body, footer, embedding end, page end. With one, the
// template's lines are copied and each marker line ("<!-- ... BRENLOW:A" and H, B, F)
// is followed by the part it names; the body goes after the "B" marker. A template
// whose "A" marker has the generator start the page, and that gives no document type of
// its own, gets the generator's before its first line, so the page validates. A page is
// written in two halves around its body, so the record and group list writers can fill
// it while the walk over the records goes on.

#include "core/prompt.h"
#include "html/page_part_writer.h"

#include <QStringList>

#include <optional>

namespace numora::html {

class PageFrame {
public:
    // Where a page stands in its template between the two halves.
    struct Position {
        qsizetype nextLine = 0;
        bool pageStarted = false; // an "A" marker was met
    };

    // Reads the template page once for all pages of the level; one that cannot be read
    // is told with kFileNotOpenedMessage (error), and the level's pages stay empty.
    PageFrame(const PageDefinition &page, const PageContext &context, Prompt &prompt);

    // False when the level's pages stay empty.
    bool isWritable() const { return writable_; }
    bool hasBody() const { return parts_.page().include.body; }

    // Up to the body.
    Position begin(PageOutput &out) const;
    // After the body.
    void end(PageOutput &out, Position position) const;

private:
    // Copies template lines from `position` until a "B" marker (when `stopAtBody`) or the
    // end, writing the parts the markers name.
    void copyTemplate(PageOutput &out, Position &position, bool stopAtBody) const;

    PagePartWriter parts_;
    std::optional<QStringList> template_;
    // The template has an "A" marker and no document type line of its own.
    bool templateLacksDocumentType_ = false;
    bool writable_ = true;
};

// The letter of a template marker line, upper-cased; 0 for any other line.
char templateMarker(const QString &line);

} // namespace numora::html
