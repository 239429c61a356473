#pragma once
// Numbers as a collector types them, with the system's separators ("12,50" and
// "1.234,5" in Germany, "1 234,5" in France), turned into the store's notation. Replace
// reads its value through this, so the number field takes what the record form would.
//
// Thousands separators count only between groups of three digits: "12.50" typed where
// "." groups thousands is refused rather than stored as 1250.

#include <QLocale>
#include <QString>

#include <optional>

namespace numora::search {

// An optional sign, digits (grouped or not), an optional decimal separator and digits,
// blanks around them. The store's text ("-1234.5"), or nothing for any other text.
std::optional<QString> storeNumberText(const QString &typed, const QLocale &locale);

} // namespace numora::search
