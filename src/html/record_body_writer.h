#pragma once
// The records of a page: group headers, then a table (one row per record, a totals row
// at the end) or plain label and value lines. The same settings serve every page level;
// what differs per page is the page's background and where the text goes.
//
// Valid pages need a few changes to the shape the body always had, none of which a
// browser shows differently: a data cell's font tags are closed before the cell ends;
// plain label and value pairs stand in a DL instead of a P (a DIV where a P would hold
// a block); a group's look, which once opened around all its plain records, is given to
// each value, since a FONT cannot hold paragraphs.

#include "html/font_tags.h"
#include "html/group_headers.h"
#include "html/record_values.h"

#include <QPalette>

#include <vector>

namespace numora::html {

class RecordBodyWriter {
public:
    RecordBodyWriter(const RecordBodySettings &body, const std::vector<SelectedField> &fields,
                     const QPalette &palette, RecordValues &values);

    // Starts a group of records on `out`, a page with `pageBackground`: group headers as
    // `headers` decides, then the table start.
    void openGroup(PageOutput &out, ColourValue pageBackground, GroupHeaders &headers, const GroupTexts &texts);
    void writeRecord(PageOutput &out, int recordNumber);
    // Ends the group: the totals row and the table end.
    void closeGroup(PageOutput &out);

private:
    bool tabular() const { return body_.format == BodyFormat::Tabular; }
    const TextLook &labelLook(const FieldDefinition &field) const;
    const TextLook &dataLook(const FieldDefinition &field) const;
    ColourValue labelBackground(const FieldDefinition &field) const;
    QString cellBackground(const FieldDefinition &field) const;
    QString colour(ColourValue value) const;
    void tableStart(PageOutput &out, ColourValue pageBackground);
    void tableRecord(PageOutput &out, int recordNumber);
    void plainRecord(PageOutput &out, int recordNumber);
    void totalsRow(PageOutput &out);

    const RecordBodySettings &body_;
    const std::vector<SelectedField> &fields_;
    const QPalette &palette_;
    RecordValues &values_;
    // Per selected field, made once: a page may hold a hundred thousand rows.
    std::vector<FontTags> labelTags_;
    std::vector<FontTags> dataTags_;
    std::vector<store::Decimal> totals_;
    int row_ = 0;
};

} // namespace numora::html
