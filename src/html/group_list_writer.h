#pragma once
// The body of a page that lists groups (the main page of two- and three-level reports,
// the second-level pages of three-level ones): one link per group to the page holding
// it, as a list or a table of so many columns.
//
// Valid pages need a few changes to the shape such lists always had, none of which a
// browser shows differently apart from a list's indent: list entries stand in a UL and
// table cells hold their links without LI; the list's look is opened per entry, since a
// heading or FONT cannot hold list entries; the table and the list open with their first
// entry, since neither may be empty.

#include "html/font_tags.h"
#include "html/page_definition.h"

#include <QPalette>

namespace numora::html {

inline constexpr char kBlankGroupText[] = "Blank Group";

class GroupListWriter {
public:
    GroupListWriter(const GroupListLook &look, ColourValue pageBackground, const QPalette &palette, PageOutput out);

    void entry(const QString &fileName, const QString &groupText);
    void finish();

private:
    void startTable();

    const GroupListLook &look_;
    ColourValue pageBackground_;
    const QPalette &palette_;
    PageOutput out_;
    FontTags tags_;
    bool opened_ = false;
    int column_ = 1;
};

} // namespace numora::html
