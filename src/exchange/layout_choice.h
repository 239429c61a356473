#pragma once
// The separator and delimiter the options window offers, and whether a choice can be
// written and read back. "Other:" takes one typed character; it must be there, be
// plain ASCII (one byte in every encoding the files use) and differ from the other
// choice, so OK is offered only for a layout the reader can take apart again.

#include "exchange/delimited_text.h"

#include <QString>

#include <optional>

namespace numora::exchange {

enum class SeparatorChoice { Tabs, Commas, Other };
enum class DelimiterChoice { Nothing, Quotes, Other };

// The layout chosen, or nothing while it cannot be used.
std::optional<TextLayout> chosenLayout(SeparatorChoice separator, const QString &otherSeparator,
                                       DelimiterChoice delimiter, const QString &otherDelimiter);

} // namespace numora::exchange
