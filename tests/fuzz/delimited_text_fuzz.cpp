// Delimited text import: the encoding guessed from the bytes, then the records taken
// apart, and the first lines the import window previews and judges as a header. The
// first two bytes choose the separator and the delimiter, so damaged layouts
// are tried as well as the usual ones.

#include "exchange/delimited_text.h"
#include "exchange/header_line.h"
#include "exchange/text_encoding.h"
#include "fuzz_input.h"

using namespace numora::exchange;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    TextLayout layout;
    layout.separator = char(data[0]);
    layout.delimiter = char(data[1]);
    const int columnCount = 1 + data[2] % 40;
    const ImportText text = importableText(QByteArray(reinterpret_cast<const char *>(data) + 3, qsizetype(size - 3)),
                                           ImportEncoding::Automatic);
    (void)leadingLines(text, 5);
    if (layout.usable()) {
        (void)readTextRecords(text.bytes, layout, columnCount);
        (void)isHeaderLine(firstLineItems(text, layout), {QStringLiteral("Country:"), QStringLiteral("COUNTRY")});
    }
    return 0;
}
