#include "mainwin/filter_check_mark.h"

namespace numora::mainwin {

std::array<QPoint, 3> filterCheckMark(const QRect &item)
{
    const int left = item.left();
    const int top = item.top();
    const int h = item.height();
    return {QPoint(left + 2, top + h / 2), QPoint(left + h / 2, top + h - 2), QPoint(left + h - 1, top + 2)};
}

} // namespace numora::mainwin
