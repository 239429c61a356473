#include "print/streaming_surface.h"

namespace numora::print {

bool StreamingSurface::beginDocument(const SheetSetup &sheet)
{
    sheet_ = sheet;
    error_.clear();
    return openDevice();
}

void StreamingSurface::beginPage()
{
    page_.sheet = sheet_.inches;
    page_.items.clear();
}

bool StreamingSurface::endPage()
{
    const bool delivered = deliverPage(page_);
    // clear() keeps the capacity: the next page reuses the storage of this one.
    page_.items.clear();
    return delivered;
}

bool StreamingSurface::endDocument() { return closeDevice(); }

void StreamingSurface::abandonDocument()
{
    page_.items.clear();
    abandonDevice();
}

void StreamingSurface::text(const TextRun &run) { page_.items.emplace_back(run); }

void StreamingSurface::line(const LineItem &line) { page_.items.emplace_back(line); }

void StreamingSurface::picture(const PictureItem &picture) { page_.items.emplace_back(picture); }

void StreamingSurface::shade(const ShadeItem &shade) { page_.items.emplace_back(shade); }

} // namespace numora::print
