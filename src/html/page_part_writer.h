#pragma once
// The parts every generated page of one level is made of, as its page definition
// describes them: page start and end, the embedding table with its menus, header and
// footer with their title block. The body between them belongs to the record and group
// list writers.
//
// Mark-up the user wrote (header and footer HTML files, text lines) is copied as it is.
// Files are read once per level; one that is not valid UTF-8 is read as Windows-1252, so
// a page never mixes encodings.

#include "core/prompt.h"
#include "html/html_definition.h"
#include "html/page_output.h"

#include <QPalette>
#include <QStringList>

#include <optional>

namespace numora::html {

inline constexpr char kFileNotOpenedMessage[] = "%1 file could not be opened!";
inline constexpr char kFileNotCreatedMessage[] = "%1 file could not be created!";

// What all pages of a report share.
struct PageContext {
    const HtmlReportDefinition &definition;
    QString folder;
    QPalette palette;
};

// The lines of a file of user mark-up; nothing when it cannot be read.
std::optional<QStringList> readMarkupLines(const QString &path);

class PagePartWriter {
public:
    // Reads the header and footer HTML files, telling of one that exists but cannot be
    // read with kFileNotOpenedMessage (error).
    PagePartWriter(const PageDefinition &page, const PageContext &context, Prompt &prompt);

    const PageDefinition &page() const { return page_; }
    // The document type line of a page whose start has the prolog: the first line of
    // its file, so the page validates as HTML 4.01 Transitional.
    void documentType(PageOutput &out) const;
    void pageStart(PageOutput &out) const;
    void embeddingStart(PageOutput &out) const;
    void embeddingEnd(PageOutput &out) const;
    void header(PageOutput &out) const;
    void footer(PageOutput &out) const;
    void pageEnd(PageOutput &out) const;

private:
    bool embedded() const;
    void menu(PageOutput &out, const PageMenu &menu, bool vertical) const;
    void headerOrFooter(PageOutput &out, const HeaderFooterDefinition &part,
                        const std::optional<QStringList> &fileLines) const;
    void picture(PageOutput &out, const HeaderFooterDefinition &part) const;
    void titleBlock(PageOutput &out, const HeaderFooterDefinition &part) const;
    void textLines(PageOutput &out, const HeaderFooterDefinition &part) const;
    QString colour(ColourValue value) const;

    const PageDefinition &page_;
    const PageContext &context_;
    std::optional<QStringList> headerFile_;
    std::optional<QStringList> footerFile_;
};

} // namespace numora::html
