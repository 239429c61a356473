// Key expressions as a damaged index's tag directory or a user could give them, compiled
// against a table of every column type and evaluated on a blank and a filled record.

#include "fuzz_input.h"
#include "store/key_expression.h"
#include "store/store_error.h"

using namespace numora::store;

namespace {

const FieldList &columns()
{
    static const FieldList fields = {
        {QStringLiteral("NAME"), FieldType::Character, 20, 0, 0},
        {QStringLiteral("VALUE"), FieldType::Numeric, 10, 2, 20},
        {QStringLiteral("BOUGHT"), FieldType::Date, 8, 0, 30},
        {QStringLiteral("KEPT"), FieldType::Logical, 1, 0, 38},
        {QStringLiteral("NOTES"), FieldType::Memo, 10, 0, 39},
    };
    return fields;
}

class Record : public KeyRecordSource {
public:
    explicit Record(QByteArray bytes) : bytes_(std::move(bytes)) {}
    QByteArrayView rawField(int column) const override
    {
        const FieldDescriptor &field = columns()[size_t(column)];
        return QByteArrayView(bytes_).sliced(field.offset, field.width);
    }
    QByteArray memoBytes(int) const override { return "first line\r\nsecond line"; }

private:
    QByteArray bytes_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(numora::fuzz::bytesOf(data, size));
    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Windows1252}) {
        try {
            const KeyExpression expression = KeyExpression::compile(text, columns(), encoding);
            (void)expression.evaluate(Record(QByteArray(49, ' ')));
            (void)expression.evaluate(Record("Crown of 1887       " "    123.45" "18870621" "T" "         7"));
        } catch (const DatabaseError &) {
        }
    }
    return 0;
}
