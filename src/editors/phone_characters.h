#pragma once
// Which typed characters a phone field takes: digits, blank, "#()*+,-", backspace and,
// while letters are allowed, the capitals A to Z but Q (the letters of a phone's keys).

#include <QChar>

#include <optional>

namespace numora::editors {

// The character the field stores for `typed` (letters upper-cased), or nothing when the
// field refuses it. Control characters pass unchanged: they are the edit's own keys.
std::optional<QChar> phoneCharacter(QChar typed, bool lettersAllowed);

} // namespace numora::editors
