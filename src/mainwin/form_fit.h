#pragma once
// How the record form's pages make room for the fonts they show. The layout places its
// fields for small fonts; a larger one-line font, a longer label or a wider default font
// asks more: boxes as high as a line of their font, labels as wide as their texts, and
// number and date boxes wide enough to show a value whole. The form measures what each
// field needs in its fonts and places the fields from the layout's own arrangement with
// these functions, so no sequence of font changes can wear the layout away; a page that
// then needs more room than its pane gives scrolls rather than cutting a field.

#include "mainwin/form_stretch.h"

#include <QSize>

#include <vector>

namespace numora::mainwin {

// What the fonts ask of one field, measured in the fonts it shows.
struct FieldNeeds {
    int labelWidth = 0; // the label's whole text
    // The narrowest box that shows a typical value whole; 0 for a text of any length,
    // which shows its start.
    int boxWidth = 0;
};

// Between a label standing left of its box and the box.
inline constexpr int kLabelGap = 4;
// Below the lowest field of a page squeezed to its minimum.
inline constexpr int kPageMargin = 8;

struct FittedPage {
    StretchPage fields;
    QSize restSize;    // the page size the fields are placed for
    QSize minimumSize; // smaller than this, the page scrolls
};

// The layout's page (its fields in field order, placed for `designSize`) fitted to
// `needs` (one per field) and to one-line boxes `lineHeight` high: rows grow (reflowPage),
// labels take their texts' widths, the boxes of one column whose labels stand left of
// them start after the widest of those labels and keep their right edge, and a box is
// at least as wide as its value needs. Whatever stands right of a box that grew, beside
// it, moves right by as much with its label, so no two fields overlap.
FittedPage fitPage(const StretchPage &design, const std::vector<FieldNeeds> &needs, int lineHeight,
                   QSize designSize);

// The size a page takes in a viewport: the viewport, but never below its minimum.
QSize shownPageSize(const FittedPage &page, QSize viewport);
// The fields placed on the page shown in `viewport`: stretched from the rest size.
StretchPage placePage(const FittedPage &page, QSize viewport);

} // namespace numora::mainwin
