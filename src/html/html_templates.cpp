/*
 * Keeps the HTML template list for one session of the template window and builds the "View
 * Template Details" text. The session loads the list once from the settings folder. loadInto,
 * saveAs and remove work only on that copy in memory, and only commit writes it back.
 * templateDetails turns one definition into indented lines, with a block of page options for each
 * level up to the record level.
 */
#include "html/html_templates.h"

namespace numora::html {

namespace {

// Three spaces; menu items get it twice.
const QString kIndent = QStringLiteral("   ");

// One leaves the switch and reaches the final return, as does any value outside the three.
QString levelsText(ReportLevels levels)
{
    switch (levels) {
    case ReportLevels::One:
        break;
    case ReportLevels::Two:
        return QStringLiteral("2-Level");
    case ReportLevels::Three:
        return QStringLiteral("3-Level");
    }
    return QStringLiteral("1-Level");
}

// groupBy1 of 0 means "None" whatever groupBy2 holds. The leading space is there because the
// "Grouping:" label has none after its colon.
QString groupingText(const HtmlReportDefinition &definition)
{
    if (definition.groupBy1 == 0)
        return QStringLiteral(" None");
    return definition.groupBy2 == 0 ? QStringLiteral(" 1-Level") : QStringLiteral(" 2-Level");
}

void addMenu(QStringList &lines, const QString &heading, const PageMenu &menu)
{
    lines << kIndent + heading;
    for (const MenuItem &item : menu.items)
        lines << kIndent + kIndent + item.text;
}

// Margins are listed only for a page embedded in a table with a positive margin. recordBody is
// non-null only for the record-level page, which alone gets the "Body Format" line.
void addPageOptions(QStringList &lines, const QString &heading, const PageDefinition &page,
                    const RecordBodySettings *recordBody)
{
    const PageAttributes &attributes = page.attributes;
    lines << heading << kIndent + QStringLiteral("Title: ") + attributes.title;
    if (attributes.embedInTable && attributes.leftMargin > 0)
        lines << kIndent + QStringLiteral("Left Page Margin: ") + QString::number(attributes.leftMargin);
    if (attributes.embedInTable && attributes.topMargin > 0)
        lines << kIndent + QStringLiteral("Top Page Margin: ") + QString::number(attributes.topMargin);
    // Menus exist only on a page embedded in a table.
    const PageMenuChoice menu = attributes.embedInTable ? attributes.menu : PageMenuChoice::NoMenu;
    if (menu == PageMenuChoice::Horizontal || menu == PageMenuChoice::Both)
        addMenu(lines, QStringLiteral("Horizontal Menu:"), page.horizontalMenu);
    if (menu == PageMenuChoice::Vertical || menu == PageMenuChoice::Both)
        addMenu(lines, QStringLiteral("Vertical Menu:"), page.verticalMenu);
    // A page not embedded in a table also gets "No Menu", whatever its stored menu choice.
    if (menu == PageMenuChoice::NoMenu)
        lines << kIndent + QStringLiteral("No Menu");
    if (recordBody)
        lines << kIndent + QStringLiteral("Body Format: ")
                     + (recordBody->format == BodyFormat::Tabular ? QStringLiteral("Tabular")
                                                                  : QStringLiteral("Plain"));
}

} // namespace

HtmlTemplateSession::HtmlTemplateSession(const QString &settingsFolder) : settingsFolder_(settingsFolder)
{
    templates_.load(settingsFolder_);
}

bool HtmlTemplateSession::loadInto(int position, HtmlReportDefinition &current) const
{
    if (position < 0 || position >= templates_.count())
        return false;
    // The whole definition is replaced, then its description lines are dropped.
    current = templates_.at(position);
    current.description.clear();
    return true;
}

bool HtmlTemplateSession::saveAs(const QString &name, const QStringList &description,
                                 const HtmlReportDefinition &current, Prompt &prompt)
{
    if (name.isEmpty()) {
        prompt.inform(QString::fromLatin1(kEnterTemplateNameMessage), MessageKind::Warning);
        return false;
    }
    // An existing template of that name, in any letter case, is removed before the append, so the
    // replacement comes last in the list.
    const int existing = templates_.find(name, Qt::CaseInsensitive);
    if (existing >= 0) {
        if (!prompt.confirm(QString::fromLatin1(kReplaceTemplateMessage), MessageKind::Warning))
            return false;
        templates_.remove(existing);
    }
    HtmlReportDefinition copy = current;
    copy.name = name;
    copy.description = description;
    // Cannot fail: the name is not empty.
    (void)templates_.append(copy);
    return true;
}

bool HtmlTemplateSession::remove(int position, Prompt &prompt)
{
    // An out-of-range position returns false without asking the user.
    if (position < 0 || position >= templates_.count()
        || !prompt.confirm(QString::fromLatin1(kDeleteTemplateMessage)))
        return false;
    templates_.remove(position);
    return true;
}

bool HtmlTemplateSession::commit() const { return templates_.save(settingsFolder_); }

QStringList templateDetails(const HtmlReportDefinition &definition)
{
    QStringList lines;
    lines << QStringLiteral("Report Name: ") + definition.name
          << QStringLiteral("Report Directory: ") + definition.reportFolder
          << QStringLiteral("Report Type: ") + levelsText(definition.levels)
          << QStringLiteral("Grouping:") + groupingText(definition) << QStringLiteral("Data Fields:");
    for (const FieldDefinition &field : definition.fields)
        lines << kIndent + field.fieldName;
    const QString headings[] = {QStringLiteral("Main Page Options:"), QStringLiteral("Level-2 Page Options:"),
                                QStringLiteral("Level-3 Page Options:")};
    // Levels run from 0 to recordLevel, indexing the three headings, so recordLevel must not
    // exceed 2.
    for (int level = 0; level <= definition.recordLevel(); ++level)
        addPageOptions(lines, headings[level], definition.page(level),
                       level == definition.recordLevel() ? &definition.body : nullptr);
    return lines;
}

} // namespace numora::html
