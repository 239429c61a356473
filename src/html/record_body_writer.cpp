/*
 * Turns each record of a group into mark-up. openGroup writes the group headers and, for a table,
 * its start and column header row; writeRecord adds one table row or one set of label and value
 * lines per record; closeGroup writes the totals row and ends the table. Font tags are built once
 * per field and looked up by position, and totals_ and row_ restart at every table start, so sums
 * and row colours count per group.
 */
#include "html/record_body_writer.h"

#include "html/html_markup.h"

namespace numora::html {

RecordBodyWriter::RecordBodyWriter(const RecordBodySettings &body, const std::vector<SelectedField> &fields,
                                   const QPalette &palette, RecordValues &values)
    : body_(body), fields_(fields), palette_(palette), values_(values), totals_(fields.size())
{
    // labelTags_ and dataTags_ share their index with fields_, which the row writers below rely
    // on.
    for (const SelectedField &field : fields_) {
        labelTags_.push_back(FontTags::forText(labelLook(*field.definition), palette_));
        dataTags_.push_back(FontTags::forText(dataLook(*field.definition), palette_));
    }
}

const TextLook &RecordBodyWriter::labelLook(const FieldDefinition &field) const
{
    return body_.individualFieldLooks ? field.labelLook : body_.labelLook;
}

const TextLook &RecordBodyWriter::dataLook(const FieldDefinition &field) const
{
    // Individual field looks win over everything. Otherwise a plain body without labels takes the
    // first field's data look for every field, which needs at least one selected field.
    if (body_.individualFieldLooks)
        return field.dataLook;
    // Plain records without labels once took the first field's look for the whole group.
    if (!tabular() && !body_.includeLabels)
        return fields_.front().definition->dataLook;
    return body_.dataLook;
}

ColourValue RecordBodyWriter::labelBackground(const FieldDefinition &field) const
{
    return body_.individualFieldLooks ? field.labelBackground : body_.labelBackground;
}

QString RecordBodyWriter::colour(ColourValue value) const { return quoted(colourText(value, palette_)); }

QString RecordBodyWriter::cellBackground(const FieldDefinition &field) const
{
    // row_ is raised before a row is written. The first record (row 1) therefore keeps the table
    // colour and the second (row 2) gets the label background, and this alternation outranks
    // individual data backgrounds.
    if (body_.alternateRowColours && row_ % 2 == 0)
        return QStringLiteral(" BGCOLOR=") + colour(labelBackground(field));
    // A field's own data background is written only where it differs from the report-wide one.
    if (body_.individualFieldLooks && field.dataBackground != body_.dataBackground)
        return QStringLiteral(" BGCOLOR=") + colour(field.dataBackground);
    return {};
}

void RecordBodyWriter::openGroup(PageOutput &out, ColourValue pageBackground, GroupHeaders &headers,
                                 const GroupTexts &texts)
{
    headers.check(out, texts);
    if (tabular())
        tableStart(out, pageBackground);
}

void RecordBodyWriter::tableStart(PageOutput &out, ColourValue pageBackground)
{
    // Totals and the row count start again for each group's table.
    std::fill(totals_.begin(), totals_.end(), store::Decimal());
    row_ = 0;
    if (body_.tableCentered)
        out.line(QStringLiteral("<CENTER>"));
    QString table = QStringLiteral("<TABLE");
    if (body_.tableCentered)
        table += QStringLiteral(" ALIGN=CENTER");
    if (body_.borderWidth > 0)
        table += QStringLiteral(" BORDER=") + quoted(QString::number(body_.borderWidth));
    // A transparent table, or one whose background equals the page's, gets no BGCOLOR, so the page
    // shows through.
    if (body_.dataBackground != pageBackground && !body_.transparentTable)
        table += QStringLiteral(" BGCOLOR=") + colour(body_.dataBackground);
    // For example PercentOfScreen with 80 writes a WIDTH of 80%, and Pixels with 800 writes a
    // WIDTH of 800; AsNeeded writes no width.
    if (body_.tableWidth == TableWidth::PercentOfScreen)
        table += QStringLiteral(" WIDTH=") + quoted(QString::number(body_.percentOfScreen) + u'%');
    else if (body_.tableWidth == TableWidth::Pixels)
        table += QStringLiteral(" WIDTH=") + quoted(QString::number(body_.widthInPixels));
    out.line(table + u'>');
    if (!body_.columnHeaders)
        return;
    out.line(QStringLiteral("<TR>"));
    for (const SelectedField &field : fields_) {
        const FieldDefinition &definition = *field.definition;
        QString cell = QStringLiteral("<TD");
        if (definition.width > 0)
            cell += QStringLiteral(" WIDTH=") + quoted(QString::number(definition.width));
        if (labelBackground(definition) != body_.dataBackground)
            cell += QStringLiteral(" BGCOLOR=") + colour(labelBackground(definition));
        // A centred label look takes precedence; otherwise number columns align right.
        if (labelLook(definition).centered)
            cell += QStringLiteral(" ALIGN=CENTER");
        else if (field.kind == ValueKind::Number)
            cell += QStringLiteral(" ALIGN=RIGHT");
        out.line(cell + u'>');
        // The range loop gives no index, so the field's position is taken from its address within
        // fields_.
        const FontTags &label = labelTags_[size_t(&field - fields_.data())];
        label.open(out);
        out.line(escapeText(definition.displayName));
        label.close(out);
        out.line(QStringLiteral("</TD>"));
    }
    out.line(QStringLiteral("</TR>"));
}

void RecordBodyWriter::writeRecord(PageOutput &out, int recordNumber)
{
    if (tabular())
        tableRecord(out, recordNumber);
    else
        plainRecord(out, recordNumber);
}

void RecordBodyWriter::tableRecord(PageOutput &out, int recordNumber)
{
    ++row_;
    out.line(QStringLiteral("<TR>"));
    for (size_t position = 0; position < fields_.size(); ++position) {
        const SelectedField &field = fields_[position];
        const FieldDefinition &definition = *field.definition;
        // Number cells align right unless the field's label look is centred, matching their column
        // header.
        const bool right = field.kind == ValueKind::Number && !labelLook(definition).centered;
        out.line((right ? QStringLiteral("<TD ALIGN=RIGHT") : QStringLiteral("<TD")) + cellBackground(definition) + u'>');
        const FontTags &data = dataTags_[position];
        data.open(out);
        // Only number fields get a total to add to; for every other kind the pointer is null.
        out.line(values_.markup(field, true, recordNumber, field.kind == ValueKind::Number ? &totals_[position] : nullptr));
        data.close(out);
        out.line(QStringLiteral("</TD>"));
    }
    out.line(QStringLiteral("</TR>"));
}

void RecordBodyWriter::plainRecord(PageOutput &out, int recordNumber)
{
    for (size_t position = 0; position < fields_.size(); ++position) {
        const SelectedField &field = fields_[position];
        const FieldDefinition &definition = *field.definition;
        const FontTags &data = dataTags_[position];
        const FontTags &label = labelTags_[position];
        // DT holds text only and P no block, so a heading or centred label, or such a value
        // without a label, stands in a DIV instead.
        const bool inDivision = body_.includeLabels ? label.hasBlock() : data.hasBlock();
        if (body_.includeLabels) {
            // With a DL, the label sits in DT and the value in DD, and the single closing DL ends
            // both.
            out.text(inDivision ? QStringLiteral("<DIV>") : QStringLiteral("<DL><DT>"));
            label.open(out);
            out.line(escapeText(definition.displayName));
            label.close(out);
            if (!inDivision)
                out.text(QStringLiteral("<DD>"));
        } else {
            out.text(inDivision ? QStringLiteral("<DIV>") : QStringLiteral("<P>"));
        }
        data.open(out);
        out.line(values_.markup(field, false, recordNumber, nullptr));
        data.close(out);
        out.text(inDivision ? QStringLiteral("</DIV>")
                            : body_.includeLabels ? QStringLiteral("</DL>") : QStringLiteral("</P>"));
    }
    // Each plain record ends with a rule or, without one, a line break.
    out.line(body_.separateWithRule ? QStringLiteral("<HR>") : QStringLiteral("<BR>"));
}

void RecordBodyWriter::closeGroup(PageOutput &out)
{
    if (!tabular())
        return;
    // The totals row appears only when at least one column is totalled.
    if (std::any_of(fields_.begin(), fields_.end(), [](const SelectedField &field) { return field.totalled(); }))
        totalsRow(out);
    out.line(QStringLiteral("</TABLE>"));
    out.line(QStringLiteral("<BR>"));
    if (body_.tableCentered)
        out.line(QStringLiteral("</CENTER>"));
}

void RecordBodyWriter::totalsRow(PageOutput &out)
{
    // The totals row counts as a row, so it takes part in the row colour alternation.
    ++row_;
    // Totals use the report-wide data look, even when individual field looks are on.
    const FontTags data = FontTags::forText(body_.dataLook, palette_);
    out.line(QStringLiteral("<TR>"));
    for (size_t position = 0; position < fields_.size(); ++position) {
        const SelectedField &field = fields_[position];
        const FieldDefinition &definition = *field.definition;
        const bool centred = labelLook(definition).centered;
        // Cells align right unless the label look is centred, whatever the field's kind.
        QString cell = (centred ? QStringLiteral("<TD") : QStringLiteral("<TD ALIGN=RIGHT")) + cellBackground(definition)
                     + u'>';
        // CENTER may not stand inside FONT: it opens first.
        const bool centredTotal = field.totalled() && centred;
        if (centredTotal)
            cell += QStringLiteral("<CENTER>");
        cell += data.fontOpening();
        if (field.totalled())
            cell += values_.totalText(totals_[position], definition.decimals);
        // Every cell, totalled or not, gets a line break, so empty cells keep their frame.
        cell += QStringLiteral("<BR></FONT>");
        if (centredTotal)
            cell += QStringLiteral("</CENTER>");
        out.line(cell + QStringLiteral("</TD>"));
    }
    out.line(QStringLiteral("</TR>"));
}

} // namespace numora::html
