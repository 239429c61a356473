#include "collection/record_filling.h"

#include "exchange/text_values.h"
#include "store/table.h"

namespace numora::collection {

RecordFiller::RecordFiller(const FieldMapping &mapping, const QList<SourceField> &fields) : mapping_(mapping)
{
    for (const SourceField &field : fields)
        captions_.insert(field.key, field.caption.isEmpty() ? field.key : field.caption);
}

QString RecordFiller::captionOf(const QString &key) const
{
    return captions_.value(key, key);
}

bool RecordFiller::place(store::Table &row, int column, const QString &value) const
{
    const store::FieldDescriptor &field = row.fields()[size_t(column)];
    switch (field.type) {
    case store::FieldType::Character: {
        const QString before = row.text(column).trimmed();
        const QString joined = before.isEmpty() ? value : before + u' ' + value;
        if (row.currentRecord().layout().codec.encode(joined).size() > field.width)
            return false;
        row.setText(column, joined);
        return true;
    }
    case store::FieldType::Numeric: {
        if (!row.text(column).trimmed().isEmpty())
            return false;
        const exchange::NumberItem number = exchange::readNumber(value, QLocale::c(), field.width, field.decimals);
        if (number.reading != exchange::ItemReading::Read)
            return false;
        row.setText(column, QString::fromLatin1(number.value.toFixed(field.width, field.decimals).trimmed()));
        return true;
    }
    case store::FieldType::Date: {
        if (row.date(column).isValid())
            return false;
        const exchange::DateItem date = exchange::readDate(value, settings::DateFormat::YearMonthDay, u'-');
        if (date.reading != exchange::ItemReading::Read)
            return false;
        row.setDate(column, date.value);
        return true;
    }
    default:
        return false;
    }
}

FilledRecord RecordFiller::fill(store::Table &row, const SourceRecord &record) const
{
    FilledRecord filled;
    const QList<int> fields = mappableFields();
    for (const auto &[key, value] : record.values) {
        if (value.trimmed().isEmpty())
            continue;
        const int target = mapping_.targetOf(key);
        const bool mapped = fields.contains(target);
        if (mapped && place(row, target + 1, value))
            continue;
        ++(mapped ? filled.moved : filled.unmapped);
        filled.notes << QStringLiteral("%1: %2").arg(captionOf(key), value);
    }
    return filled;
}

QString RecordFiller::titleOf(const SourceRecord &record) const
{
    for (const auto &[key, value] : record.values)
        if (mapping_.targetOf(key) == 1 && !value.trimmed().isEmpty())
            return value;
    return record.values.isEmpty() ? QString() : record.values.first().second;
}

}  // namespace numora::collection
