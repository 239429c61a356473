#include "scanning/widgets/scan_window.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "platform/help_key.h"
#include "scanning/scanner_session.h"
#include "scanning/scanner_worker.h"
#include "scanning/widgets/scan_preview.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::scanning {

const QString kNoScannerText =
    QStringLiteral("No scanner was found.\rCheck that it is switched on and connected; in a terminal, "
                   "\"scanimage -L\" lists the scanners SANE finds. Then choose it with Select Scanner.");

namespace {

const QString kReadyText = QStringLiteral("Press Preview, then drag a rectangle around the coin and press Scan.");
const QString kAreaText = QStringLiteral("Press Scan to scan the area in the rectangle.");

QString shown(const QString &text)
{
    return QString(text).replace(u'\r', u'\n');
}

} // namespace

ScanWindow::ScanWindow(ScannerSession &session, const QString &device, Prompt &prompt, QWidget *parent)
    : QDialog(parent), session_(session), device_(device), prompt_(prompt)
{
    setWindowTitle(QStringLiteral("Scan"));
    buildLayout();
    connectWorker();
    platform::setHelpContext(*this, help::Scanning);
    setStage(Stage::Opening);
    if (device_.isEmpty())
        session_.listDevices();
    else
        session_.openDevice(device_);
}

void ScanWindow::buildLayout()
{
    deviceName_ = new QLabel(device_, this);
    resolution_ = new QComboBox(this);
    resolution_->setObjectName(QStringLiteral("Resolution"));
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("Mode"));
    auto *settings = new QFormLayout;
    settings->addRow(QStringLiteral("Scanner:"), deviceName_);
    settings->addRow(QStringLiteral("&Resolution:"), resolution_);
    settings->addRow(QStringLiteral("Color &mode:"), mode_);

    preview_ = new ScanPreview(this);
    connect(preview_, &ScanPreview::areaChanged, this, [this] {
        if (stage_ == Stage::Ready)
            status_->setText(kAreaText);
    });
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);

    auto *buttons = new QDialogButtonBox(this);
    previewButton_ = buttons->addButton(QStringLiteral("&Preview"), QDialogButtonBox::ActionRole);
    scanButton_ = buttons->addButton(QStringLiteral("&Scan"), QDialogButtonBox::ActionRole);
    cancelButton_ = buttons->addButton(QDialogButtonBox::Cancel);
    scanButton_->setDefault(true);
    connect(previewButton_, &QPushButton::clicked, this, [this] { startScan(Stage::Previewing); });
    connect(scanButton_, &QPushButton::clicked, this, [this] { startScan(Stage::Scanning); });
    connect(cancelButton_, &QPushButton::clicked, this, &ScanWindow::cancelPressed);

    auto *column = new QVBoxLayout(this);
    column->addLayout(settings);
    column->addWidget(preview_, 1);
    column->addWidget(status_);
    column->addWidget(progress_);
    column->addWidget(buttons);
}

void ScanWindow::connectWorker()
{
    ScannerWorker *worker = session_.worker();
    connect(worker, &ScannerWorker::devicesListed, this, &ScanWindow::deviceFound);
    connect(worker, &ScannerWorker::deviceOpened, this, &ScanWindow::deviceOpened);
    connect(worker, &ScannerWorker::progressed, progress_, &QProgressBar::setValue);
    connect(worker, &ScannerWorker::scanned, this, &ScanWindow::scanned);
    connect(worker, &ScannerWorker::scanCancelled, this, [this] { setStage(Stage::Ready); });
    connect(worker, &ScannerWorker::failed, this, &ScanWindow::failed);
}

QString ScanWindow::statusText() const
{
    return status_->text();
}

void ScanWindow::deviceFound(const QList<ScannerDevice> &devices)
{
    if (devices.isEmpty()) {
        setStage(Stage::Unusable);
        status_->setText(shown(kNoScannerText));
        return;
    }
    device_ = devices.front().name;
    deviceName_->setText(devices.front().label());
    session_.openDevice(device_);
}

void ScanWindow::deviceOpened(const QString &name, const DeviceCapabilities &capabilities)
{
    if (name != device_)
        return;
    capabilities_ = capabilities;
    resolution_->clear();
    for (int dpi : capabilities.resolutions)
        resolution_->addItem(QStringLiteral("%1 dpi").arg(dpi), dpi);
    resolution_->setCurrentIndex(capabilities.resolutions.indexOf(defaultResolution(capabilities.resolutions)));
    mode_->clear();
    mode_->addItems(capabilities.modes);
    // A coin's colour matters to a collector; the device's own first choice otherwise.
    const int colour = capabilities.modes.indexOf(QStringLiteral("Color"));
    if (colour >= 0)
        mode_->setCurrentIndex(colour);
    preview_->setBed(capabilities.bed);
    setStage(Stage::Ready);
}

ScanRequest ScanWindow::request(const ScanArea &area, int dpi) const
{
    return {area, dpi, mode_->currentText()};
}

void ScanWindow::startScan(Stage stage)
{
    if (stage_ != Stage::Ready)
        return;
    const bool previewing = stage == Stage::Previewing;
    const int dpi = previewing ? previewResolution(capabilities_.resolutions) : resolution_->currentData().toInt();
    session_.scan(device_, request(previewing ? ScanArea{} : preview_->area(), dpi));
    setStage(stage);
}

void ScanWindow::scanned(const QImage &picture)
{
    const Stage finished = stage_;
    setStage(Stage::Ready);
    if (finished == Stage::Previewing) {
        preview_->setPreview(picture);
        return;
    }
    if (finished == Stage::Scanning) {
        picture_ = picture;
        accept();
    }
}

void ScanWindow::failed(const ScannerFailure &failure)
{
    const bool opening = stage_ == Stage::Opening;
    setStage(opening ? Stage::Unusable : Stage::Ready);
    if (opening)
        status_->setText(shown(kNoScannerText));
    prompt_.inform(failure.text, MessageKind::Error, failure.detail);
}

void ScanWindow::setStage(Stage stage)
{
    stage_ = stage;
    const bool ready = stage == Stage::Ready;
    const bool busy = stage == Stage::Previewing || stage == Stage::Scanning;
    previewButton_->setEnabled(ready);
    scanButton_->setEnabled(ready);
    resolution_->setEnabled(ready);
    mode_->setEnabled(ready);
    preview_->setEnabled(ready);
    progress_->setVisible(busy);
    if (busy)
        progress_->setValue(0);
    if (stage == Stage::Opening)
        status_->setText(QStringLiteral("Opening the scanner..."));
    else if (ready)
        status_->setText(preview_->area().isEmpty() ? kReadyText : kAreaText);
    else if (busy)
        status_->setText(stage == Stage::Previewing ? QStringLiteral("Scanning the whole bed...")
                                                    : QStringLiteral("Scanning..."));
}

void ScanWindow::cancelPressed()
{
    if (stage_ == Stage::Previewing || stage_ == Stage::Scanning)
        session_.cancel();
    else
        reject();
}

void ScanWindow::reject()
{
    if (stage_ == Stage::Previewing || stage_ == Stage::Scanning) {
        session_.cancel();
        session_.waitUntilIdle();
    }
    picture_ = {};
    QDialog::reject();
}

} // namespace numora::scanning
