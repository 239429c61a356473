/*
 * Turns the current record's fields into page text and mark-up. markup() is the entry point. It
 * asks valueMarkup for the field's kind, which adds a number to the running total, splits a memo
 * into lines or queues a picture file, and then wraps the result in a link when the field has one.
 * Any std::exception on the way is counted in errors_ and gives an empty value instead.
 * displayText and totalText share the number formats and the clamp on decimals.
 */
#include "html/record_values.h"

#include "html/picture_writer.h"
#include "store/table.h"

#include <QRegularExpression>

#include <exception>

namespace numora::html {

namespace {

// Decimal keeps this many places; more cannot be shown exactly.
int shownDecimals(int decimals) { return std::clamp(decimals, 0, store::Decimal::Scale); }

// Only in a table cell does an empty value become "<BR>"; plain lines stay empty.
QString orBreak(const QString &markup, bool tabular)
{
    return markup.isEmpty() && tabular ? QStringLiteral("<BR>") : markup;
}

} // namespace

ValueKind valueKindOf(store::FieldType type)
{
    switch (type) {
    case store::FieldType::Character:
        return ValueKind::Text;
    case store::FieldType::Numeric:
        return ValueKind::Number;
    case store::FieldType::Date:
        return ValueKind::Date;
    case store::FieldType::Memo:
        return ValueKind::Memo;
    case store::FieldType::Binary:
        return ValueKind::Picture;
    // Logical fields, and any type the switch does not list, have no kind and are not shown.
    case store::FieldType::Logical:
        break;
    }
    return ValueKind::None;
}

RecordValues::RecordValues(const store::Table &table, ValueFormats formats, const HtmlReportDefinition &definition,
                           PictureWriter *pictures)
    : table_(table), formats_(std::move(formats)), definition_(definition), pictures_(pictures)
{}

QString RecordValues::displayText(int column, ValueKind kind, int decimals) const
{
    switch (kind) {
    case ValueKind::Number: {
        const std::optional<store::Decimal> value = table_.currentRecord().decimal(column);
        return value ? formats_.numbers.text(*value, shownDecimals(decimals)) : QString();
    }
    case ValueKind::Date: {
        const QDate date = table_.date(column);
        // Without a per-column format callback, dates show month, day, year.
        const settings::DateFormat format =
            formats_.dateFormatOf ? formats_.dateFormatOf(column) : settings::DateFormat::MonthDayYear;
        return date.isValid() ? date.toString(settings::dateDisplayPattern(format)) : QString();
    }
    case ValueKind::Text:
    case ValueKind::Memo:
        return table_.text(column);
    case ValueKind::Picture:
    case ValueKind::None:
        break;
    }
    return {};
}

QString RecordValues::totalText(store::Decimal total, int decimals) const
{
    return formats_.numbers.text(total, shownDecimals(decimals));
}

QString RecordValues::markup(const SelectedField &field, bool tabular, int recordNumber, store::Decimal *total)
{
    // The catch covers the link address too, so a failure anywhere leaves the cell with neither a
    // link nor a value.
    try {
        QString value = valueMarkup(field, tabular, recordNumber, total);
        if (field.linkTargetColumn < 0)
            return value;
        // When linkAddress gives nothing for the target's text, the value is shown without a link.
        const std::optional<QString> address = linkAddress(table_.text(field.linkTargetColumn));
        return address ? QStringLiteral("<A HREF=") + quoted(*address) + u'>' + value + QStringLiteral("</A>") : value;
    } catch (const std::exception &) {
        // Counted for the warning at the end; the cell stays, empty.
        ++errors_;
        return orBreak(QString(), tabular);
    }
}

QString RecordValues::valueMarkup(const SelectedField &field, bool tabular, int recordNumber, store::Decimal *total)
{
    switch (field.kind) {
    case ValueKind::Memo:
        return memoMarkup(field.column, tabular);
    case ValueKind::Picture:
        return pictureMarkup(field, tabular, recordNumber);
    case ValueKind::Number:
        // A null number adds nothing, so empty values leave the total as it was.
        if (total)
            if (const std::optional<store::Decimal> value = table_.currentRecord().decimal(field.column))
                *total = *total + *value;
        break;
    case ValueKind::Text:
    case ValueKind::Date:
        break;
    case ValueKind::None:
        return {};
    }
    return orBreak(escapeText(displayText(field.column, field.kind, field.definition->decimals)), tabular);
}

QString RecordValues::memoMarkup(int column, bool tabular) const
{
    const QString memo = table_.text(column);
    if (memo.isEmpty())
        return orBreak(QString(), tabular);
    // \r\n is tried before \r, so a Windows line end counts as one break; for example "a\r\nb"
    // becomes "a<BR>\nb".
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // A page joins lines into one paragraph, so each break of the memo is written as one.
    QStringList lines = memo.split(lineBreak);
    for (QString &line : lines)
        line = escapeText(line);
    return lines.join(QLatin1String("<BR>\n"));
}

QString RecordValues::pictureMarkup(const SelectedField &field, bool tabular, int recordNumber)
{
    // The record's pointer to its picture tells whether there is one, so without
    // picture files no picture is read.
    if (table_.isNull(field.column))
        return orBreak(QString(), tabular);
    // For example field 3 in record 12 with GIF output is named the letter followed by "3_12.gif",
    // so each record's picture gets its own file.
    const QString name = nameLetter(definition_.imageLetter) + QString::number(field.fieldNumber) + u'_'
                       + QString::number(recordNumber)
                       + (definition_.imageFormat == ImageFormat::Gif ? QStringLiteral(".gif") : QStringLiteral(".jpg"));
    // Without a picture writer the IMG still names the file, but no bytes are read or written.
    if (pictures_) {
        QByteArray stored = table_.bytes(field.column);
        // A record whose picture holds no bytes gets an empty cell instead of an image.
        if (stored.isEmpty())
            return orBreak(QString(), tabular);
        pictures_->write(std::move(stored), name);
    }
    return QStringLiteral("<IMG SRC=") + quoted(name) + QStringLiteral(" ALT=\"\">");
}

} // namespace numora::html
