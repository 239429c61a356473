#pragma once
// The one object that calls SANE: it lives on the scanner thread, takes its jobs from
// ScannerSession in order and reports through its signals, which reach the window
// thread queued. SANE is not safe to call from two threads, so nothing else calls it.

#include "scanning/sane_library.h"
#include "scanning/scanner_types.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include <atomic>

namespace numora::scanning {

// Jobs handed to the worker and not yet done, so that a window closing mid-scan can
// wait for the device to come to rest.
class PendingJobs {
public:
    void add();
    void done();
    void waitUntilNone();

private:
    QMutex mutex_;
    QWaitCondition none_;
    int count_ = 0;
};

class ScannerWorker : public QObject {
    Q_OBJECT
public:
    ScannerWorker(const SaneLibrary &sane, PendingJobs &pending) : sane_(sane), pending_(pending) {}

    // Each runs on the scanner thread and ends with one of the signals below.
    void listDevices();
    void openDevice(const QString &name);
    // Opens the device first when it is not the open one (or was closed by a failure).
    // `ticket` is what scanQueued() gave when the scan was handed over.
    void scan(const QString &name, const ScanRequest &request, quint64 ticket);
    // Closes the device and ends SANE: the last job of a session.
    void finish();

    // A scan is being handed over: its ticket. Tickets count up from 0.
    quint64 scanQueued() { return scansQueued_++; }
    // Every scan handed over so far stops at its next read; later ones are not touched.
    void requestCancel() { cancelledBelow_ = scansQueued_.load(); }

signals:
    void devicesListed(const QList<numora::scanning::ScannerDevice> &devices);
    void deviceOpened(const QString &name, const numora::scanning::DeviceCapabilities &capabilities);
    void progressed(int percent);
    void scanned(const QImage &picture);
    void scanCancelled();
    void failed(const numora::scanning::ScannerFailure &failure);

private:
    bool ensureStarted();
    bool ensureOpen(const QString &name);
    void closeDevice();
    void fail(SANE_Status status, const QString &action);

    const SaneLibrary &sane_;
    PendingJobs &pending_;
    std::atomic<quint64> scansQueued_{0};
    std::atomic<quint64> cancelledBelow_{0};
    bool started_ = false;
    SANE_Handle handle_ = nullptr;
    QString deviceName_;
};

} // namespace numora::scanning
