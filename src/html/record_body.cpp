/*
 * Saves and loads RecordBodySettings as one fixed block of bytes, with each setting at its own
 * offset. write() places every member into a RawBlock of kSize bytes and writes it in one piece.
 * read() takes the whole block first and only then decodes the members, checking the numbers that
 * have a range.
 */
#include "html/record_body.h"

#include "core/raw_block.h"
#include "core/stored_code.h"

namespace numora::html {

namespace {
// Offsets into the block. An int32 takes four bytes, so kBorderWidth at 272 is followed by
// kDataBackground at 276, while the flags and the width choice take one byte each, as 280 to 283
// show.
constexpr int kSize = 840;
constexpr int kFormat = 0;
constexpr int kDataLook = 4;
constexpr int kBorderWidth = 272;
constexpr int kDataBackground = 276;
constexpr int kColumnHeaders = 280;
constexpr int kTransparentTable = 281;
constexpr int kTableCentered = 282;
constexpr int kTableWidth = 283;
constexpr int kPercentOfScreen = 284;
constexpr int kWidthInPixels = 288;
constexpr int kLabelLook = 292;
constexpr int kLabelBackground = 560;
constexpr int kIncludeLabels = 564;
constexpr int kSeparateWithRule = 565;
constexpr int kGroupHeaderLook = 568;
constexpr int kIndividualFieldLooks = 834;
constexpr int kDisplayGroupHeader = 835;
constexpr int kAlternateRowColours = 836;
} // namespace

void RecordBodySettings::write(ValueWriter &writer) const
{
    RawBlock block(kSize);
    block.setInt32(kFormat, qint32(format));
    dataLook.writeTo(block, kDataLook);
    block.setInt32(kBorderWidth, borderWidth);
    block.setInt32(kDataBackground, dataBackground);
    block.setFlag(kColumnHeaders, columnHeaders);
    block.setFlag(kTransparentTable, transparentTable);
    block.setFlag(kTableCentered, tableCentered);
    block.setUInt8(kTableWidth, quint8(tableWidth));
    block.setInt32(kPercentOfScreen, percentOfScreen);
    block.setInt32(kWidthInPixels, widthInPixels);
    labelLook.writeTo(block, kLabelLook);
    block.setInt32(kLabelBackground, labelBackground);
    block.setFlag(kIncludeLabels, includeLabels);
    block.setFlag(kSeparateWithRule, separateWithRule);
    groupHeaderLook.writeTo(block, kGroupHeaderLook);
    block.setFlag(kIndividualFieldLooks, individualFieldLooks);
    block.setFlag(kDisplayGroupHeader, displayGroupHeader);
    block.setFlag(kAlternateRowColours, alternateRowColours);
    block.write(writer);
}

void RecordBodySettings::read(ValueReader &reader)
{
    // The block is read before any member is touched, so a short or failing stream leaves the
    // settings unchanged.
    const RawBlock block = RawBlock::read(reader, kSize);
    // Default-constructed settings supply the value for each number that is out of range.
    const RecordBodySettings defaults;
    format = codeOrDefault(block.int32(kFormat), BodyFormat::Tabular, defaults.format);
    dataLook = TextLook::readFrom(block, kDataLook);
    // For example a stored border width of 12 lies outside 0 to 9 and reads as the default 1.
    borderWidth = numberInRange(block.int32(kBorderWidth), 0, kMaxBorderWidth, defaults.borderWidth);
    // Colours and flags are taken as stored, without a check.
    dataBackground = block.int32(kDataBackground);
    columnHeaders = block.flag(kColumnHeaders);
    transparentTable = block.flag(kTransparentTable);
    tableCentered = block.flag(kTableCentered);
    tableWidth = codeOrDefault(block.uint8(kTableWidth), TableWidth::Pixels, defaults.tableWidth);
    percentOfScreen = numberInRange(block.int32(kPercentOfScreen), kMinPercentOfScreen,
                                    kMaxPercentOfScreen, defaults.percentOfScreen);
    // A width of 15 pixels, below the minimum of 20, reads as 800.
    widthInPixels = numberInRange(block.int32(kWidthInPixels), kMinTablePixels, kMaxTablePixels,
                                  defaults.widthInPixels);
    labelLook = TextLook::readFrom(block, kLabelLook);
    labelBackground = block.int32(kLabelBackground);
    includeLabels = block.flag(kIncludeLabels);
    separateWithRule = block.flag(kSeparateWithRule);
    groupHeaderLook = TextLook::readFrom(block, kGroupHeaderLook);
    individualFieldLooks = block.flag(kIndividualFieldLooks);
    displayGroupHeader = block.flag(kDisplayGroupHeader);
    alternateRowColours = block.flag(kAlternateRowColours);
}

} // namespace numora::html
