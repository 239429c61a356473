// The tagged value stream itself, read in an order the input chooses: the first byte of
// every step picks what to read next, so the reader meets every kind of value at every
// position of a damaged file.

#include "core/value_stream.h"
#include "fuzz_input.h"

using namespace numora;

namespace {

void readOne(ValueReader &reader, quint8 choice)
{
    switch (choice % 11) {
    case 0: (void)reader.readInteger(); break;
    case 1: (void)reader.readString(text_bound::Name); break;
    case 2: (void)reader.readShortText(); break;
    case 3: (void)reader.readRaw(choice); break;
    case 4: (void)reader.readRawInt16(); break;
    case 5: (void)reader.readRawInt32(); break;
    case 6: reader.readListBegin(); break;
    case 7: (void)reader.atListEnd(); break;
    case 8: reader.readListEnd(); break;
    case 9: {
        QStringList texts;
        reader.readStringList(texts, text_bound::Name);
        break;
    }
    default:
        (void)readList(reader, [](ValueReader &item) { (void)item.readString(text_bound::Line); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ValueReader reader(fuzz::bytesOf(data, size));
    try {
        while (!reader.atEnd()) {
            const quint8 choice = reader.readRawUInt8();
            readOne(reader, choice);
        }
    } catch (const StreamError &) {
    }
    return 0;
}
