#pragma once
// What one level of generated pages looks like (TPageData): page attributes, the look of a
// group list body, which parts a page includes, header and footer (THFData), the two menus
// of an embedded page (THtmlMenu of THtmlMenuItem), META keywords and description, and
// the user's template page the parts are poured into. Plain values: a copy is a deep copy.
//
// Stored in this order: page block A (560 bytes), group list block (268 bytes), the four
// include flags, header, footer, vertical menu, horizontal menu, keyword lines,
// description lines, template page (tagged string; empty for none).

#include "html/text_look.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace numora {
class ValueReader;
class ValueWriter;
} // namespace numora

namespace numora::html {

enum class HeaderFooterSource : quint8 { DefinedAttributes = 0, HtmlFile = 1 };
enum class PictureAlignment : quint8 { Left = 0, Right = 1, AboveTitle = 2, BelowTitle = 3 };
enum class PageMenuChoice : quint8 { NoMenu = 0, Horizontal = 1, Vertical = 2, Both = 3 };

inline constexpr char kNewMenuItemText[] = "Menu Item";
inline constexpr quint8 kMaxGroupListColumns = 99;

// A page header or footer (THFData): a raw block of 1308 bytes, then the text lines.
struct HeaderFooterDefinition {
    HeaderFooterDefinition();

    HeaderFooterSource source = HeaderFooterSource::DefinedAttributes;
    QString htmlFileName; // source HtmlFile: copied into the page
    QString title;
    TextLook titleLook;   // style "Heading 2" by default
    QString pictureFile;
    PictureAlignment pictureAlignment = PictureAlignment::Left;
    TextLook textLook;
    QStringList lines;    // as typed; may hold mark-up

    void write(ValueWriter &writer) const;
    // Throws StreamError at damage, keeping what was read.
    void read(ValueReader &reader);

    friend bool operator==(const HeaderFooterDefinition &, const HeaderFooterDefinition &) = default;
};

// One menu entry (THtmlMenuItem).
struct MenuItem {
    QString text = QString::fromLatin1(kNewMenuItemText);
    QString hint;
    QString url;         // "Item URL Link (e.g. A.HTM):"
    QString pictureFile;
    bool showText = true; // the dialog's "Do not display Item Text" is its inverse

    void write(ValueWriter &writer) const;
    void read(ValueReader &reader);

    friend bool operator==(const MenuItem &, const MenuItem &) = default;
};

// A page menu (THtmlMenu). Its look is never centred.
struct PageMenu {
    TextLook look;
    std::vector<MenuItem> items;

    void write(ValueWriter &writer) const;
    // Items are kept as each is read whole.
    void read(ValueReader &reader);

    friend bool operator==(const PageMenu &, const PageMenu &) = default;
};

// Page block A.
struct PageAttributes {
    bool prologEpilog = true; // "Include HTML Prolog/Epilog (<HTML>,<HEAD>,<TITLE>)"
    QString title;
    QString backgroundGraphic;
    ColourValue background = kSilver;
    ColourValue link = 0xFF0000;        // blue
    ColourValue visitedLink = 0x800080; // purple
    ColourValue activeLink = 0x0000FF;  // red
    bool embedInTable = false;          // needed for menus
    qint32 leftMargin = 0;              // pixels
    qint32 topMargin = 0;
    PageMenuChoice menu = PageMenuChoice::NoMenu;
    ColourValue leftMarginColour = kSilver;
    ColourValue topMarginColour = kSilver;
    bool useLeftMarginColour = false;
    bool useTopMarginColour = false;

    friend bool operator==(const PageAttributes &, const PageAttributes &) = default;
};

// Page block B: the body of a page that lists groups. Its look has no colour and is
// never underlined.
struct GroupListLook {
    quint8 columns = 0; // "Number Of Columns:"; above 0 the list is a table
    TextLook look;
    bool transparentTable = true;
    ColourValue tableBackground = kSilver;

    friend bool operator==(const GroupListLook &, const GroupListLook &) = default;
};

// Which parts a page is written with.
struct PageParts {
    bool attributes = true;
    bool header = true;
    bool body = true;
    bool footer = true;

    friend bool operator==(const PageParts &, const PageParts &) = default;
};

struct PageDefinition {
    PageAttributes attributes;
    GroupListLook groupList;
    PageParts include;
    HeaderFooterDefinition header;
    HeaderFooterDefinition footer;
    PageMenu verticalMenu;
    PageMenu horizontalMenu;
    QStringList keywords;
    QStringList description;
    QString templatePage; // "Insert into this HTML Page:"; empty for none

    void write(ValueWriter &writer) const;
    // Throws StreamError at damage, keeping what was read.
    void read(ValueReader &reader);

    friend bool operator==(const PageDefinition &, const PageDefinition &) = default;
};

} // namespace numora::html
