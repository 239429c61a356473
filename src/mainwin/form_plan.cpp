#include "mainwin/form_plan.h"

#include <algorithm>
#include <numeric>

namespace numora::mainwin {

FormPlan planForm(const FormLayout &layout)
{
    FormPlan plan;
    const int pageCount = int(layout.pageCaptions.size());
    for (const FieldLayout &field : layout.fields)
        if (field.number > 0 && field.page >= 0 && field.page < pageCount)
            plan.fields.push_back(field);

    for (int page = 0; page < pageCount; ++page) {
        const auto onPage = [page](const FieldLayout &field) { return field.page == page; };
        if (std::any_of(plan.fields.begin(), plan.fields.end(), onPage))
            plan.pages.push_back(page);
        for (size_t i = 0; i < plan.fields.size(); ++i)
            if (onPage(plan.fields[i]) && plan.fields[i].kind == ControlKind::Date)
                plan.dateFields.push_back(int(i));
    }

    // Equal numbers keep their layout order.
    std::vector<int> byNumber(plan.fields.size());
    std::iota(byNumber.begin(), byNumber.end(), 0);
    std::stable_sort(byNumber.begin(), byNumber.end(),
                     [&](int a, int b) { return plan.fields[size_t(a)].number < plan.fields[size_t(b)].number; });
    plan.positions.resize(plan.fields.size());
    for (size_t position = 0; position < byNumber.size(); ++position)
        plan.positions[size_t(byNumber[position])] = int(position);
    return plan;
}

} // namespace numora::mainwin
