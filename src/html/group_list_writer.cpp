/*
 * Writes a group list in three steps. The constructor opens the centring, entry adds one link, and
 * finish closes whatever was opened, so finish must come after every entry.
 */
#include "html/group_list_writer.h"

#include "html/html_markup.h"

namespace numora::html {

GroupListWriter::GroupListWriter(const GroupListLook &look, ColourValue pageBackground, const QPalette &palette,
                                 PageOutput out)
    : look_(look), pageBackground_(pageBackground), palette_(palette), out_(out),
      tags_(FontTags::forGroupList(look.look))
{
    if (look_.look.centered)
        out_.line(QStringLiteral("<CENTER>"));
}

void GroupListWriter::startTable()
{
    QString table = QStringLiteral("<TABLE CELLPADDING=\"8\" BORDER=\"1\"");
    // The table gets its own background only when it differs from the page's and is not
    // transparent.
    if (look_.tableBackground != pageBackground_ && !look_.transparentTable)
        table += QStringLiteral(" BGCOLOR=") + quoted(colourText(look_.tableBackground, palette_));
    out_.line(table + u'>');
}

void GroupListWriter::entry(const QString &fileName, const QString &groupText)
{
    // An empty group text would give an invisible link, so it reads kBlankGroupText; the text is
    // escaped for the page.
    const QString link = QStringLiteral("<A HREF=") + quoted(fileName) + u'>'
                       + escapeText(groupText.isEmpty() ? QString::fromLatin1(kBlankGroupText) : groupText)
                       + QStringLiteral("</A>");
    if (look_.columns == 0) {
        if (!opened_)
            out_.line(QStringLiteral("<UL>"));
        opened_ = true;
        out_.text(QStringLiteral("<LI> "));
        tags_.open(out_);
        out_.line(link);
        tags_.close(out_);
        return;
    }
    if (!opened_)
        startTable();
    opened_ = true;
    if (column_ == 1)
        out_.line(QStringLiteral("<TR>"));
    out_.line(QStringLiteral("<TD>"));
    tags_.open(out_);
    out_.line(link);
    tags_.close(out_);
    out_.line(QStringLiteral("</TD>"));
    // With 3 columns the third entry pushes column_ to 4, which ends the row and starts the count
    // at 1 again.
    if (++column_ > look_.columns) {
        out_.line(QStringLiteral("</TR>"));
        column_ = 1;
    }
}

void GroupListWriter::finish()
{
    if (opened_ && look_.columns == 0) {
        out_.line(QStringLiteral("</UL>"));
    } else if (opened_) {
        // column_ above 1 means a row was left part full: with 3 columns and 4 entries column_ is
        // 2, so two empty cells fill columns 2 and 3.
        if (column_ > 1) {
            for (; column_ <= look_.columns; ++column_)
                out_.line(QStringLiteral("<TD><BR></TD>"));
            out_.line(QStringLiteral("</TR>"));
        }
        out_.line(QStringLiteral("</TABLE>"));
    }
    if (look_.look.centered)
        out_.line(QStringLiteral("</CENTER>"));
}

} // namespace numora::html
