// The record form's pages fitted to their fonts, over the product layout: at every size
// the Fonts page offers, each box is as high as its line and as wide as its value needs,
// each label shows whole, nothing overlaps, and the page scrolls rather than squeezing a
// field when the pane is smaller than the fields need.

#include "geometry_printers.h"
#include "mainwin/coin_layout.h"
#include "mainwin/form_fit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace numora::mainwin;

namespace {

// An 11-pixel label font measures 5 to 6 pixels a character, depending on the font the
// system gives for Arial.
constexpr int kLabelCharWidth = 6;
constexpr int kNarrowLabelCharWidth = 4;
constexpr int kLabelHeight = 13; // an 11-pixel line

StretchKind stretchKindOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Memo: return StretchKind::MultiLine;
    case ControlKind::Picture: return StretchKind::Picture;
    default: return StretchKind::OneLine;
    }
}

// A one-line font of `points`, as a box measures it: its line, and the width of a value of
// `characters` characters with the frame and a button.
struct LineFont {
    int points;
    int pixels() const { return int(std::lround(points * 96.0 / 72.0)); }
    int lineHeight() const { return int(std::lround(pixels() * 1.15)) + 8; }
    int valueWidth(int characters) const { return int(std::lround(characters * pixels() * 0.56)) + 26; }
};

struct LayoutPage {
    std::vector<const FieldLayout *> layouts;
    StretchPage fields;
};

std::vector<LayoutPage> layoutPages(const QStringList &labels = coinFieldLabels(), int labelCharWidth = kLabelCharWidth)
{
    std::vector<LayoutPage> pages(size_t(coinLayout().pageCaptions.size()));
    for (const FieldLayout &field : coinLayout().fields) {
        LayoutPage &page = pages[size_t(field.page)];
        page.layouts.push_back(&field);
        const int labelWidth = int(labels.value(field.number - 1).size()) * labelCharWidth;
        page.fields.push_back({stretchKindOf(field.kind), field.box, QRect(field.labelAt, QSize(labelWidth, kLabelHeight))});
    }
    return pages;
}

std::vector<FieldNeeds> needsOf(const LayoutPage &page, const LineFont &font, const QStringList &labels,
                                int labelCharWidth = kLabelCharWidth)
{
    std::vector<FieldNeeds> needs;
    for (const FieldLayout *field : page.layouts) {
        FieldNeeds &need = needs.emplace_back();
        need.labelWidth = int(labels.value(field->number - 1).size()) * labelCharWidth;
        if (field->kind == ControlKind::Currency)
            need.boxWidth = font.valueWidth(field->numberFormat.endsWith("0000") ? 8 : 6);
        else if (field->kind == ControlKind::Date)
            need.boxWidth = font.valueWidth(10);
    }
    return needs;
}

int rightOf(const QRect &rect) { return rect.left() + rect.width(); }
int bottomOf(const QRect &rect) { return rect.top() + rect.height(); }

// Each field shows whole on a page of `size`: boxes at their needs, labels as long as
// their texts, nothing over anything else, everything inside the page.
void expectWhole(const LayoutPage &page, const StretchPage &placed, const std::vector<FieldNeeds> &needs,
                 int lineHeight, QSize size)
{
    for (size_t i = 0; i < placed.size(); ++i) {
        const int number = page.layouts[i]->number;
        const StretchField &field = placed[i];
        EXPECT_GE(field.control.width(), needs[i].boxWidth) << number;
        if (field.kind == StretchKind::OneLine) {
            EXPECT_GE(field.control.height(), lineHeight) << number;
        }
        EXPECT_EQ(field.label.width(), needs[i].labelWidth) << number;
        EXPECT_LE(rightOf(field.control), size.width()) << number;
        EXPECT_LE(rightOf(field.label), size.width()) << number;
        EXPECT_LE(bottomOf(field.control), size.height()) << number;
        for (size_t j = 0; j < placed.size(); ++j) {
            const int other = page.layouts[j]->number;
            EXPECT_FALSE(field.label.intersects(placed[j].control)) << "label " << number << " and box " << other;
            if (j > i) {
                EXPECT_FALSE(field.control.intersects(placed[j].control)) << number << " and " << other;
                EXPECT_FALSE(field.label.intersects(placed[j].label)) << "labels " << number << " and " << other;
            }
        }
    }
}

// The sizes the font dialog of the Fonts page offers from 8 points up.
const int kOfferedSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

TEST(FormFit, AtEveryOfferedSizeEveryFieldShowsWholeWhateverThePaneGives)
{
    const QStringList labels = coinFieldLabels();
    const QSize designSize = coinLayout().designPageSize;
    for (const int points : kOfferedSizes) {
        const LineFont font{points};
        for (const LayoutPage &page : layoutPages()) {
            SCOPED_TRACE(::testing::Message() << points << " pt, page of field " << page.layouts.front()->number);
            const std::vector<FieldNeeds> needs = needsOf(page, font, labels);
            const FittedPage fitted = fitPage(page.fields, needs, font.lineHeight(), designSize);
            EXPECT_GE(fitted.minimumSize.width(), designSize.width());
            for (const QSize viewport : {QSize(120, 90), fitted.minimumSize, designSize, QSize(700, 900)}) {
                SCOPED_TRACE(::testing::Message() << "viewport " << viewport.width() << " x " << viewport.height());
                const QSize shown = shownPageSize(fitted, viewport);
                EXPECT_EQ(shown, viewport.expandedTo(fitted.minimumSize));
                expectWhole(page, placePage(fitted, viewport), needs, font.lineHeight(), shown);
            }
        }
    }
}

// The page of Weight, Silver and Gold: at 18 points each of the three boxes shows
// "888.8888" and they stay in one row, left to right.
TEST(FormFit, ARowOfNumbersWidensAndKeepsItsOrder)
{
    const LayoutPage page = layoutPages()[1];
    const LineFont font{18};
    const std::vector<FieldNeeds> needs = needsOf(page, font, coinFieldLabels());
    const StretchPage fitted = fitPage(page.fields, needs, font.lineHeight(), coinLayout().designPageSize).fields;
    const QRect weight = fitted[5].control, silver = fitted[6].control, gold = fitted[7].control;
    ASSERT_GT(font.valueWidth(8), page.fields[5].control.width()) << "the layout's box is too narrow";
    EXPECT_EQ(weight.top(), silver.top());
    EXPECT_EQ(silver.top(), gold.top());
    EXPECT_LT(rightOf(weight), silver.left());
    EXPECT_LT(rightOf(silver), gold.left());
    // Each keeps the gap the layout left before it.
    EXPECT_EQ(silver.left() - rightOf(weight), page.fields[6].control.left() - rightOf(page.fields[5].control));
    EXPECT_EQ(fitted[7].label.left() - gold.left(), page.fields[7].label.left() - page.fields[7].control.left());
}

// Labels left of their boxes: the boxes of a column start after the longest of them and
// keep their right edge; a label above its box only takes its text's width.
TEST(FormFit, BoxesBesideLongLabelsStartAfterThem)
{
    const struct {
        const char *name;
        int labelCharWidth;
        QString category; // the label of field 12
        int boxLeft;      // of the column of fields 11 to 15
    } cases[] = {
        {"a narrow font leaves the layout's place", kNarrowLabelCharWidth, "Category:", 74},
        {"a wider font moves the column after \"Metal Content:\"", kLabelCharWidth, "Category:",
         6 + 14 * kLabelCharWidth + kLabelGap},
        {"a longer label moves it further", kLabelCharWidth, "Category of the coin:", 6 + 21 * kLabelCharWidth + kLabelGap},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList labels = coinFieldLabels();
        labels[11] = c.category;
        const LayoutPage page = layoutPages(labels, c.labelCharWidth)[1];
        const std::vector<FieldNeeds> needs = needsOf(page, LineFont{8}, labels, c.labelCharWidth);
        const StretchPage fitted = fitPage(page.fields, needs, 0, coinLayout().designPageSize).fields;
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(fitted[i].control.left(), c.boxLeft) << page.layouts[i]->number;
            EXPECT_EQ(rightOf(fitted[i].control), rightOf(page.fields[i].control)) << page.layouts[i]->number;
            EXPECT_LE(rightOf(fitted[i].label) + kLabelGap, fitted[i].control.left()) << page.layouts[i]->number;
        }
        EXPECT_EQ(fitted[5].control, page.fields[5].control) << "Weight under its label";
    }
}

// Fonts no larger than the layout was made for leave it as it is.
TEST(FormFit, SmallFontsKeepTheLayoutsPlaces)
{
    const QSize designSize = coinLayout().designPageSize;
    for (const LayoutPage &page : layoutPages(coinFieldLabels(), kNarrowLabelCharWidth)) {
        const FittedPage fitted =
            fitPage(page.fields, needsOf(page, LineFont{6}, coinFieldLabels(), kNarrowLabelCharWidth), 20, designSize);
        EXPECT_EQ(fitted.fields, page.fields);
        EXPECT_EQ(fitted.restSize, designSize);
        EXPECT_LE(fitted.minimumSize.height(), designSize.height());
    }
}

} // namespace
