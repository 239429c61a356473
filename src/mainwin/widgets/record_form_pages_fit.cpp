// How the record form's pages make room for the fonts and labels they show, and place
// their fields in the viewport the pane gives them.

#include "mainwin/widgets/record_form_pages.h"

#include "editors/currency_value.h"
#include "editors/date_edit_text.h"
#include "editors/widgets/currency_edit.h"
#include "editors/widgets/date_edit.h"
#include "mainwin/field_kinds.h"
#include "mainwin/form_fit.h"
#include "mainwin/form_stretch.h"
#include "platform/line_edit_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>

#include <algorithm>

namespace numora::mainwin {

// What each field of a page needs of it in the fonts it shows now: its label whole, and
// a number or date box wide enough for a value of its format.
std::vector<FieldNeeds> RecordFormPages::needsOn(const QWidget *panel) const
{
    std::vector<FieldNeeds> needs;
    for (const FormField &field : fields_) {
        if (field.page != panel)
            continue;
        FieldNeeds &need = needs.emplace_back();
        need.labelWidth = field.label->sizeHint().width();
        if (const QString sample = typicalValue(field); !sample.isEmpty())
            need.boxWidth = platform::widthToShow(*static_cast<QLineEdit *>(field.control), sample);
    }
    return needs;
}

// Three whole digits and every decimal the format shows ("888.8888" for weights); a
// date in its field's pattern. Empty for fields whose text may run on.
QString RecordFormPages::typicalValue(const FormField &field)
{
    if (field.kind == ControlKind::Currency) {
        editors::CurrencyValue value(editors::NumberSeparators::of(QLocale()));
        value.setDisplayFormat(static_cast<editors::TCurrencyEdit *>(field.control)->displayFormat());
        value.setValue(888.8888);
        return value.shownText();
    }
    if (field.kind == ControlKind::Date) {
        const QString system = QLocale().dateFormat(QLocale::ShortFormat);
        editors::DateEditText text(static_cast<editors::TDateEdit *>(field.control)->datePattern(),
                                   editors::separatorFromSystemFormat(system));
        text.setDate(QDate(2000, 12, 28));
        return text.text();
    }
    return {};
}

// The pages are always fitted from the layout's own arrangement, so no sequence of font
// or label changes, nor of resizes (a hidden page is even sized 0 x 0), can wear the
// fields' places away.
void RecordFormPages::fit()
{
    if (design_.empty())
        return; // still building the pages
    int lineHeight = 0;
    for (const FormField &field : fields_)
        if (fieldTraits(field.kind).stretch == StretchKind::OneLine)
            lineHeight = std::max({lineHeight, field.control->sizeHint().height(), field.control->minimumHeight()});
    fitted_.clear();
    for (size_t p = 0; p < pages_.size() && p < design_.size(); ++p)
        fitted_.push_back(fitPage(design_[p], needsOn(pages_[p]->panel), lineHeight, designPageSize_));
    if (auto *shown = qobject_cast<QScrollArea *>(currentWidget()))
        placeAll(shown->viewport()->size());
}

void RecordFormPages::placeAll(QSize viewport)
{
    if (viewport.isEmpty())
        return;
    for (size_t p = 0; p < pages_.size() && p < fitted_.size(); ++p) {
        pages_[p]->panel->resize(shownPageSize(fitted_[p], viewport));
        arrange(p, placePage(fitted_[p], viewport));
    }
}

std::vector<StretchPage> RecordFormPages::arrangement() const
{
    std::vector<StretchPage> pages;
    for (const auto &page : pages_) {
        StretchPage &fields = pages.emplace_back();
        for (const FormField &field : fields_)
            if (field.page == page->panel)
                fields.push_back({fieldTraits(field.kind).stretch, field.control->geometry(), field.label->geometry()});
    }
    return pages;
}

void RecordFormPages::arrange(size_t page, const StretchPage &fields)
{
    auto placed = fields.begin();
    for (const FormField &field : fields_) {
        if (field.page != pages_[page]->panel || placed == fields.end())
            continue;
        field.control->setGeometry(placed->control);
        field.label->setGeometry(placed->label);
        ++placed;
    }
}

} // namespace numora::mainwin
