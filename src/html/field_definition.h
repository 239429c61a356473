#pragma once
// The fields an HTML report shows, in order (TDataFields), each with its own settings
// (TDataField): the name shown, the column width, number format and total, and the looks
// that replace the report-wide ones when "Use Individual Field Attributes" is on.
//
// A field is a raw block of 1060 bytes whose first byte is the length of the field name;
// the list's end tag is 0, so a field without a name is never stored: it would end the list
// and turn the rest of the definition into garbage.

#include "html/text_look.h"

#include <QString>

#include <vector>

namespace numora {
class ValueReader;
class ValueWriter;
} // namespace numora

namespace numora::html {

struct FieldDefinition {
    // A new field shows its name as its display name.
    explicit FieldDefinition(const QString &name = {});

    QString fieldName;   // as in the field-name list
    QString displayName; // "Name:"
    qint32 width = 0;    // pixels; 0: the browser decides
    TextLook labelLook;
    TextLook dataLook;
    quint8 decimals = 2; // numeric fields: "Digits After Decimal Point:"
    bool total = false;  // numeric fields: "Calculate Total"
    ColourValue labelBackground = kSilver;
    ColourValue dataBackground = kSilver;

    void write(ValueWriter &writer) const;
    // Reads the block whole or throws StreamError, changing nothing.
    void read(ValueReader &reader);

    friend bool operator==(const FieldDefinition &, const FieldDefinition &) = default;
};

class FieldDefinitionList {
public:
    // Appends a field with the defaults; false, with nothing added, for an empty name.
    [[nodiscard]] bool add(const QString &fieldName);
    // Out of range is ignored.
    void remove(int position);
    // Move the field one place; return where it is afterwards (unchanged at either end or
    // out of range), for the caller's selection to follow.
    int moveUp(int position);
    int moveDown(int position);
    void clear() { fields_.clear(); }
    // Drops every field `vanished` says is gone; true when any was dropped.
    template <typename Predicate>
    bool removeIf(Predicate vanished)
    {
        return std::erase_if(fields_, [&](const FieldDefinition &field) { return vanished(field.fieldName); }) > 0;
    }

    // First field of that name (exact), or -1.
    int indexOf(const QString &fieldName) const;
    int count() const { return int(fields_.size()); }
    const FieldDefinition &at(int position) const { return fields_.at(size_t(position)); }
    FieldDefinition &at(int position) { return fields_.at(size_t(position)); }
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

    void write(ValueWriter &writer) const;
    // Keeps each field as it is read whole; throws StreamError at damage.
    void read(ValueReader &reader);

    friend bool operator==(const FieldDefinitionList &, const FieldDefinitionList &) = default;

private:
    std::vector<FieldDefinition> fields_;
};

} // namespace numora::html
