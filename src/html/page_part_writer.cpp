/*
 * Writes the separate parts of an HTML 4.01 page: document type, page start, the embedding table
 * with its menus, header, footer and page end. PageFrame decides the order. Each part method
 * checks the definition's include flags itself, so a call for a part left out writes nothing.
 * Header and footer files are read once in the constructor and their lines reused for every page
 * of the level. embeddingStart leaves a table cell open for the body, which embeddingEnd closes,
 * so the two must be called as a pair.
 */
#include "html/page_part_writer.h"

#include "core/regular_file.h"
#include "exchange/text_encoding.h"
#include "html/font_tags.h"
#include "html/html_markup.h"
#include "html/page_graphics.h"

#include <QFileInfo>

namespace numora::html {

namespace {

constexpr qint64 kMaxMarkupBytes = 64LL * 1024 * 1024;

std::optional<QStringList> readPartFile(const HeaderFooterDefinition &part, bool included,
                                        const PageContext &context, Prompt &prompt)
{
    // A part that is left out, is not taken from a file, or names no file reads nothing and
    // reports nothing.
    if (!included || part.source != HeaderFooterSource::HtmlFile || part.htmlFileName.isEmpty())
        return std::nullopt;
    const QString path = pathFromReportFolder(context.folder, part.htmlFileName);
    // A file that does not exist is also passed over without a message, and that part then writes
    // nothing. Only a file that exists but cannot be read is reported.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    std::optional<QStringList> lines = readMarkupLines(path);
    if (!lines)
        prompt.inform(QString::fromLatin1(kFileNotOpenedMessage).arg(part.htmlFileName), MessageKind::Error);
    return lines;
}

} // namespace

std::optional<QStringList> readMarkupLines(const QString &path)
{
    // The read is capped at kMaxMarkupBytes; a file over the cap or unreadable gives nothing.
    const std::optional<QByteArray> bytes = readRegularFile(path, kMaxMarkupBytes);
    if (!bytes)
        return std::nullopt;
    const exchange::DetectedEncoding detected = exchange::detectEncoding(*bytes, exchange::ImportEncoding::Automatic);
    // The byte-order mark, if one is detected, is skipped before decoding.
    QString text = store::TextCodec(detected.encoding).decode(QByteArrayView(*bytes).sliced(detected.bomLength));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Dropping one final newline keeps a file ending in "\n" from gaining an empty last line, e.g.
    // "a\r\nb\r\n" becomes ["a", "b"].
    if (text.endsWith(u'\n'))
        text.chop(1);
    // Empty text gives an empty list rather than one empty line.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

PagePartWriter::PagePartWriter(const PageDefinition &page, const PageContext &context, Prompt &prompt)
    : page_(page), context_(context),
      headerFile_(readPartFile(page.header, page.include.header, context, prompt)),
      footerFile_(readPartFile(page.footer, page.include.footer, context, prompt))
{}

QString PagePartWriter::colour(ColourValue value) const { return quoted(colourText(value, context_.palette)); }

// The table, and with it both menus, depends on the attributes part being included as well as on
// embedInTable.
bool PagePartWriter::embedded() const { return page_.include.attributes && page_.attributes.embedInTable; }

void PagePartWriter::documentType(PageOutput &out) const
{
    // The document type comes only with the prolog, so a page that writes no <HTML> gets none.
    if (page_.include.attributes && page_.attributes.prologEpilog)
        out.line(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"));
}

void PagePartWriter::pageStart(PageOutput &out) const
{
    if (!page_.include.attributes)
        return;
    const PageAttributes &attributes = page_.attributes;
    // Without the prolog only the BODY tag is written, leaving HTML and HEAD to the template or
    // the user.
    if (attributes.prologEpilog) {
        out.line(QStringLiteral("<HTML>"));
        out.line(QStringLiteral("<HEAD>"));
        out.line(QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">"));
        out.line(QStringLiteral("<TITLE>") + escapeText(attributes.title) + QStringLiteral("</TITLE>"));
        // Keyword lines are joined with ", ", and description lines keep their line breaks inside
        // the attribute.
        if (!page_.keywords.isEmpty())
            out.line(QStringLiteral("<META NAME=\"keywords\" CONTENT=") + quoted(page_.keywords.join(QLatin1String(", ")))
                     + u'>');
        if (!page_.description.isEmpty())
            out.line(QStringLiteral("<META NAME=\"description\" CONTENT=")
                     + quoted(page_.description.join(u'\n')) + u'>');
        out.line(QStringLiteral("</HEAD>"));
    }
    QString body = QStringLiteral("<BODY LINK=") + colour(attributes.link) + QStringLiteral(" VLINK=")
                 + colour(attributes.visitedLink) + QStringLiteral(" ALINK=") + colour(attributes.activeLink)
                 + QStringLiteral(" BGCOLOR=") + colour(attributes.background);
    // The name comes from convertedGraphicName, as in preparePageGraphics, so it matches the file
    // placed in the report folder. A name with no usable component gives an empty value.
    if (!attributes.backgroundGraphic.isEmpty())
        body += QStringLiteral(" BACKGROUND=")
              + quoted(convertedGraphicName(attributes.backgroundGraphic, context_.definition.imageFormat).value_or(QString()));
    out.line(body + u'>');
}

void PagePartWriter::embeddingStart(PageOutput &out) const
{
    if (!embedded())
        return;
    const PageAttributes &attributes = page_.attributes;
    // The left-margin colour is used on both left-hand cells of the table.
    const QString leftColour =
        attributes.useLeftMarginColour ? QStringLiteral(" BGCOLOR=") + colour(attributes.leftMarginColour) : QString();
    // A two-by-two table: the top-left cell sets the margins, e.g. leftMargin 120 and topMargin 40
    // give it WIDTH 120 and HEIGHT 40. The top-right cell holds the horizontal menu, the
    // bottom-left the vertical menu, and the bottom-right is left open for the page.
    out.line(QStringLiteral("<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">"));
    out.line(QStringLiteral("<TR>"));
    out.line(QStringLiteral("<TD WIDTH=") + quoted(QString::number(attributes.leftMargin)) + QStringLiteral(" HEIGHT=")
             + quoted(QString::number(attributes.topMargin)) + leftColour + u'>');
    out.line(QStringLiteral("</TD>"));
    out.line(QStringLiteral("<TD NOWRAP")
             + (attributes.useTopMarginColour ? QStringLiteral(" BGCOLOR=") + colour(attributes.topMarginColour) : QString())
             + u'>');
    if (attributes.menu == PageMenuChoice::Horizontal || attributes.menu == PageMenuChoice::Both)
        menu(out, page_.horizontalMenu, false);
    for (const char *tag : {"</TD>", "</TR>", "<TR>"})
        out.line(QString::fromLatin1(tag));
    out.line(QStringLiteral("<TD VALIGN=TOP") + leftColour + u'>');
    if (attributes.menu == PageMenuChoice::Vertical || attributes.menu == PageMenuChoice::Both)
        menu(out, page_.verticalMenu, true);
    out.line(QStringLiteral("</TD>"));
    out.line(QStringLiteral("<TD>"));
}

void PagePartWriter::menu(PageOutput &out, const PageMenu &menu, bool vertical) const
{
    // Every item shares the menu's one look.
    const FontTags font = FontTags::forText(menu.look, context_.palette, false);
    for (const MenuItem &item : menu.items) {
        // The link holds the picture and the text; a heading style may not stand inside
        // it, so it opens first.
        font.openBlocks(out);
        QString start;
        // An item with no URL is written without a link, so its picture and text are not
        // clickable.
        if (!item.url.isEmpty())
            start += QStringLiteral("\t<A HREF=") + quoted(item.url) + u'>';
        if (!item.pictureFile.isEmpty())
            start += QStringLiteral("<IMG BORDER=0 SRC=")
                   + quoted(convertedGraphicName(item.pictureFile, context_.definition.imageFormat).value_or(QString()))
                   + QStringLiteral(" ALT=") + quoted(item.hint) + u'>';
        out.text(start);
        font.openInline(out);
        if (item.showText)
            out.text(escapeText(item.text));
        // A vertical item ends its line with <BR>, stacking the items. Horizontal items have no
        // break and flow side by side in their cell, spaced by the trailing blank.
        if (vertical) {
            out.text(QStringLiteral(" "));
            font.closeInline(out);
            out.line((item.url.isEmpty() ? QString() : QStringLiteral(" </A>")) + QStringLiteral("<BR>"));
        } else {
            out.line(QStringLiteral(" "));
            font.closeInline(out);
            if (!item.url.isEmpty())
                out.line(QStringLiteral(" </A>"));
        }
        font.closeBlocks(out);
    }
}

void PagePartWriter::embeddingEnd(PageOutput &out) const
{
    if (!embedded())
        return;
    // Closes the bottom-right cell that embeddingStart left open, then the row and the table.
    for (const char *tag : {"</TD>", "</TR>", "</TABLE>"})
        out.line(QString::fromLatin1(tag));
}

void PagePartWriter::header(PageOutput &out) const
{
    if (page_.include.header)
        headerOrFooter(out, page_.header, headerFile_);
}

void PagePartWriter::footer(PageOutput &out) const
{
    if (page_.include.footer)
        headerOrFooter(out, page_.footer, footerFile_);
}

void PagePartWriter::pageEnd(PageOutput &out) const
{
    if (!page_.include.attributes)
        return;
    out.line(QStringLiteral("</BODY>"));
    if (page_.attributes.prologEpilog)
        out.line(QStringLiteral("</HTML>"));
}

void PagePartWriter::headerOrFooter(PageOutput &out, const HeaderFooterDefinition &part,
                               const std::optional<QStringList> &fileLines) const
{
    // For a file source only the file's lines are written, after one empty line. A file that was
    // not read writes nothing, even when a title, picture or lines are set.
    if (part.source == HeaderFooterSource::HtmlFile) {
        if (!fileLines)
            return;
        out.line(QString());
        for (const QString &line : *fileLines)
            out.line(line);
        return;
    }
    const bool pictureAboveOrBelow =
        part.pictureAlignment == PictureAlignment::AboveTitle || part.pictureAlignment == PictureAlignment::BelowTitle;
    // With BelowTitle the title comes first and the picture after it; every other alignment puts
    // the picture first.
    if (part.pictureAlignment == PictureAlignment::BelowTitle)
        titleBlock(out, part);
    if (!part.pictureFile.isEmpty()) {
        // The picture is centred only when it stands on its own line (AboveTitle or BelowTitle)
        // and the title is centred.
        const bool centred = part.titleLook.centered && pictureAboveOrBelow;
        if (centred)
            out.line(QStringLiteral("<CENTER>"));
        picture(out, part);
        if (centred)
            out.line(QStringLiteral("</CENTER>"));
    }
    if (part.pictureAlignment != PictureAlignment::BelowTitle)
        titleBlock(out, part);
    textLines(out, part);
}

void PagePartWriter::picture(PageOutput &out, const HeaderFooterDefinition &part) const
{
    const QString image = QStringLiteral("<IMG SRC=")
                        + quoted(convertedGraphicName(part.pictureFile, context_.definition.imageFormat).value_or(QString()))
                        + QStringLiteral(" ALT=\"\"");
    // Left and Right float the picture beside the title; the line break after the floated picture
    // keeps the title from starting on the picture's line.
    switch (part.pictureAlignment) {
    case PictureAlignment::Left:
        out.line(image + QStringLiteral(" ALIGN=left> <BR>"));
        break;
    case PictureAlignment::Right:
        out.line(image + QStringLiteral(" ALIGN=right> <BR>"));
        break;
    case PictureAlignment::AboveTitle:
    case PictureAlignment::BelowTitle:
        out.line(image + u'>');
        break;
    }
}

void PagePartWriter::titleBlock(PageOutput &out, const HeaderFooterDefinition &part) const
{
    if (part.title.isEmpty())
        return;
    const TextLook &look = part.titleLook;
    const QString title = emphasisOpening(look) + escapeText(part.title) + emphasisClosing(look);
    // A heading or CENTER may not stand inside FONT: they open first and close last.
    if (look.style > 0) {
        out.line(QStringLiteral("<H%1%2>").arg(look.style).arg(look.centered ? QStringLiteral(" ALIGN=CENTER") : QString()));
        out.line(QStringLiteral("<FONT COLOR=") + colour(look.colour) + u'>');
        out.line(title);
        out.line(QStringLiteral("</FONT>"));
        out.line(QStringLiteral("</H%1>").arg(look.style));
    } else {
        if (look.centered)
            out.line(QStringLiteral("<CENTER>"));
        out.line(QStringLiteral("<FONT COLOR=") + colour(look.colour)
                 + (look.fontSize > 0 ? QStringLiteral(" SIZE=%1").arg(look.fontSize) : QString()) + u'>');
        out.line(title);
        out.line(QStringLiteral("</FONT>"));
        if (look.centered)
            out.line(QStringLiteral("</CENTER>"));
    }
    // After a title beside a left or right picture, the break drops whatever follows below the
    // floated picture.
    if (!part.pictureFile.isEmpty()
        && (part.pictureAlignment == PictureAlignment::Left || part.pictureAlignment == PictureAlignment::Right))
        out.line(QStringLiteral("<BR CLEAR=LEFT>"));
}

void PagePartWriter::textLines(PageOutput &out, const HeaderFooterDefinition &part) const
{
    if (part.lines.isEmpty())
        return;
    // Lines are written as typed, without escaping, since they may hold mark-up; only the title
    // and menu texts are escaped.
    const TextLook &look = part.textLook;
    // A paragraph cannot hold CENTER or a heading; a DIV can.
    const QString container = look.centered || look.style > 0 ? QStringLiteral("DIV") : QStringLiteral("P");
    out.line(u'<' + container + u'>');
    if (look.centered)
        out.line(QStringLiteral("<CENTER>"));
    if (look.style > 0)
        out.line(QStringLiteral("<H%1>").arg(look.style));
    out.line(QStringLiteral("<FONT COLOR=") + colour(look.colour)
             + (look.style == 0 && look.fontSize > 0 ? QStringLiteral(" SIZE=%1").arg(look.fontSize) : QString()) + u'>');
    out.line(emphasisOpening(look));
    for (const QString &line : part.lines)
        out.line(line);
    out.line(emphasisClosing(look));
    out.line(QStringLiteral("</FONT>"));
    if (look.style > 0)
        out.line(QStringLiteral("</H%1>").arg(look.style));
    if (look.centered)
        out.line(QStringLiteral("</CENTER>"));
    out.line(QStringLiteral("</") + container + u'>');
}

} // namespace numora::html
