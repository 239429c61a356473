#pragma once
// A surface that keeps every page, for tests: they ask what was drawn where instead of
// comparing pixels. Everything else streams; this one deliberately does not.

#include "print/streaming_surface.h"

#include <QStringList>

#include <vector>

namespace numora::print {

class RecordingSurface : public StreamingSurface {
public:
    const std::vector<RecordedPage> &pages() const { return pages_; }
    int pageCount() const { return int(pages_.size()); }
    bool documentEnded() const { return ended_; }
    bool documentAbandoned() const { return abandoned_; }

    // What one page (0-based) holds, in drawing order.
    std::vector<TextRun> textRuns(int page) const;
    QStringList texts(int page) const;
    std::vector<LineItem> lines(int page) const;
    std::vector<QRectF> pictureRects(int page) const;
    std::vector<ShadeItem> shades(int page) const;

protected:
    // A test's own surface builds on these to fail where it wants.
    [[nodiscard]] bool openDevice() override;
    [[nodiscard]] bool deliverPage(const RecordedPage &page) override;
    [[nodiscard]] bool closeDevice() override;
    void abandonDevice() override;

private:
    template <typename Item>
    std::vector<Item> itemsOf(int page) const;

    std::vector<RecordedPage> pages_;
    bool ended_ = false;
    bool abandoned_ = false;
};

} // namespace numora::print
