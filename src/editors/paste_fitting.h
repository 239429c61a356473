#pragma once
// How much of a pasted text goes into a one-line field that holds only what its record
// column can store. A line edit refuses a paste its validator refuses, whole and without
// a word; the form pastes what fits instead and tells the user about the rest.

#include <QString>

#include <functional>

namespace numora::editors {

// The longest beginning of `pasted` that `accepts` takes as the field's text once it
// replaces `removed` characters of `text` at `at`; never half of a surrogate pair.
// Longer beginnings must be refused whenever a shorter one is, as a width limit does.
QString fittingPart(const QString &text, int at, int removed, const QString &pasted,
                    const std::function<bool(const QString &)> &accepts);

} // namespace numora::editors
