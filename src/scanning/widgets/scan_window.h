#pragma once
// The "Scan" window of a picture field: the scanner's name, resolution and colour mode,
// a preview of the whole bed on which the user drags a rectangle around the coin, and
// Scan, which acquires that area. All scanner work runs on the scanner thread; the
// window only shows what it reports, so it stays responsive through a long scan.
// Closing it mid-scan cancels the scan and waits for the device to come to rest.

#include "scanning/scanner_types.h"

#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace numora {
class Prompt;
}

namespace numora::scanning {

class ScannerSession;
class ScanPreview;

class ScanWindow : public QDialog {
    Q_OBJECT
public:
    // `device` empty: the first scanner SANE finds.
    ScanWindow(ScannerSession &session, const QString &device, Prompt &prompt, QWidget *parent = nullptr);

    // The picture scanned; null unless the window was accepted.
    const QImage &picture() const { return picture_; }
    QString statusText() const;

public slots:
    void reject() override;

private:
    enum class Stage { Opening, Ready, Previewing, Scanning, Unusable };

    void buildLayout();
    void connectWorker();
    void deviceFound(const QList<ScannerDevice> &devices);
    void deviceOpened(const QString &name, const DeviceCapabilities &capabilities);
    void scanned(const QImage &picture);
    void failed(const ScannerFailure &failure);
    void startScan(Stage stage);
    void setStage(Stage stage);
    void cancelPressed();
    ScanRequest request(const ScanArea &area, int dpi) const;

    ScannerSession &session_;
    QString device_;
    Prompt &prompt_;
    Stage stage_ = Stage::Opening;
    DeviceCapabilities capabilities_;
    QImage picture_;

    QLabel *deviceName_;
    QComboBox *resolution_;
    QComboBox *mode_;
    ScanPreview *preview_;
    QLabel *status_;
    QProgressBar *progress_;
    QPushButton *previewButton_;
    QPushButton *scanButton_;
    QPushButton *cancelButton_;
};

// What the window says when SANE finds no scanner, naming the check the manual gives.
extern const QString kNoScannerText;

} // namespace numora::scanning
