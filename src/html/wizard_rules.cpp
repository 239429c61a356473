/*
 * Wizard rules as free functions that edit an HtmlReportDefinition in place or build lists for its
 * controls. The group choices and the report type hold each other in check: clearing a grouping
 * lowers the level count, and chooseLevels refuses a count whose groupings are missing. Position 0
 * of every group list means no grouping, because choices puts kNoGrouping first. fieldKind maps a
 * field-name index to the table's column and feeds the link lists.
 */
#include "html/wizard_rules.h"

#include "database/record_schema.h"
#include "html/group_choices.h"

#include <algorithm>

namespace numora::html {

void chooseFirstGroup(HtmlReportDefinition &definition, int position)
{
    // Position 0 is the leading "none" entry of the group list.
    definition.groupBy1 = quint8(position);
    if (position == 0) {
        // With no first grouping a second one cannot stand, so both it and the report type fall
        // back.
        definition.groupBy2 = 0;
        definition.levels = ReportLevels::One;
    }
}

void chooseSecondGroup(HtmlReportDefinition &definition, int position)
{
    definition.groupBy2 = quint8(position);
    // Only a three-level report is lowered; a One or Two report is left as it is.
    if (position == 0 && definition.levels == ReportLevels::Three)
        definition.levels = ReportLevels::Two;
}

bool chooseLevels(HtmlReportDefinition &definition, ReportLevels levels, Prompt &prompt)
{
    // Checked against the groupings chosen now; on refusal levels is unchanged, and
    // ReportLevels::One is always accepted.
    if (levels == ReportLevels::Two && definition.groupBy1 == 0) {
        prompt.inform(QString::fromLatin1(kNeedFirstGroupMessage), MessageKind::Error);
        return false;
    }
    if (levels == ReportLevels::Three && (definition.groupBy1 == 0 || definition.groupBy2 == 0)) {
        prompt.inform(QString::fromLatin1(kNeedBothGroupsMessage), MessageKind::Error);
        return false;
    }
    definition.levels = levels;
    return true;
}

int includeField(FieldDefinitionList &selected, const QStringList &allFields, int row)
{
    // An out-of-range row, such as -1 with nothing selected, adds nothing and comes back
    // unchanged.
    if (row < 0 || row >= allFields.size())
        return row;
    if (selected.indexOf(allFields[row]) < 0)
        (void)selected.add(allFields[row]);
    // With 5 fields, row 2 moves to 3 and row 4 stays at 4, the last row.
    return std::min(row + 1, int(allFields.size()) - 1);
}

void includeAllFields(FieldDefinitionList &selected, const QStringList &allFields)
{
    // Clearing first makes the selection follow allFields' order instead of the order fields were
    // included in.
    selected.clear();
    for (const QString &name : allFields)
        (void)selected.add(name);
}

ValueKind fieldKind(const store::FieldList &fields, int fieldIndex)
{
    // Field indexes count from the first field column, so index 0 is column FirstField; a negative
    // index or one past the table's columns gives None.
    const int column = fieldIndex + database::record_column::FirstField;
    if (fieldIndex < 0 || column >= int(fields.size()))
        return ValueKind::None;
    return valueKindOf(fields[size_t(column)].type);
}

namespace {
template <typename Offered>
QStringList choices(const store::FieldList &fields, const QStringList &fieldNames, Offered offered)
{
    // Positions in the result skip the fields not offered, so a choice's position need not match
    // its index in fieldNames.
    QStringList result{QString::fromLatin1(kNoGrouping)};
    for (int index = 0; index < fieldNames.size(); ++index) {
        const ValueKind kind = fieldKind(fields, index);
        if (kind != ValueKind::None && offered(kind))
            result << fieldNames[index];
    }
    return result;
}
} // namespace

QStringList linkFieldChoices(const store::FieldList &fields, const QStringList &fieldNames)
{
    return choices(fields, fieldNames, [](ValueKind kind) { return kind != ValueKind::Memo; });
}

QStringList linkTargetChoices(const store::FieldList &fields, const QStringList &fieldNames)
{
    return choices(fields, fieldNames, [](ValueKind kind) { return kind == ValueKind::Text; });
}

bool addLinkPair(std::vector<LinkPair> &links, const LinkPair &pair, Prompt &prompt)
{
    const QString none = QString::fromLatin1(kNoGrouping);
    // An empty or "none" entry on either side is refused without a message.
    if (pair.field.isEmpty() || pair.target.isEmpty() || pair.field == none || pair.target == none)
        return false;
    // Only the link field must be unique; the same target may serve several pairs.
    for (const LinkPair &link : links)
        if (link.field == pair.field) {
            prompt.inform(QString::fromLatin1(kLinkFieldTakenMessage), MessageKind::Warning);
            return false;
        }
    links.push_back(pair);
    return true;
}

AttributesPage attributesPageFor(PagePart part, int level, ReportLevels levels)
{
    switch (part) {
    case PagePart::Attributes: return AttributesPage::PageAttributes;
    case PagePart::Header:
    case PagePart::Footer: return AttributesPage::HeaderFooter;
    case PagePart::Body: break;
    }
    // The body at the level equal to int(levels) is the record body; every other level edits the
    // group body.
    return level == int(levels) ? AttributesPage::RecordBody : AttributesPage::GroupBody;
}

QString attributesCaption(int level)
{
    static const char *const levelNames[] = {" - Main Page", " - 2nd Level Pages", " - 3rd Level Pages"};
    // The level is clamped, so a negative level reads as the main page and any level above 2 as
    // the 3rd level pages.
    return QStringLiteral("Define Attributes") + QString::fromLatin1(levelNames[std::clamp(level, 0, 2)]);
}

} // namespace numora::html
