#include "exchange/layout_choice.h"

namespace numora::exchange {

namespace {

// A typed character as one byte, or 0 when there is none or it is not printable ASCII.
char typedByte(const QString &typed)
{
    if (typed.size() != 1)
        return 0;
    const char16_t c = typed.front().unicode();
    return c >= 32 && c < 127 ? char(c) : 0;
}

} // namespace

std::optional<TextLayout> chosenLayout(SeparatorChoice separator, const QString &otherSeparator,
                                       DelimiterChoice delimiter, const QString &otherDelimiter)
{
    TextLayout layout;
    switch (separator) {
    case SeparatorChoice::Tabs: layout.separator = '\t'; break;
    case SeparatorChoice::Commas: layout.separator = ','; break;
    case SeparatorChoice::Other: layout.separator = typedByte(otherSeparator); break;
    }
    switch (delimiter) {
    case DelimiterChoice::Nothing: layout.delimiter = 0; break;
    case DelimiterChoice::Quotes: layout.delimiter = '"'; break;
    case DelimiterChoice::Other:
        layout.delimiter = typedByte(otherDelimiter);
        if (layout.delimiter == 0)
            return std::nullopt;
        break;
    }
    if (layout.separator == 0 || layout.separator == layout.delimiter || !layout.usable())
        return std::nullopt;
    return layout;
}

} // namespace numora::exchange
