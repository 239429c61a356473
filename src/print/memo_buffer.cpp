#include "print/page_writer.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace numora::print {

namespace {

constexpr qsizetype kFirstWindow = 512; // far more than a line holds

bool isLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

qsizetype firstClusterLength(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? end : text.size();
}

} // namespace

MemoBuffer::MemoBuffer(PageWriter &writer) : writer_(writer) {}

void MemoBuffer::load(const QString &text)
{
    // A tab would jump to the painter's own tab stops, which no measurement knows; it is
    // one character for one, so positions into the text stay valid.
    text_ = text;
    text_.replace(u'\t', u' ');
    setPosition(0);
}

void MemoBuffer::setPosition(qsizetype position)
{
    position_ = std::clamp<qsizetype>(position, 0, text_.size());
    finished_ = position_ >= text_.size();
}

qsizetype MemoBuffer::position() const { return finished_ ? 0 : position_; }

void MemoBuffer::setBounds(double left, double right)
{
    left_ = left;
    right_ = right;
}

bool MemoBuffer::finished() const { return finished_; }

MemoBuffer::Line MemoBuffer::lineFrom(qsizetype start) const
{
    // One line break ends the line; "\r\n" counts as one.
    const auto pastLineBreak = [this](qsizetype at) {
        if (at >= text_.size())
            return at;
        return at + (text_[at] == u'\r' && at + 1 < text_.size() && text_[at + 1] == u'\n' ? 2 : 1);
    };

    // Only a window of the text after `start` is looked at, grown while the whole of it
    // fits: a memo of one long paragraph must cost about its length, not its length
    // times its lines.
    QString rest;
    QString fitted;
    qsizetype paragraphEnd = -1;
    for (qsizetype window = kFirstWindow;; window *= 4) {
        const qsizetype windowEnd = std::min(text_.size(), start + window);
        qsizetype end = start;
        while (end < windowEnd && !isLineBreak(text_[end]))
            ++end;
        if (end < windowEnd || windowEnd == text_.size())
            paragraphEnd = end;
        rest = text_.mid(start, end - start);
        fitted = writer_.measure().cutToWidth(writer_.font(), rest, right_ - left_);
        if (fitted.size() < rest.size() || paragraphEnd >= 0)
            break;
    }
    if (fitted.size() == rest.size())
        return {start, rest.size(), pastLineBreak(paragraphEnd)};

    // Break at the last space that has a word before it; the spaces at the break are
    // printed on neither line.
    qsizetype breakAt = rest[fitted.size()] == u' ' ? fitted.size() : fitted.lastIndexOf(u' ');
    qsizetype length = breakAt;
    while (length > 0 && rest[length - 1] == u' ')
        --length;
    if (length <= 0) {
        // No word fits whole: the word is broken where the bounds end, after at least one
        // character so that every line makes progress.
        length = fitted.isEmpty() ? firstClusterLength(rest) : fitted.size();
        breakAt = length;
    }
    qsizetype next = start + breakAt;
    while (next < text_.size() && text_[next] == u' ')
        ++next;
    return {start, length,
            next < text_.size() && isLineBreak(text_[next]) ? pastLineBreak(next) : next};
}

int MemoBuffer::linesNeeded() const
{
    int lines = 0;
    for (qsizetype at = finished_ ? text_.size() : position_; at < text_.size();
         at = lineFrom(at).next)
        ++lines;
    return lines;
}

qsizetype MemoBuffer::print(int maxLines)
{
    for (int printed = 0;
         !finished_ && (maxLines <= 0 || printed < maxLines) && writer_.linesLeft() > 0;
         ++printed) {
        const Line line = lineFrom(position_);
        writer_.printAt(text_.mid(line.start, line.length), left_);
        writer_.newLine();
        setPosition(line.next);
    }
    return position();
}

} // namespace numora::print
