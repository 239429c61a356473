// What the record form makes of a layout: which pages get a tab, where each field is
// bound, and the order date.dat keeps the date formats in.

#include "mainwin/form_plan.h"

#include <gtest/gtest.h>

namespace numora::mainwin {
namespace {

FieldLayout field(int number, int page, ControlKind kind = ControlKind::Text)
{
    FieldLayout layout;
    layout.number = number;
    layout.page = page;
    layout.kind = kind;
    return layout;
}

std::vector<int> numbers(const FormPlan &plan)
{
    std::vector<int> byPosition(plan.fields.size());
    for (size_t i = 0; i < plan.fields.size(); ++i)
        byPosition[size_t(plan.positions[i])] = plan.fields[i].number;
    return byPosition;
}

TEST(FormPlan, BindsFieldsByNumberOnThePagesThatHoldThem)
{
    struct Case {
        const char *what;
        std::vector<FieldLayout> fields;
        std::vector<int> pages;
        std::vector<int> numbersByPosition;
    };
    const Case cases[] = {
        {"fields listed in number order", {field(1, 0), field(2, 0), field(3, 1)}, {0, 1}, {1, 2, 3}},
        {"a layout that lists the second page first", {field(3, 1), field(1, 0), field(2, 0)}, {0, 1}, {1, 2, 3}},
        {"a number the layout skips leaves no gap", {field(1, 0), field(4, 0), field(2, 1)}, {0, 1}, {1, 2, 4}},
        {"a page without fields gets no tab", {field(1, 0), field(2, 2)}, {0, 2}, {1, 2}},
        {"no field number, or a page the layout does not have", {field(0, 0), field(1, 0), field(2, 7), field(3, -1)},
         {0}, {1}},
        {"one number twice keeps the layout's order", {field(2, 1), field(1, 0), field(2, 0)}, {0, 1}, {1, 2, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FormPlan plan = planForm({{"Part 1", "Part 2", "Part 3"}, {}, c.fields});
        EXPECT_EQ(plan.pages, c.pages);
        EXPECT_EQ(numbers(plan), c.numbersByPosition);
    }
    const FormPlan twice = planForm({{"Part 1", "Part 2"}, {}, {field(2, 1), field(1, 0), field(2, 0)}});
    EXPECT_EQ(twice.fields[size_t(twice.positions[1])].page, 1) << "the first listed of the two comes first";
}

// date.dat keeps one format per date field in the order found page by page, whatever
// order the layout lists them in or their numbers take.
TEST(FormPlan, DateFieldsAreCountedPageByPage)
{
    const FormLayout layout{{"Part 1", "Part 2"},
                            {},
                            {field(9, 1, ControlKind::Date), field(5, 0, ControlKind::Text),
                             field(7, 0, ControlKind::Date), field(2, 1, ControlKind::Date),
                             field(3, 0, ControlKind::Date)}};
    const FormPlan plan = planForm(layout);
    std::vector<int> dates;
    for (const int index : plan.dateFields)
        dates.push_back(plan.fields[size_t(index)].number);
    EXPECT_EQ(dates, (std::vector<int>{7, 3, 9, 2}));
}

} // namespace
} // namespace numora::mainwin
