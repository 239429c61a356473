// The filter files (filter.dat and the filter templates' list) and the list header files
// (header.dat and the header templates' list), all read for a table of every column type.

#include "fuzz_input.h"
#include "mainwin/list_header_model.h"
#include "search/filter_list.h"
#include "search/filter_templates.h"

using namespace numora;
using store::FieldType;

namespace {

const store::FieldList &columns()
{
    static const store::FieldList fields = {
        {QStringLiteral("MARK"), FieldType::Character, 1, 0, 0},
        {QStringLiteral("LETTER"), FieldType::Character, 1, 0, 1},
        {QStringLiteral("NAME"), FieldType::Character, 30, 0, 2},
        {QStringLiteral("VALUE"), FieldType::Numeric, 12, 2, 32},
        {QStringLiteral("BOUGHT"), FieldType::Date, 8, 0, 44},
        {QStringLiteral("KEPT"), FieldType::Logical, 1, 0, 52},
        {QStringLiteral("NOTES"), FieldType::Memo, 10, 0, 53},
    };
    return fields;
}

QList<mainwin::ListField> listFields()
{
    return {{QStringLiteral("Name"), FieldType::Character},
            {QStringLiteral("Value"), FieldType::Numeric},
            {QStringLiteral("Bought"), FieldType::Date},
            {QStringLiteral("Kept"), FieldType::Logical},
            {QStringLiteral("Notes"), FieldType::Memo}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    search::FilterList filter;
    filter.setRecordFields(columns());
    (void)filter.load(fuzz::writeInput(QString::fromLatin1(search::kFilterFile), data, size));
    search::FilterTemplateList filterTemplates(filter);
    filterTemplates.loadList(fuzz::writeInput(QStringLiteral("filters.lst"), data, size));

    mainwin::ListHeaderModel header(listFields());
    (void)header.readSections(fuzz::writeInput(QStringLiteral("header.dat"), data, size));
    mainwin::HeaderTemplateList headerTemplates(header);
    headerTemplates.loadList(fuzz::writeInput(QStringLiteral("headers.lst"), data, size));
    return 0;
}
