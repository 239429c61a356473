#include "html/font_tags.h"

#include "html/html_markup.h"

namespace numora::html {

namespace {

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

FontTags FontTags::forText(const TextLook &look, const QPalette &palette, bool withCentring)
{
    FontTags tags;
    tags.font_ = QStringLiteral("<FONT COLOR=") + quoted(colourText(look.colour, palette)) + faceAndSize(look)
               + u'>';
    tags.style_ = look.style;
    tags.bold_ = look.bold;
    tags.italic_ = look.italic;
    tags.underlined_ = look.underlined;
    tags.centred_ = withCentring && look.centered;
    return tags;
}

FontTags FontTags::forGroupList(const TextLook &look)
{
    FontTags tags;
    const QString attributes = faceAndSize(look);
    // Two blanks before FACE or SIZE, as group lists always had them.
    if (!attributes.isEmpty())
        tags.font_ = QStringLiteral("<FONT ") + attributes + u'>';
    tags.style_ = look.style;
    tags.bold_ = look.bold;
    tags.italic_ = look.italic;
    tags.centred_ = look.centered;
    return tags;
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
    QString emphasis;
    if (bold_)
        emphasis += QLatin1String("<B>");
    if (italic_)
        emphasis += QLatin1String("<I>");
    if (underlined_)
        emphasis += QLatin1String("<U>");
    if (!emphasis.isEmpty())
        out.line(emphasis);
}

void FontTags::closeInline(PageOutput &out) const
{
    QString emphasis;
    if (underlined_)
        emphasis += QLatin1String("</U>");
    if (italic_)
        emphasis += QLatin1String("</I>");
    if (bold_)
        emphasis += QLatin1String("</B>");
    if (!emphasis.isEmpty())
        out.line(emphasis);
    if (!font_.isEmpty())
        out.line(QStringLiteral("</FONT>"));
}

} // namespace numora::html
