#include "scanning/scanner_messages.h"

namespace numora::scanning {

namespace {

QString advice(SANE_Status status)
{
    switch (status) {
    case SANE_STATUS_DEVICE_BUSY:
        return QStringLiteral("The scanner is in use by another program: wait until it is done and try again.");
    case SANE_STATUS_JAMMED:
        return QStringLiteral("The scanner's document feeder is jammed: clear it and try again.");
    case SANE_STATUS_NO_DOCS:
        return QStringLiteral("The scanner's document feeder is empty: load it and try again.");
    case SANE_STATUS_COVER_OPEN:
        return QStringLiteral("The scanner's cover is open: close it and try again.");
    case SANE_STATUS_ACCESS_DENIED:
        return QStringLiteral("This account may not use the scanner: ask whoever looks after this computer for "
                              "access (for a USB scanner, membership of the group \"scanner\").");
    case SANE_STATUS_NO_MEM:
        return QStringLiteral("There was not enough memory: scan a smaller area or at a lower resolution.");
    case SANE_STATUS_INVAL:
        return QStringLiteral("The scanner may have been switched off or unplugged: check it, then choose it "
                              "again with Select Scanner.");
    default:
        return QStringLiteral("Check that the scanner is switched on and connected (\"scanimage -L\" in a "
                              "terminal lists the scanners SANE finds) and try again.");
    }
}

} // namespace

ScannerFailure scannerFailure(const SaneLibrary &sane, SANE_Status status, const QString &action)
{
    return {QStringLiteral("Could not %1.\r%2").arg(action, advice(status)),
            QString::fromUtf8(sane.strstatus(status))};
}

} // namespace numora::scanning
