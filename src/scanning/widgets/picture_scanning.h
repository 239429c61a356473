#pragma once
// What a picture field's Scan and Select Scanner do, with the program's one scanner
// session: the Scan window for the scanner the user chose, and the Select Scanner window.

#include <QImage>
#include <QString>

#include <optional>

class QWidget;

namespace numora {
class Prompt;
}

namespace numora::scanning {

// Why Scan and Select Scanner cannot act (SANE could not be loaded); empty when they can.
QString scanningUnavailableReason();

// The picture scanned, or nothing when the user cancelled or the scan failed (the user
// has been told why).
std::optional<QImage> scanPicture(QWidget *parent, const QString &settingsFolder, Prompt &prompt);
void selectScanner(QWidget *parent, const QString &settingsFolder, Prompt &prompt);

} // namespace numora::scanning
