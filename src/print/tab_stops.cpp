#include "print/tab_stops.h"

#include "core/log_categories.h"

namespace numora::print {

void TabStops::clear()
{
    stops_.clear();
    next_ = 0;
}

void TabStops::add(const TabStop &stop, double firstLeft)
{
    double left = firstLeft;
    if (stop.position)
        left = *stop.position;
    else if (!stops_.empty())
        left = stops_.back().left + stops_.back().stop.width;
    stops_.push_back({stop, left});
}

const TabStops::Placed *TabStops::takeNext()
{
    if (next_ >= stops_.size()) {
        qCDebug(lcPrint) << "a cell beyond the last of" << stops_.size() << "tabs is not printed";
        return nullptr;
    }
    return &stops_[next_++];
}

const TabStops::Placed *TabStops::at(int number) const
{
    if (number < 1 || size_t(number) > stops_.size())
        return nullptr;
    return &stops_[size_t(number) - 1];
}

} // namespace numora::print
