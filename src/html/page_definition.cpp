/*
 * Reads and writes the stored form of a page definition. Page attributes, group-list look and
 * header/footer settings each go into a fixed-size RawBlock, with every value at a byte offset.
 * Menus, items, flags and string lists are written straight to the value stream. Each read
 * function must take the same values in the same order, and the same block sizes, as its write
 * function; otherwise every later value in the stream is misread. Out-of-range codes read back go
 * through codeOrDefault, storedStyle and storedFontSize, or a column limit.
 */
#include "html/page_definition.h"

#include "core/raw_block.h"
#include "core/stored_code.h"
#include "core/value_stream.h"

namespace numora::html {

namespace {

// New header/footer definitions start with this title style.
constexpr quint8 kTitleStyle = 2; // "Heading 2"

namespace header_block {
// Header/footer block: 1308 bytes, with each text and look at a fixed offset. Changing a size or
// offset changes the stored format, and files written before no longer read correctly.
constexpr int kSize = 1308;
constexpr int kSource = 0;
constexpr int kHtmlFileName = 1;
constexpr int kTitle = 257;
constexpr int kTitleLook = 516;
constexpr int kPictureFile = 782;
constexpr int kPictureAlignment = 1038;
constexpr int kTextLook = 1040;
} // namespace header_block

namespace page_block {
// Page block: 560 bytes; the two one-byte flags at 556 and 557 are its last values.
constexpr int kSize = 560;
constexpr int kPrologEpilog = 0;
constexpr int kTitle = 1;
constexpr int kBackgroundGraphic = 257;
constexpr int kBackground = 516;
constexpr int kLink = 520;
constexpr int kVisitedLink = 524;
constexpr int kActiveLink = 528;
constexpr int kEmbedInTable = 532;
constexpr int kLeftMargin = 536;
constexpr int kTopMargin = 540;
constexpr int kMenu = 544;
constexpr int kLeftMarginColour = 548;
constexpr int kTopMarginColour = 552;
constexpr int kUseLeftMarginColour = 556;
constexpr int kUseTopMarginColour = 557;
} // namespace page_block

namespace group_block {
// Group-list block: 268 bytes; the font name starts at 3, and the flags follow from 259.
constexpr int kSize = 268;
constexpr int kColumns = 0;
constexpr int kStyle = 1;
constexpr int kFontSize = 2;
constexpr int kFontName = 3;
constexpr int kBold = 259;
constexpr int kItalic = 260;
constexpr int kCentered = 261;
constexpr int kTransparentTable = 262;
constexpr int kTableBackground = 264;
} // namespace group_block

// Colours and margins are stored as 32-bit integers and the menu choice as one byte;
// pageAttributes reads them back at the same offsets.
RawBlock pageBlock(const PageAttributes &page)
{
    using namespace page_block;
    RawBlock block(kSize);
    block.setFlag(kPrologEpilog, page.prologEpilog);
    block.setText(kTitle, page.title);
    block.setText(kBackgroundGraphic, page.backgroundGraphic);
    block.setInt32(kBackground, page.background);
    block.setInt32(kLink, page.link);
    block.setInt32(kVisitedLink, page.visitedLink);
    block.setInt32(kActiveLink, page.activeLink);
    block.setFlag(kEmbedInTable, page.embedInTable);
    block.setInt32(kLeftMargin, page.leftMargin);
    block.setInt32(kTopMargin, page.topMargin);
    block.setUInt8(kMenu, quint8(page.menu));
    block.setInt32(kLeftMarginColour, page.leftMarginColour);
    block.setInt32(kTopMarginColour, page.topMarginColour);
    block.setFlag(kUseLeftMarginColour, page.useLeftMarginColour);
    block.setFlag(kUseTopMarginColour, page.useTopMarginColour);
    return block;
}

PageAttributes pageAttributes(const RawBlock &block)
{
    using namespace page_block;
    // The stored menu code goes through codeOrDefault with Both and NoMenu, as the header's source
    // and alignment codes do with their own values.
    return PageAttributes{
        .prologEpilog = block.flag(kPrologEpilog),
        .title = block.text(kTitle),
        .backgroundGraphic = block.text(kBackgroundGraphic),
        .background = block.int32(kBackground),
        .link = block.int32(kLink),
        .visitedLink = block.int32(kVisitedLink),
        .activeLink = block.int32(kActiveLink),
        .embedInTable = block.flag(kEmbedInTable),
        .leftMargin = block.int32(kLeftMargin),
        .topMargin = block.int32(kTopMargin),
        .menu = codeOrDefault(block.uint8(kMenu), PageMenuChoice::Both, PageMenuChoice::NoMenu),
        .leftMarginColour = block.int32(kLeftMarginColour),
        .topMarginColour = block.int32(kTopMarginColour),
        .useLeftMarginColour = block.flag(kUseLeftMarginColour),
        .useTopMarginColour = block.flag(kUseTopMarginColour),
    };
}

RawBlock groupBlock(const GroupListLook &list)
{
    using namespace group_block;
    RawBlock block(kSize);
    block.setUInt8(kColumns, list.columns);
    block.setUInt8(kStyle, list.look.style);
    block.setUInt8(kFontSize, list.look.fontSize);
    block.setText(kFontName, list.look.fontName);
    block.setFlag(kBold, list.look.bold);
    block.setFlag(kItalic, list.look.italic);
    block.setFlag(kCentered, list.look.centered);
    block.setFlag(kTransparentTable, list.transparentTable);
    block.setInt32(kTableBackground, list.tableBackground);
    return block;
}

GroupListLook groupListLook(const RawBlock &block)
{
    using namespace group_block;
    GroupListLook list;
    const quint8 columns = block.uint8(kColumns);
    // A stored column count above kMaxGroupListColumns is read as 0.
    list.columns = columns <= kMaxGroupListColumns ? columns : 0;
    list.look.style = storedStyle(block.uint8(kStyle));
    list.look.fontSize = storedFontSize(block.uint8(kFontSize));
    list.look.fontName = block.text(kFontName);
    list.look.bold = block.flag(kBold);
    list.look.italic = block.flag(kItalic);
    list.look.centered = block.flag(kCentered);
    list.transparentTable = block.flag(kTransparentTable);
    list.tableBackground = block.int32(kTableBackground);
    return list;
}

// Any non-zero byte reads as true; the writers here store 1 or 0.
bool readFlag(ValueReader &reader) { return reader.readRawUInt8() != 0; }

} // namespace

// HeaderFooterDefinition

HeaderFooterDefinition::HeaderFooterDefinition() { titleLook.style = kTitleStyle; }

void HeaderFooterDefinition::write(ValueWriter &writer) const
{
    using namespace header_block;
    // The lines follow the block in the stream rather than living in it.
    RawBlock block(kSize);
    block.setUInt8(kSource, quint8(source));
    block.setText(kHtmlFileName, htmlFileName);
    block.setText(kTitle, title);
    titleLook.writeTo(block, kTitleLook);
    block.setText(kPictureFile, pictureFile);
    block.setUInt8(kPictureAlignment, quint8(pictureAlignment));
    textLook.writeTo(block, kTextLook);
    block.write(writer);
    writer.writeStringList(lines);
}

void HeaderFooterDefinition::read(ValueReader &reader)
{
    using namespace header_block;
    // The block must be read with the same size it was written with, or the following string list
    // is misread.
    const RawBlock block = RawBlock::read(reader, kSize);
    source = codeOrDefault(block.uint8(kSource), HeaderFooterSource::HtmlFile,
                           HeaderFooterSource::DefinedAttributes);
    htmlFileName = block.text(kHtmlFileName);
    title = block.text(kTitle);
    titleLook = TextLook::readFrom(block, kTitleLook);
    pictureFile = block.text(kPictureFile);
    pictureAlignment = codeOrDefault(block.uint8(kPictureAlignment), PictureAlignment::BelowTitle,
                                     PictureAlignment::Left);
    textLook = TextLook::readFrom(block, kTextLook);
    // The list is emptied before reading, so it holds only the lines just read.
    lines.clear();
    reader.readStringList(lines, text_bound::Line);
}

// MenuItem

void MenuItem::write(ValueWriter &writer) const
{
    // Order: text, hint, URL, picture file, then the show-text flag; read takes them back in this
    // order.
    writer.writeString(text);
    writer.writeString(hint);
    writer.writeString(url);
    writer.writeString(pictureFile);
    writer.writeRawUInt8(showText ? 1 : 0);
}

void MenuItem::read(ValueReader &reader)
{
    // Each text is read with its own bound: names, lines or paths.
    text = reader.readString(text_bound::Name);
    hint = reader.readString(text_bound::Line);
    url = reader.readString(text_bound::Path);
    pictureFile = reader.readString(text_bound::Path);
    showText = readFlag(reader);
}

// PageMenu

void PageMenu::write(ValueWriter &writer) const
{
    // The menu look is written value by value, not as a block. The items sit between list markers,
    // which read uses to find the last one.
    writer.writeRawInt32(look.colour);
    writer.writeRawUInt8(look.style);
    writer.writeRawUInt8(look.fontSize);
    writer.writeString(look.fontName);
    writer.writeRawUInt8(look.bold ? 1 : 0);
    writer.writeRawUInt8(look.italic ? 1 : 0);
    writer.writeRawUInt8(look.underlined ? 1 : 0);
    writer.beginList();
    for (const MenuItem &item : items)
        item.write(writer);
    writer.endList();
}

void PageMenu::read(ValueReader &reader)
{
    look.colour = reader.readRawInt32();
    look.style = storedStyle(reader.readRawUInt8());
    look.fontSize = storedFontSize(reader.readRawUInt8());
    look.fontName = reader.readString(text_bound::Name);
    look.bold = readFlag(reader);
    look.italic = readFlag(reader);
    look.underlined = readFlag(reader);
    // Items are cleared, then read one by one until the list-end marker.
    items.clear();
    reader.readListBegin();
    while (!reader.atListEnd()) {
        MenuItem item;
        item.read(reader);
        items.push_back(std::move(item));
    }
    reader.readListEnd();
}

// PageDefinition

void PageDefinition::write(ValueWriter &writer) const
{
    // Order: page block, group block, the four include flags (attributes, header, body, footer),
    // header, footer, vertical menu before horizontal, keywords, description and template page.
    pageBlock(attributes).write(writer);
    groupBlock(groupList).write(writer);
    for (const bool included : {include.attributes, include.header, include.body, include.footer})
        writer.writeRawUInt8(included ? 1 : 0);
    header.write(writer);
    footer.write(writer);
    verticalMenu.write(writer);
    horizontalMenu.write(writer);
    writer.writeStringList(keywords);
    writer.writeStringList(description);
    writer.writeString(templatePage);
}

void PageDefinition::read(ValueReader &reader)
{
    attributes = pageAttributes(RawBlock::read(reader, page_block::kSize));
    groupList = groupListLook(RawBlock::read(reader, group_block::kSize));
    // The flags are read in the order the initializer list in write gives them.
    include.attributes = readFlag(reader);
    include.header = readFlag(reader);
    include.body = readFlag(reader);
    include.footer = readFlag(reader);
    header.read(reader);
    footer.read(reader);
    verticalMenu.read(reader);
    horizontalMenu.read(reader);
    keywords.clear();
    reader.readStringList(keywords, text_bound::Line);
    description.clear();
    reader.readStringList(description, text_bound::Line);
    templatePage = reader.readString(text_bound::Path);
}

} // namespace numora::html
