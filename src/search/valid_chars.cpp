/*
 * Reads a set literal into inclusive character ranges and answers, for one character, one key or
 * one pasted text, whether the set keeps it. parse strips the brackets and hands the inner text to
 * LiteralScanner, which reads comma-separated entries of one character or two joined by "..". An
 * empty range list lets every character through.
 */
#include "search/valid_chars.h"

namespace numora::search {

namespace {

// Reads a set literal's entries one character unit at a time.
class LiteralScanner {
public:
    explicit LiteralScanner(QStringView inner) : text_(inner) {}

    bool atEnd()
    {
        skipBlanks();
        return position_ >= text_.size();
    }

    // One character, plain or quoted; nothing for a plain "," or "]" or a lone quote.
    std::optional<char16_t> character()
    {
        skipBlanks();
        if (position_ >= text_.size())
            return std::nullopt;
        const QChar first = text_[position_];
        // A quote takes the next character unit as it stands, so "','" and "']'" give a comma and
        // a bracket; a quote as the last unit has nothing to quote and fails the entry.
        if (first == u'\'') {
            // The quoted character is the one after the opening quote; the closing
            // quote is optional.
            if (position_ + 1 >= text_.size())
                return std::nullopt;
            const char16_t quoted = text_[position_ + 1].unicode();
            position_ += 2;
            if (position_ < text_.size() && text_[position_] == u'\'')
                ++position_;
            return quoted;
        }
        if (first == u',' || first == u']')
            return std::nullopt;
        ++position_;
        return first.unicode();
    }

    bool take(QStringView token)
    {
        skipBlanks();
        if (!text_.mid(position_).startsWith(token))
            return false;
        position_ += token.size();
        return true;
    }

private:
    void skipBlanks()
    {
        while (position_ < text_.size() && text_[position_] == u' ')
            ++position_;
    }

    QStringView text_;
    qsizetype position_ = 0;
};

} // namespace

std::optional<AllowedCharacters> AllowedCharacters::parse(const QString &literal)
{
    if (literal.size() < 2 || !literal.startsWith(u'[') || !literal.endsWith(u']'))
        return std::nullopt;
    LiteralScanner scanner(QStringView(literal).mid(1, literal.size() - 2));
    AllowedCharacters set;
    // "[]" and "[   ]" both give the empty set, which accepts everything.
    if (scanner.atEnd())
        return set;
    do {
        const std::optional<char16_t> low = scanner.character();
        if (!low)
            return std::nullopt;
        std::optional<char16_t> high = low;
        // A lone character becomes a range of one, so 'x' is stored as ('x','x'); after ".." the
        // high end must read too, so "['a'..]" fails.
        if (scanner.take(u"..") && !(high = scanner.character()))
            return std::nullopt;
        set.ranges_.emplace_back(*low, *high);
    } while (scanner.take(u","));
    // Text left after the last entry that is no comma, as in "['a' 'b']", makes the whole literal
    // unreadable.
    if (!scanner.atEnd())
        return std::nullopt;
    return set;
}

bool AllowedCharacters::allows(QChar c) const
{
    if (acceptsEverything())
        return true;
    for (const auto &[low, high] : ranges_)
        if (c.unicode() >= low && c.unicode() <= high)
            return true;
    return false;
}

QString AllowedCharacters::keepAllowed(const QString &text) const
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (allows(c))
            kept += c;
    return kept;
}

AllowedCharacters::KeyVerdict AllowedCharacters::verdictForKey(QChar key) const
{
    // Enter is checked before the set, so even a set that allows '\r' swallows it.
    if (key == u'\r')
        return KeyVerdict::Swallow;
    if (key == u'\b' || allows(key))
        return KeyVerdict::Accept;
    return KeyVerdict::SwallowWithBeep;
}

} // namespace numora::search
