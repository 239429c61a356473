#include "print/widgets/printer_surface.h"

#include "print/sheet_layout.h"

#include <QCoreApplication>
#include <QPrinter>

namespace numora::print {

PrinterSurface::PrinterSurface(QPrinter &printer) : printer_(printer) {}

PrinterSurface::~PrinterSurface()
{
    if (painter_.isActive())
        abandonDevice();
}

bool PrinterSurface::openDevice()
{
    printer_.setFullPage(true);
    if (!printer_.setPageLayout(fullSheetLayout(sheet(), QPageSize::FuzzyMatch))) {
        setErrorText(QCoreApplication::translate("PrinterSurface",
                                                 "The printer cannot take sheets of this size."));
        return false;
    }
    // The job begins now, not with the first page, so a printer that refuses it says
    // so before anything is laid out.
    if (!painter_.begin(&printer_)) {
        setErrorText(QCoreApplication::translate("PrinterSurface", "The printer refused the job."));
        return false;
    }
    pagesDelivered_ = 0;
    return true;
}

bool PrinterSurface::deliverPage(const RecordedPage &page)
{
    if (pagesDelivered_ > 0 && !printer_.newPage()) {
        setErrorText(QCoreApplication::translate("PrinterSurface",
                                                 "The printer could not take another page."));
        return false;
    }
    ++pagesDelivered_;
    paintPage(painter_, page, printer_.resolution());
    return printerIsSound();
}

bool PrinterSurface::closeDevice()
{
    painter_.end();
    return printerIsSound();
}

void PrinterSurface::abandonDevice()
{
    if (!painter_.isActive())
        return;
    printer_.abort();
    painter_.end();
}

bool PrinterSurface::printerIsSound()
{
    if (printer_.printerState() != QPrinter::Error)
        return true;
    setErrorText(QCoreApplication::translate("PrinterSurface", "The printer reported an error."));
    return false;
}

} // namespace numora::print
