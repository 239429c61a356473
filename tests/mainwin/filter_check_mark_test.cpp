// The check mark of "Set Filter": where its three points fall in a row of the list.

#include "mainwin/filter_check_mark.h"
#include "mainwin/geometry_printers.h"

#include <gtest/gtest.h>

namespace numora::mainwin {
namespace {

inline void PrintTo(const QPoint &point, std::ostream *out) { *out << '(' << point.x() << ", " << point.y() << ')'; }

struct MarkCase {
    QRect item;
    std::array<QPoint, 3> points;
};

TEST(FilterCheckMarkTest, RunsFromTheLeftMiddleDownAndUpToTheTopRight)
{
    const MarkCase cases[] = {
        {QRect(0, 0, 120, 16), {QPoint(2, 8), QPoint(8, 14), QPoint(15, 2)}},
        // An odd height rounds its halves down; the rows below the first are offset.
        {QRect(10, 20, 200, 15), {QPoint(12, 27), QPoint(17, 33), QPoint(24, 22)}},
    };
    for (const MarkCase &c : cases)
        EXPECT_EQ(filterCheckMark(c.item), c.points) << "item " << testing::PrintToString(c.item);
}

TEST(FilterCheckMarkTest, StaysInsideItsRowWhateverTheFontHeight)
{
    for (int height = 6; height <= 48; ++height) {
        const QRect item(4, 100, 160, height);
        for (const QPoint &point : filterCheckMark(item))
            EXPECT_TRUE(item.contains(point)) << "height " << height << " point " << testing::PrintToString(point);
    }
}

} // namespace
} // namespace numora::mainwin
