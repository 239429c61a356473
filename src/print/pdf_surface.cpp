#include "print/pdf_surface.h"

#include "print/sheet_layout.h"
#include "core/whole_file.h"

#include <QCoreApplication>
#include <QPdfWriter>

namespace numora::print {

PdfSurface::PdfSurface(const QString &path) : path_(path) {}

PdfSurface::~PdfSurface() { discard(); }

bool PdfSurface::openDevice()
{
    discard();
    file_ = std::make_unique<WholeFileWriter>(path_);
    if (!file_->start()) {
        setErrorText(file_->failure());
        file_.reset();
        return false;
    }
    writer_ = std::make_unique<QPdfWriter>(file_.get());
    writer_->setCreator(QCoreApplication::applicationName());
    if (!writer_->setPageLayout(fullSheetLayout(sheet(), QPageSize::ExactMatch))) {
        setErrorText(QCoreApplication::translate("PdfSurface",
                                                 "The sheet size cannot be used for a PDF file."));
        discard();
        return false;
    }
    if (!painter_.begin(writer_.get())) {
        setErrorText(
            QCoreApplication::translate("PdfSurface", "The PDF file could not be started."));
        discard();
        return false;
    }
    pagesDelivered_ = 0;
    return true;
}

bool PdfSurface::deliverPage(const RecordedPage &page)
{
    // Beginning the painter opened the first page; each later one is opened here.
    if (pagesDelivered_ > 0 && !writer_->newPage()) {
        setErrorText(
            QCoreApplication::translate("PdfSurface", "The PDF file could not take another page."));
        return false;
    }
    ++pagesDelivered_;
    paintPage(painter_, page, writer_->resolution());
    return fileIsSound();
}

bool PdfSurface::closeDevice()
{
    painter_.end(); // a document of no pages is left with one blank page, as a PDF needs one
    writer_.reset();
    if (!fileIsSound())
        return false;
    if (!file_->commit()) {
        setErrorText(file_->failure());
        file_.reset();
        return false;
    }
    file_.reset();
    return true;
}

void PdfSurface::abandonDevice() { discard(); }

bool PdfSurface::fileIsSound()
{
    if (file_->failure().isEmpty())
        return true;
    setErrorText(file_->failure());
    return false;
}

void PdfSurface::discard()
{
    if (painter_.isActive())
        painter_.end();
    writer_.reset();
    if (file_)
        file_->cancel();
    file_.reset(); // removes the file written so far
}

} // namespace numora::print
