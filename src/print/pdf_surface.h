#pragma once
// Pages into a PDF file. The file appears only when the document ends well: until then
// it is written beside its final name and a cancelled or failed printout removes it,
// leaving whatever file had that name before untouched.

#include "print/streaming_surface.h"

#include <QPainter>

#include <memory>

class QPdfWriter;
namespace numora {
class WholeFileWriter;
}

namespace numora::print {

class PdfSurface : public StreamingSurface {
public:
    explicit PdfSurface(const QString &path);
    ~PdfSurface() override;

private:
    [[nodiscard]] bool openDevice() override;
    [[nodiscard]] bool deliverPage(const RecordedPage &page) override;
    [[nodiscard]] bool closeDevice() override;
    void abandonDevice() override;

    // False with the file's reason once a write has failed.
    [[nodiscard]] bool fileIsSound();
    void discard();

    QString path_;
    std::unique_ptr<WholeFileWriter> file_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    int pagesDelivered_ = 0;
};

} // namespace numora::print
