#include "scanning/widgets/select_scanner_window.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "platform/help_key.h"
#include "scanning/scanner_session.h"
#include "scanning/scanner_worker.h"
#include "scanning/widgets/scan_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::scanning {

SelectScannerWindow::SelectScannerWindow(ScannerSession &session, const QString &settingsFolder, Prompt &prompt,
                                         QWidget *parent)
    : QDialog(parent), session_(session), choice_(settingsFolder), prompt_(prompt)
{
    setWindowTitle(QStringLiteral("Select Scanner"));
    list_ = new QListWidget(this);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    busy_ = new QProgressBar(this);
    busy_->setRange(0, 0); // SANE says nothing of how far its search is
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    refresh_ = buttons->addButton(QStringLiteral("&Refresh"), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &SelectScannerWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SelectScannerWindow::reject);
    connect(refresh_, &QPushButton::clicked, this, &SelectScannerWindow::refresh);
    connect(list_, &QListWidget::itemDoubleClicked, this, &SelectScannerWindow::accept);
    connect(session_.worker(), &ScannerWorker::devicesListed, this, &SelectScannerWindow::listed);
    connect(session_.worker(), &ScannerWorker::failed, this, &SelectScannerWindow::searchFailed);

    auto *column = new QVBoxLayout(this);
    auto *listLabel = new QLabel(QStringLiteral("&Scanners:"), this);
    listLabel->setBuddy(list_);
    column->addWidget(listLabel);
    column->addWidget(list_, 1);
    column->addWidget(status_);
    column->addWidget(busy_);
    column->addWidget(buttons);
    platform::setHelpContext(*this, help::Scanning);
    refresh();
}

QString SelectScannerWindow::statusText() const
{
    return status_->text();
}

void SelectScannerWindow::refresh()
{
    if (searching_)
        return;
    setSearching(true);
    session_.listDevices();
}

void SelectScannerWindow::setSearching(bool searching)
{
    searching_ = searching;
    busy_->setVisible(searching);
    refresh_->setEnabled(!searching);
    ok_->setEnabled(!searching && list_->count() > 0);
    if (searching)
        status_->setText(QStringLiteral("Looking for scanners..."));
}

void SelectScannerWindow::listed(const QList<ScannerDevice> &devices)
{
    if (!searching_)
        return;
    const QString chosen = choice_.read();
    list_->clear();
    for (const ScannerDevice &device : devices) {
        auto *item = new QListWidgetItem(device.label(), list_);
        item->setData(Qt::UserRole, device.name);
        if (device.name == chosen || list_->count() == 1)
            list_->setCurrentItem(item);
    }
    setSearching(false);
    status_->setText(devices.isEmpty() ? QString(kNoScannerText).replace(u'\r', u'\n') : QString());
}

void SelectScannerWindow::searchFailed(const ScannerFailure &failure)
{
    if (!searching_)
        return;
    setSearching(false);
    status_->setText(QString(kNoScannerText).replace(u'\r', u'\n'));
    prompt_.inform(failure.text, MessageKind::Error, failure.detail);
}

void SelectScannerWindow::accept()
{
    const QListWidgetItem *item = list_->currentItem();
    if (searching_ || !item)
        return;
    if (!choice_.write(item->data(Qt::UserRole).toString())) {
        prompt_.inform(QStringLiteral("The chosen scanner could not be kept in\r%1").arg(choice_.path()),
                       MessageKind::Error);
        return;
    }
    QDialog::accept();
}

} // namespace numora::scanning
