#pragma once
// Pages to a printer the user chose. The printer prints the whole sheet, so (0,0) is the
// sheet's corner as on every other surface; the printer's own unprintable edge is its
// business, not the layout's.

#include "print/streaming_surface.h"

#include <QPainter>

class QPrinter;

namespace numora::print {

class PrinterSurface : public StreamingSurface {
public:
    explicit PrinterSurface(QPrinter &printer);
    ~PrinterSurface() override;

private:
    [[nodiscard]] bool openDevice() override;
    [[nodiscard]] bool deliverPage(const RecordedPage &page) override;
    [[nodiscard]] bool closeDevice() override;
    void abandonDevice() override;

    [[nodiscard]] bool printerIsSound();

    QPrinter &printer_;
    QPainter painter_;
    int pagesDelivered_ = 0;
};

} // namespace numora::print
