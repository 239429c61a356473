#pragma once
// The characters the filter's text edit ("TFilterEdit") accepts, written as a set
// literal in its ValidChars property: "[]" accepts everything, "['0'..'9']" the digits,
// "['a','b',',']" three characters. Entries are separated by commas; an entry is one
// character, plain or between single quotes, or two such joined by "..". A comma or a
// closing bracket must be quoted. The widget keeps its old set when a new text does not
// read, and asks here what each key and each pasted text may keep.

#include <QChar>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace numora::search {

class AllowedCharacters {
public:
    // Nothing when `literal` is no set literal; the edit then keeps its old set.
    static std::optional<AllowedCharacters> parse(const QString &literal);

    // The empty set accepts every character.
    bool acceptsEverything() const { return ranges_.empty(); }
    bool allows(QChar c) const;
    // `text` without the characters the set does not allow.
    QString keepAllowed(const QString &text) const;

    enum class KeyVerdict { Accept, Swallow, SwallowWithBeep };
    // Enter ("\r") is always swallowed; Backspace ("\b") is always accepted.
    KeyVerdict verdictForKey(QChar key) const;

    bool operator==(const AllowedCharacters &) const = default;

private:
    std::vector<std::pair<char16_t, char16_t>> ranges_; // inclusive
};

} // namespace numora::search
