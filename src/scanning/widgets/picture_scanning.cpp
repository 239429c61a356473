#include "scanning/widgets/picture_scanning.h"

#include "scanning/scanner_choice.h"
#include "scanning/scanner_session.h"
#include "scanning/widgets/scan_window.h"
#include "scanning/widgets/select_scanner_window.h"

namespace numora::scanning {

QString scanningUnavailableReason()
{
    return ScannerSession::shared().unavailableReason();
}

std::optional<QImage> scanPicture(QWidget *parent, const QString &settingsFolder, Prompt &prompt)
{
    ScanWindow window(ScannerSession::shared(), ScannerChoice(settingsFolder).read(), prompt, parent);
    if (window.exec() != QDialog::Accepted || window.picture().isNull())
        return std::nullopt;
    return window.picture();
}

void selectScanner(QWidget *parent, const QString &settingsFolder, Prompt &prompt)
{
    SelectScannerWindow window(ScannerSession::shared(), settingsFolder, prompt, parent);
    window.exec();
}

} // namespace numora::scanning
