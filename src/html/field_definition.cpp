/*
 * Keeps one report field as a fixed block of kSize bytes, and keeps the ordered list of fields the
 * wizard edits. write fills a RawBlock at the offsets below, and read takes the same offsets back,
 * so the two must change together. The list adds, removes and moves fields by position and returns
 * the new position for the caller's selection. Its own write and read frame the blocks as one list
 * of the value stream.
 */
#include "html/field_definition.h"

#include "core/raw_block.h"
#include "core/value_stream.h"

#include <utility>

namespace numora::html {

namespace {
// Each offset starts where the one before ends: the name takes 0 to 255, the display name 256 to
// 511 and the width 512 to 515. The data background takes 1056 to 1059 and so ends at 1060, the
// block size.
constexpr int kSize = 1060;
constexpr int kFieldName = 0;
constexpr int kDisplayName = 256;
constexpr int kWidth = 512;
constexpr int kLabelLook = 516;
constexpr int kDataLook = 784;
constexpr int kDecimals = 1050;
constexpr int kTotal = 1051;
constexpr int kLabelBackground = 1052;
constexpr int kDataBackground = 1056;
} // namespace

FieldDefinition::FieldDefinition(const QString &name) : fieldName(name), displayName(name) {}

void FieldDefinition::write(ValueWriter &writer) const
{
    RawBlock block(kSize);
    block.setText(kFieldName, fieldName);
    block.setText(kDisplayName, displayName);
    block.setInt32(kWidth, width);
    labelLook.writeTo(block, kLabelLook);
    dataLook.writeTo(block, kDataLook);
    block.setUInt8(kDecimals, decimals);
    block.setFlag(kTotal, total);
    block.setInt32(kLabelBackground, labelBackground);
    block.setInt32(kDataBackground, dataBackground);
    block.write(writer);
}

void FieldDefinition::read(ValueReader &reader)
{
    const RawBlock block = RawBlock::read(reader, kSize);
    fieldName = block.text(kFieldName);
    displayName = block.text(kDisplayName);
    width = block.int32(kWidth);
    labelLook = TextLook::readFrom(block, kLabelLook);
    dataLook = TextLook::readFrom(block, kDataLook);
    decimals = block.uint8(kDecimals);
    total = block.flag(kTotal);
    labelBackground = block.int32(kLabelBackground);
    dataBackground = block.int32(kDataBackground);
}

bool FieldDefinitionList::add(const QString &fieldName)
{
    if (fieldName.isEmpty())
        return false;
    fields_.emplace_back(fieldName);
    return true;
}

void FieldDefinitionList::remove(int position)
{
    if (position >= 0 && position < count())
        fields_.erase(fields_.begin() + position);
}

int FieldDefinitionList::moveUp(int position)
{
    if (position < 1 || position >= count())
        return position;
    // moveUp(3) swaps fields 3 and 2 and returns 2; position 0 and out-of-range positions come
    // back unchanged.
    std::swap(fields_[size_t(position)], fields_[size_t(position - 1)]);
    return position - 1;
}

int FieldDefinitionList::moveDown(int position)
{
    // On an empty list count() - 1 is -1, so every position comes back unchanged.
    if (position < 0 || position >= count() - 1)
        return position;
    std::swap(fields_[size_t(position)], fields_[size_t(position + 1)]);
    return position + 1;
}

int FieldDefinitionList::indexOf(const QString &fieldName) const
{
    for (int position = 0; position < count(); ++position)
        if (at(position).fieldName == fieldName)
            return position;
    return -1;
}

void FieldDefinitionList::write(ValueWriter &writer) const
{
    writer.beginList();
    // Fields with empty names are left out, so the list read back can be shorter than count().
    for (const FieldDefinition &field : fields_)
        if (!field.fieldName.isEmpty())
            field.write(writer);
    writer.endList();
}

void FieldDefinitionList::read(ValueReader &reader)
{
    // The old fields go first; a field joins only once its block is whole.
    fields_.clear();
    reader.readListBegin();
    while (!reader.atListEnd()) {
        FieldDefinition field;
        field.read(reader);
        fields_.push_back(std::move(field));
    }
    reader.readListEnd();
}

} // namespace numora::html
