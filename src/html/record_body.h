#pragma once
// How records are laid out on the pages that hold them, for every page level alike: plain
// (label and value lines) or a table, the report-wide looks of labels, data and group
// headers, and the table options. Stored as a raw block of 840 bytes.

#include "html/text_look.h"

namespace numora {
class ValueReader;
class ValueWriter;
} // namespace numora

namespace numora::html {

enum class BodyFormat : qint32 { Plain = 0, Tabular = 1 };
enum class TableWidth : quint8 { AsNeeded = 0, PercentOfScreen = 1, Pixels = 2 };

inline constexpr qint32 kMaxBorderWidth = 9;
inline constexpr qint32 kMinPercentOfScreen = 10;
inline constexpr qint32 kMaxPercentOfScreen = 100;
inline constexpr qint32 kMinTablePixels = 20;
inline constexpr qint32 kMaxTablePixels = 10000;

struct RecordBodySettings {
    BodyFormat format = BodyFormat::Tabular;
    TextLook dataLook;
    qint32 borderWidth = 1; // pixels, 0 to 9
    ColourValue dataBackground = kSilver;
    bool columnHeaders = true;
    bool transparentTable = true;
    bool tableCentered = true;
    TableWidth tableWidth = TableWidth::AsNeeded;
    qint32 percentOfScreen = kMaxPercentOfScreen; // 10 to 100
    qint32 widthInPixels = 800;                   // 20 to 10000
    TextLook labelLook;
    ColourValue labelBackground = kSilver;
    bool includeLabels = true;    // plain body: "Include Headers/Field Labels"
    bool separateWithRule = true; // plain body: "Separate Records With Rule"
    TextLook groupHeaderLook;
    bool individualFieldLooks = false; // "Use Individual Field Attributes"
    bool displayGroupHeader = false;
    bool alternateRowColours = false;

    void write(ValueWriter &writer) const;
    // Reads the block whole or throws StreamError, changing nothing. Numbers outside their
    // range read as their defaults.
    void read(ValueReader &reader);

    friend bool operator==(const RecordBodySettings &, const RecordBodySettings &) = default;
};

} // namespace numora::html
