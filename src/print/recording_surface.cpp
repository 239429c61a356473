#include "print/recording_surface.h"

namespace numora::print {

bool RecordingSurface::openDevice()
{
    pages_.clear();
    ended_ = false;
    abandoned_ = false;
    return true;
}

bool RecordingSurface::deliverPage(const RecordedPage &page)
{
    pages_.push_back(page);
    return true;
}

bool RecordingSurface::closeDevice()
{
    ended_ = true;
    return true;
}

void RecordingSurface::abandonDevice() { abandoned_ = true; }

template <typename Item>
std::vector<Item> RecordingSurface::itemsOf(int page) const
{
    std::vector<Item> found;
    for (const PageItem &item : pages_.at(size_t(page)).items) {
        if (const auto *wanted = std::get_if<Item>(&item))
            found.push_back(*wanted);
    }
    return found;
}

std::vector<TextRun> RecordingSurface::textRuns(int page) const { return itemsOf<TextRun>(page); }

QStringList RecordingSurface::texts(int page) const
{
    QStringList found;
    for (const TextRun &run : textRuns(page))
        found.append(run.text);
    return found;
}

std::vector<LineItem> RecordingSurface::lines(int page) const { return itemsOf<LineItem>(page); }

std::vector<QRectF> RecordingSurface::pictureRects(int page) const
{
    std::vector<QRectF> found;
    for (const PictureItem &picture : itemsOf<PictureItem>(page))
        found.push_back(picture.target);
    return found;
}

std::vector<ShadeItem> RecordingSurface::shades(int page) const { return itemsOf<ShadeItem>(page); }

} // namespace numora::print
