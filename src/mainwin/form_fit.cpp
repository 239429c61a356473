#include "mainwin/form_fit.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace numora::mainwin {

namespace {

int rightOf(const QRect &rect) { return rect.left() + rect.width(); }
int bottomOf(const QRect &rect) { return rect.top() + rect.height(); }

bool spansOverlap(const QRect &a, const QRect &b) { return a.top() < bottomOf(b) && b.top() < bottomOf(a); }

// The rows a field's box will take once the page is stretched: a picture sharing its
// page reaches down to the bottom of the field before it (stretchPage).
QRect rowsTaken(const StretchPage &page, size_t i)
{
    QRect box = page[i].control;
    if (page[i].kind == StretchKind::Picture && page.size() > 1 && i > 0)
        box.setBottom(std::max(box.bottom(), page[i - 1].control.bottom()));
    return box;
}

// A label left of its box, in the box's row, rather than above it.
bool labelBeside(const StretchField &field)
{
    const QRect &label = field.label;
    const QRect &box = field.control;
    const int middle = label.top() + label.height() / 2;
    return !label.isEmpty() && label.left() < box.left() && middle >= box.top() && middle < bottomOf(box);
}

// How far the boxes of each column (by their left edge) start later so that the labels
// beside them show whole.
std::map<int, int> columnInsets(const StretchPage &page)
{
    std::map<int, int> insets;
    for (const StretchField &field : page) {
        if (!labelBeside(field))
            continue;
        const int needed = rightOf(field.label) + kLabelGap - field.control.left();
        int &inset = insets[field.control.left()];
        inset = std::max(inset, needed);
    }
    return insets;
}

// The fields from left to right; what stands left of a field is placed before it.
std::vector<size_t> leftToRight(const StretchPage &page)
{
    std::vector<size_t> order(page.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&page](size_t a, size_t b) { return page[a].control.left() < page[b].control.left(); });
    return order;
}

void widenAndPush(StretchPage &page, const std::vector<FieldNeeds> &needs)
{
    const StretchPage before = page;
    const std::map<int, int> insets = columnInsets(before);
    std::vector<int> push(page.size(), 0); // how far each box's right edge moved
    const std::vector<size_t> order = leftToRight(before);
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t j = order[k];
        const QRect &was = before[j].control;
        int shift = 0;
        for (size_t earlier = 0; earlier < k; ++earlier) {
            const size_t i = order[earlier];
            if (rightOf(before[i].control) <= was.left() && spansOverlap(rowsTaken(before, i), rowsTaken(before, j)))
                shift = std::max(shift, push[i]);
        }
        const auto column = insets.find(was.left());
        const int inset = labelBeside(before[j]) && column != insets.end() ? column->second : 0;
        StretchField &field = page[j];
        field.label.translate(shift, 0);
        const int width = std::max(was.width() - inset, j < needs.size() ? needs[j].boxWidth : 0);
        field.control = QRect(was.left() + shift + inset, was.top(), width, was.height());
        push[j] = rightOf(field.control) - rightOf(was);
    }
}

// How far right and down the fields reach, labels included.
QSize extentOf(const StretchPage &page)
{
    QSize extent;
    for (const StretchField &field : page)
        extent = extent.expandedTo(QSize(std::max(rightOf(field.control), rightOf(field.label)),
                                         std::max(bottomOf(field.control), bottomOf(field.label))));
    return extent;
}

// The page's extent with its multi-line fields and a lone picture one line high.
int squeezedHeight(const StretchPage &page, int restWidth)
{
    return extentOf(stretchPage(page, {restWidth, 0}, {0, -(1 << 20)})).height() + kPageMargin;
}

} // namespace

FittedPage fitPage(const StretchPage &design, const std::vector<FieldNeeds> &needs, int lineHeight, QSize designSize)
{
    FittedPage fitted;
    fitted.fields = reflowPage(design, lineHeight);
    for (size_t i = 0; i < fitted.fields.size() && i < needs.size(); ++i)
        if (needs[i].labelWidth > 0 && !fitted.fields[i].label.isEmpty())
            fitted.fields[i].label.setWidth(needs[i].labelWidth);
    widenAndPush(fitted.fields, needs);

    // The page grows by as much as its fields reach further than the layout placed
    // them, so the layout's own margins stay.
    const QSize grown = extentOf(fitted.fields) - extentOf(design);
    fitted.restSize = designSize + grown.expandedTo(QSize(0, 0));
    // Narrower than the rest size would take width from boxes that need it.
    fitted.minimumSize = QSize(fitted.restSize.width(), squeezedHeight(fitted.fields, fitted.restSize.width()));
    return fitted;
}

QSize shownPageSize(const FittedPage &page, QSize viewport) { return viewport.expandedTo(page.minimumSize); }

StretchPage placePage(const FittedPage &page, QSize viewport)
{
    const QSize shown = shownPageSize(page, viewport);
    return stretchPage(page.fields, shown, shown - page.restSize);
}

} // namespace numora::mainwin
