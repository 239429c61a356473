#include "database/sort_keys.h"

#include "database/record_schema.h"

namespace numora::database {

namespace {

constexpr int PrimaryWidthLimit = 59;
constexpr int KeyWidthLimit = 99;

const QString kLastDate = QStringLiteral("{12/31/3099}");

bool isTextLike(store::FieldType type) { return type == store::FieldType::Character || type == store::FieldType::Memo; }
bool hasKey(store::FieldType type) { return isTextLike(type) || type == store::FieldType::Numeric || type == store::FieldType::Date; }

QString descendingDate(const QString &name) { return QStringLiteral("STR(%1-%2,10,0)").arg(kLastDate, name); }

struct KeyPart {
    QString expression;
    int width = 0; // what the part reports, which limits the part after it
};

// A column of width w holds less than 10^w in magnitude, so 10^w plus or minus its value
// is positive and below 2 * 10^w: STR then writes every key right aligned at one width
// with all the column's decimals, and text order is number order, negatives included.
// The width (integer digits, point, decimals) is at most 40 for dBASE's widest column.
KeyPart numericKey(const store::FieldDescriptor &field, bool descending)
{
    const QString offset = QLatin1Char('1') + QString(field.width, QLatin1Char('0'));
    const int width = field.width + 1 + (field.decimals > 0 ? field.decimals + 1 : 0);
    return {QStringLiteral("STR(%1%2%3,%4,%5)").arg(offset, descending ? QStringLiteral("-") : QStringLiteral("+"), field.name).arg(width).arg(field.decimals), width};
}

SortKey singleFieldKey(const store::FieldDescriptor &field, bool descending)
{
    const QString &name = field.name;
    switch (field.type) {
    case store::FieldType::Character:
        return {field.width < 100 ? QStringLiteral("UPPER(%1)").arg(name) : QStringLiteral("UPPER(SUBSTR(%1,1,99))").arg(name), descending};
    case store::FieldType::Memo:
        return {QStringLiteral("UPPER(MLINE(%1,1))").arg(name), descending};
    case store::FieldType::Numeric:
        return {numericKey(field, descending).expression, false};
    default: // date
        return {descending ? descendingDate(name) : QStringLiteral("DTOS(%1)").arg(name), false};
    }
}

KeyPart keyPart(const store::FieldDescriptor &field, int limit, bool descending)
{
    const QString &name = field.name;
    switch (field.type) {
    case store::FieldType::Character:
        // Upper-cased like every other text key, so a record sorts under the same
        // letter tab as its initial says.
        if (field.width <= limit)
            return {QStringLiteral("UPPER(%1)").arg(name), field.width};
        return {QStringLiteral("UPPER(SUBSTR(%1,1,%2))").arg(name).arg(limit), limit};
    case store::FieldType::Memo:
        return {QStringLiteral("UPPER(SUBSTR(MLINE(%1,1),1,%2))").arg(name).arg(limit), limit};
    case store::FieldType::Numeric:
        return numericKey(field, descending);
    default: // date
        return {descending ? descendingDate(name) : QStringLiteral("DTOS(%1)").arg(name), 0};
    }
}

// Text parts follow the tag option; a numeric or date part beside a text part is
// built inverted when that option reverses the whole key.
SortKey twoFieldKey(const store::FieldDescriptor &primary, bool primaryDescending, const store::FieldDescriptor &secondary, bool secondaryDescending)
{
    const bool primaryText = isTextLike(primary.type);
    const bool secondaryText = isTextLike(secondary.type);
    bool tagDescending = false;
    bool primaryPart = primaryDescending;
    bool secondaryPart = secondaryDescending;
    if (primaryText) {
        tagDescending = primaryDescending;
        primaryPart = false;
        secondaryPart = secondaryText ? false : secondaryDescending != primaryDescending;
    } else if (secondaryText) {
        tagDescending = secondaryDescending;
        primaryPart = primaryDescending != secondaryDescending;
        secondaryPart = false;
    }
    const KeyPart first = keyPart(primary, PrimaryWidthLimit, primaryPart);
    const KeyPart second = keyPart(secondary, KeyWidthLimit - first.width, secondaryPart);
    return {first.expression + QLatin1Char('+') + second.expression, tagDescending};
}

} // namespace

std::optional<SortKey> plainSortKey(const store::FieldList &fields, const SortDescriptor &descriptor)
{
    auto column = [&](int index) -> const store::FieldDescriptor * {
        if (index < 0 || index >= int(fields.size()) || !hasKey(fields[size_t(index)].type))
            return nullptr;
        return &fields[size_t(index)];
    };
    const store::FieldDescriptor *primary = column(descriptor.primary);
    if (!primary)
        return std::nullopt;
    // The record number is never negative, and this key is the one the table template
    // and every existing index carry for entry order.
    if (descriptor.primary == record_column::Number && !descriptor.primaryDescending && !descriptor.hasSecondary())
        return SortKey{QStringLiteral("STR(%1,20,4)").arg(primary->name), false};
    if (!descriptor.hasSecondary())
        return singleFieldKey(*primary, descriptor.primaryDescending);
    const store::FieldDescriptor *secondary = column(descriptor.secondary);
    if (!secondary)
        return std::nullopt;
    return twoFieldKey(*primary, descriptor.primaryDescending, *secondary, descriptor.secondaryDescending);
}

SortKey markedSortKey(const store::FieldList &fields, const SortKey &plain)
{
    return {fields.at(1).name + QLatin1Char('+') + plain.expression, plain.descending};
}

} // namespace numora::database
