#pragma once
// The values of the current record as pages show them: numbers with the system's
// separators and the field's decimals, dates in their field's format, memo lines, and
// picture fields as image files beside the pages. Record texts are escaped, so a value
// is shown as typed and can never open mark-up of its own. A value the database cannot
// give (a damaged memo, a picture that does not decode) counts as one database error and
// the page goes on.

#include "html/html_definition.h"
#include "html/html_markup.h"
#include "settings/date_formats.h"
#include "store/decimal.h"
#include "store/field.h"

#include <QString>

#include <functional>
#include <optional>

namespace numora::store {
class Table;
}

namespace numora::html {

class PictureWriter;

enum class ValueKind { Text, Number, Date, Memo, Picture, None };

// A selected field, resolved against the record table.
struct SelectedField {
    const FieldDefinition *definition = nullptr;
    int column = -1;
    int fieldNumber = 0; // names the field's picture files
    ValueKind kind = ValueKind::None;
    int linkTargetColumn = -1; // -1: the value is no link
    bool totalled() const { return kind == ValueKind::Number && definition->total; }
};

struct ValueFormats {
    NumberLook numbers;
    std::function<settings::DateFormat(int column)> dateFormatOf;
};

class RecordValues {
public:
    // `pictures` is null when picture files are not generated.
    RecordValues(const store::Table &table, ValueFormats formats, const HtmlReportDefinition &definition,
                 PictureWriter *pictures);

    // The text a group field shows; throws DatabaseError for a damaged value.
    QString displayText(int column, ValueKind kind, int decimals) const;
    // The mark-up of `field` in the current record, the `recordNumber`th of the report;
    // `tabular` writes "<BR>" for an empty value, so the cell keeps its frame. Adds a
    // number to `total` when given.
    QString markup(const SelectedField &field, bool tabular, int recordNumber, store::Decimal *total);
    // A column's total, as its numbers are shown.
    QString totalText(store::Decimal total, int decimals) const;
    int errors() const { return errors_; }

private:
    QString valueMarkup(const SelectedField &field, bool tabular, int recordNumber, store::Decimal *total);
    QString memoMarkup(int column, bool tabular) const;
    QString pictureMarkup(const SelectedField &field, bool tabular, int recordNumber);

    const store::Table &table_;
    ValueFormats formats_;
    const HtmlReportDefinition &definition_;
    PictureWriter *pictures_;
    int errors_ = 0;
};

ValueKind valueKindOf(store::FieldType type);

} // namespace numora::html
