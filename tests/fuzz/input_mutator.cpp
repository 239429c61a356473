#include "input_mutator.h"

#include <array>
#include <utility>

namespace numora::fuzz {

namespace {

// Grown inputs stay small enough that every reader runs in a blink.
constexpr qsizetype kMaxSize = 65536;
constexpr int kMaxChangesPerInput = 4;

// Values at the edges of 8-, 16- and 32-bit fields, signed and unsigned.
constexpr std::array<quint32, 14> kBoundaries = {
    0u, 1u, 0x7Fu, 0x80u, 0xFFu, 0x100u, 0x7FFFu, 0x8000u, 0xFFFFu, 0x10000u,
    0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};

} // namespace

InputMutator::InputMutator(quint64 seed, QList<QByteArray> inputs)
    : state_(seed), inputs_(std::move(inputs))
{
    if (inputs_.isEmpty())
        inputs_ << QByteArray();
}

// splitmix64: one multiply-xorshift step per number, fully defined by its constants.
quint64 InputMutator::random()
{
    quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

QByteArray InputMutator::next()
{
    QByteArray bytes = inputs_.at(qsizetype(below(quint64(inputs_.size()))));
    const quint64 changes = 1 + below(kMaxChangesPerInput);
    for (quint64 i = 0; i < changes; ++i)
        mutateOnce(bytes);
    if (bytes.size() > kMaxSize)
        bytes.truncate(kMaxSize);
    return bytes;
}

void InputMutator::mutateOnce(QByteArray &bytes)
{
    const auto size = quint64(bytes.size());
    switch (below(6)) {
    case 0: // flip one bit
        if (size > 0)
            bytes[qsizetype(below(size))] ^= char(1u << below(8));
        break;
    case 1: // a random byte
        if (size > 0)
            bytes[qsizetype(below(size))] = char(random());
        break;
    case 2:
        writeBoundaryNumber(bytes);
        break;
    case 3: // cut the rest off
        bytes.truncate(qsizetype(below(size + 1)));
        break;
    case 4: { // insert random bytes, or a copy of a piece of itself
        const auto at = qsizetype(below(size + 1));
        const auto length = qsizetype(1 + below(64));
        QByteArray piece(length, '\0');
        if (size > 0 && below(2) == 0)
            piece = bytes.mid(qsizetype(below(size)), length);
        else
            for (char &c : piece)
                c = char(random());
        bytes.insert(at, piece);
        break;
    }
    default:
        spliceAnother(bytes);
        break;
    }
}

void InputMutator::writeBoundaryNumber(QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    quint32 value = kBoundaries.at(below(kBoundaries.size()));
    if (below(4) == 0)
        value += quint32(below(3)) - 1u; // one either side of the edge
    const quint64 width = 1ull << below(3); // 1, 2 or 4 bytes
    const auto at = qsizetype(below(quint64(bytes.size())));
    const bool bigEndian = below(2) == 0;
    for (quint64 i = 0; i < width && at + qsizetype(i) < bytes.size(); ++i) {
        const quint64 shift = 8 * (bigEndian ? width - 1 - i : i);
        bytes[at + qsizetype(i)] = char((value >> shift) & 0xFF);
    }
}

void InputMutator::spliceAnother(QByteArray &bytes)
{
    const QByteArray &other = inputs_.at(qsizetype(below(quint64(inputs_.size()))));
    const auto keep = qsizetype(below(quint64(bytes.size()) + 1));
    const auto from = qsizetype(below(quint64(other.size()) + 1));
    bytes = bytes.left(keep) + other.mid(from);
}

} // namespace numora::fuzz
