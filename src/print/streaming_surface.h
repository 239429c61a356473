#pragma once
// The common part of every surface that hands whole pages to a device: it records the
// page being drawn and, when the page ends, gives it to the device and drops it, so a
// printout of any length holds one page. A device implements the hooks below.

#include "print/print_surface.h"

namespace numora::print {

class StreamingSurface : public PrintSurface {
public:
    [[nodiscard]] bool beginDocument(const SheetSetup &sheet) final;
    void beginPage() final;
    [[nodiscard]] bool endPage() final;
    [[nodiscard]] bool endDocument() final;
    void abandonDocument() final;

    void text(const TextRun &run) final;
    void line(const LineItem &line) final;
    void picture(const PictureItem &picture) final;
    void shade(const ShadeItem &shade) final;

    QString errorText() const final { return error_; }

protected:
    const SheetSetup &sheet() const { return sheet_; }
    // A failing hook says why here before it answers false.
    void setErrorText(const QString &text) { error_ = text; }

    [[nodiscard]] virtual bool openDevice() { return true; }
    [[nodiscard]] virtual bool deliverPage(const RecordedPage &page) = 0;
    [[nodiscard]] virtual bool closeDevice() { return true; }
    virtual void abandonDevice() {}

private:
    SheetSetup sheet_;
    RecordedPage page_;
    QString error_;
};

} // namespace numora::print
