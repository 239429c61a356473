#pragma once
// The rules of "Define Attributes" (THtmlAttributesDlg) that need no window: the style
// and size lists that exclude each other, the menu item list, the "HTML Tags:" entries
// of the header and footer text, and where a changed picture is kept.

#include "core/prompt.h"
#include "html/page_definition.h"
#include "html/text_look.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace numora::html {

inline constexpr char kDeleteMenuItemMessage[] = "Delete Selected Menu Item?";
inline constexpr char kPictureChangedMessage[] = "%1 picture changed. Do you want to save it?";
inline constexpr char kPictureNotKeptMessage[] = "The %1 picture could not be saved!";
// Under the settings folder, where changed pictures are kept: not the report folder,
// whose "&Delete" would take them away from the definitions that name them.
inline constexpr char kPictureFolderName[] = "html pictures";

// "Normal", "Heading 1" ... "Heading 6"; "Normal", "Size 1 (Smallest)" ... "Size 7 (Largest)".
QStringList styleNames();
QStringList fontSizeNames();
// A style other than "Normal" sets the size to "Normal", and the other way round.
void chooseStyle(TextLook &look, quint8 style);
void chooseFontSize(TextLook &look, quint8 size);

// The item list of the menu page; each returns the item selected afterwards.
int addMenuItem(PageMenu &menu);
// After "Delete Selected Menu Item?" (Yes/No); the first remaining item is selected.
int deleteMenuItem(PageMenu &menu, int selected, Prompt &prompt);
int moveMenuItem(PageMenu &menu, int selected, int by);

// An entry of "HTML Tags:", grouped under `group` when not empty.
struct HtmlTag {
    QString group;
    QString entry;
    QString opening;
    QString closing;        // empty: nothing to close
    bool alwaysBoth = false; // "Picture" and "Hyperlink"
};
const std::vector<HtmlTag> &htmlTags();

// What an entry puts in place of `selection`: a selection is wrapped when the tag closes;
// without one only the opening goes in, unless the entry always needs both. A tag that
// does not close goes in at the caret, at the selection's start or end, and never takes
// the selected text away.
QString tagInsertion(const HtmlTag &tag, const QString &selection, bool caretAtStart = false);

// Copies a changed picture into the picture folder of `settingsFolder` and returns the
// copy's path. The copy keeps the file's name; a different picture already kept under
// that name leaves it alone and takes the next free "name-2.ext", "name-3.ext", ... An
// unchanged copy is reused. Nothing when the file cannot be read or written.
std::optional<QString> keepPicture(const QString &picture, const QString &settingsFolder);

} // namespace numora::html
