#pragma once
// The window thread's side of scanning: SANE loaded (or the reason it could not be),
// and the scanner thread with its worker. Jobs are queued to the worker in order and
// return at once; the worker's signals bring the results. SANE is started on the first
// job and ended when the session ends, so a program keeps one session for its run
// (shared()); tests make their own, each with its own configuration.

#include "scanning/sane_library.h"
#include "scanning/scanner_types.h"

#include <QObject>
#include <QThread>

#include <memory>

namespace numora::scanning {

class PendingJobs;
class ScannerWorker;

class ScannerSession : public QObject {
    Q_OBJECT
public:
    explicit ScannerSession(const char *libraryFileName = kSaneLibraryName, QObject *parent = nullptr);
    // Stops a running scan and waits for the worker to close the device and end SANE.
    ~ScannerSession() override;

    // The program's session, ended with the application.
    static ScannerSession &shared();

    bool isAvailable() const { return library_ != nullptr; }
    // Why scanning is off; empty while it is available.
    const QString &unavailableReason() const { return unavailableReason_; }

    // Its signals report every job's outcome; connect to them on the window thread.
    ScannerWorker *worker() const { return worker_.get(); }

    void listDevices();
    void openDevice(const QString &name);
    void scan(const QString &device, const ScanRequest &request);
    // The scans handed over so far stop at their next read and report scanCancelled; a
    // scan handed over afterwards runs.
    void cancel();
    // Blocks until every job handed over is done: after cancel() when a window closes
    // mid-scan. A device search cannot be cut short, so do not wait behind one.
    void waitUntilIdle();

private:
    template <typename Job>
    void post(Job job);

    std::unique_ptr<SaneLibrary> library_;
    QString unavailableReason_;
    std::unique_ptr<PendingJobs> pending_;
    std::unique_ptr<ScannerWorker> worker_;
    QThread thread_;
};

} // namespace numora::scanning
