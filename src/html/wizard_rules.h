#pragma once
// The rules of the HTML report wizard (THtmlRepDlg) that need no window: how the two
// group-by choices and the report type hold each other in check, which fields the
// field-selection buttons and the link lists offer, and which page of "Define
// Attributes" a "Define" button opens. The wizard applies them to its current definition
// and redraws.

#include "core/prompt.h"
#include "html/html_definition.h"
#include "html/record_values.h"
#include "store/field.h"

#include <QString>
#include <QStringList>

namespace numora::html {

inline constexpr char kNeedFirstGroupMessage[] = "You must select \"GroupBy (1st Level)\" on Data page first!";
inline constexpr char kNeedBothGroupsMessage[] =
    "You must select \"GroupBy (1st Level)\" and \"GroupBy (2nd Level)\" on Data page first!";
inline constexpr char kLinkFieldTakenMessage[] = "This field is already selected as a URL Link!";
inline constexpr char kDeleteLinkPairMessage[] = "Are you sure you want to delete the selected Pair of Fields?";
inline constexpr char kClearSettingsMessage[] = "Are you sure you want to Clear all current settings?";

// "Group By (1st Level):": "NONE" takes the second level and the report type down with it.
void chooseFirstGroup(HtmlReportDefinition &definition, int position);
// "Group By (2nd Level):": "NONE" turns a three-level report into a two-level one.
void chooseSecondGroup(HtmlReportDefinition &definition, int position);
// "Report Type:": a type whose grouping is not chosen is refused with its message (error)
// and the type stays. True when the type was taken.
bool chooseLevels(HtmlReportDefinition &definition, ReportLevels levels, Prompt &prompt);

// Include of the "Data" page: appends the field at `row` of `allFields` unless it is
// selected already; returns the row the left selection moves to (one down, kept at the end).
int includeField(FieldDefinitionList &selected, const QStringList &allFields, int row);
// Include All: the selection becomes every field, in field-name-list order.
void includeAllFields(FieldDefinitionList &selected, const QStringList &allFields);

// The kind of the field at `fieldIndex` of the field-name list, for the attributes the
// "Data" page shows; None when the table has no such field.
ValueKind fieldKind(const store::FieldList &fields, int fieldIndex);
// "Use As a URL Link:": every field but memos. "Target for URL Link:": text fields.
QStringList linkFieldChoices(const store::FieldList &fields, const QStringList &fieldNames);
QStringList linkTargetChoices(const store::FieldList &fields, const QStringList &fieldNames);
// "Add" of the "Hyperlinks" page: a pair needs both names; a link field used by another
// pair is refused with its message (warning). True when added.
bool addLinkPair(std::vector<LinkPair> &links, const LinkPair &pair, Prompt &prompt);

// The parts of a page level a "Define" button edits, and the pages of "Define Attributes".
enum class PagePart { Attributes, Header, Body, Footer };
enum class AttributesPage { PageAttributes, HeaderFooter, RecordBody, GroupBody, Menu };

// "Page Body:" opens the record body on the level whose pages hold the records and the
// group list look on the others.
AttributesPage attributesPageFor(PagePart part, int level, ReportLevels levels);
// "Define Attributes - Main Page", "... - 2nd Level Pages", "... - 3rd Level Pages".
QString attributesCaption(int level);

} // namespace numora::html
