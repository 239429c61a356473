/*
 * Builds the tag strings of a TextLook once, in the constructor, and writes them later around any
 * text. Blocks go outside and inline tags inside, and each group closes in the reverse order of
 * opening, so open followed by close nests.
 */
#include "html/font_tags.h"

#include "html/html_markup.h"

namespace numora::html {

namespace {

// Each attribute brings its own leading blank; an empty face and a size not above 0 add nothing.
QString faceAndSize(const TextLook &look)
{
    QString attributes;
    if (!look.fontName.isEmpty())
        attributes += QStringLiteral(" FACE=") + quoted(look.fontName);
    if (look.fontSize > 0)
        attributes += QStringLiteral(" SIZE=") + quoted(QString::number(look.fontSize));
    return attributes;
}

} // namespace

QString emphasisOpening(const TextLook &look)
{
    return QString(look.bold ? "<B>" : "") + (look.italic ? "<I>" : "") + (look.underlined ? "<U>" : "");
}

// Bold and underlined open as "<B><U>" and close as "</U></B>", keeping the tags nested.
QString emphasisClosing(const TextLook &look)
{
    return QString(look.underlined ? "</U>" : "") + (look.italic ? "</I>" : "") + (look.bold ? "</B>" : "");
}

FontTags::FontTags(QString font, const TextLook &look, bool centred)
    : font_(std::move(font)), style_(look.style), emphasisOpening_(html::emphasisOpening(look)),
      emphasisClosing_(html::emphasisClosing(look)), centred_(centred)
{}

FontTags FontTags::forText(const TextLook &look, const QPalette &palette, bool withCentring)
{
    // The colour is always written, turned to text with the palette.
    return FontTags(QStringLiteral("<FONT COLOR=") + quoted(colourText(look.colour, palette)) + faceAndSize(look) + u'>',
                    look, withCentring && look.centered);
}

FontTags FontTags::forGroupList(const TextLook &look)
{
    const QString attributes = faceAndSize(look);
    // Underlining is dropped from the emphasis only; face and size were already taken from the
    // original look.
    TextLook notUnderlined = look;
    notUnderlined.underlined = false;
    // Two blanks before FACE or SIZE, as group lists always had them.
    return FontTags(attributes.isEmpty() ? QString() : QStringLiteral("<FONT ") + attributes + u'>', notUnderlined,
                    look.centered);
}

void FontTags::open(PageOutput &out) const
{
    openBlocks(out);
    openInline(out);
}

void FontTags::close(PageOutput &out) const
{
    closeInline(out);
    closeBlocks(out);
}

void FontTags::openBlocks(PageOutput &out) const
{
    // CENTER stands outside the heading, and closeBlocks undoes them in the opposite order.
    if (centred_)
        out.line(QStringLiteral("<CENTER>"));
    if (style_ > 0)
        out.line(QStringLiteral("<H%1>").arg(style_));
}

void FontTags::closeBlocks(PageOutput &out) const
{
    if (style_ > 0)
        out.line(QStringLiteral("</H%1>").arg(style_));
    if (centred_)
        out.line(QStringLiteral("</CENTER>"));
}

void FontTags::openInline(PageOutput &out) const
{
    if (!font_.isEmpty())
        out.line(font_);
    if (!emphasisOpening_.isEmpty())
        out.line(emphasisOpening_);
}

void FontTags::closeInline(PageOutput &out) const
{
    if (!emphasisClosing_.isEmpty())
        out.line(emphasisClosing_);
    if (!font_.isEmpty())
        out.line(QStringLiteral("</FONT>"));
}

} // namespace numora::html
