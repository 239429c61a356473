#pragma once
// A surface that counts pages and keeps none: what a printout costs without any device,
// the layout alone.

#include "print/streaming_surface.h"

namespace numora::print {

class DiscardingSurface : public StreamingSurface {
public:
    int pageCount() const { return pages_; }

private:
    [[nodiscard]] bool openDevice() override
    {
        pages_ = 0;
        return true;
    }
    [[nodiscard]] bool deliverPage(const RecordedPage &) override
    {
        ++pages_;
        return true;
    }

    int pages_ = 0;
};

} // namespace numora::print
