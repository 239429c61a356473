#include "scanning/scanner_worker.h"

#include "scanning/device_options.h"
#include "scanning/frame_reader.h"
#include "scanning/scanner_messages.h"

namespace numora::scanning {

void PendingJobs::add()
{
    const QMutexLocker lock(&mutex_);
    ++count_;
}

void PendingJobs::done()
{
    const QMutexLocker lock(&mutex_);
    if (--count_ == 0)
        none_.wakeAll();
}

void PendingJobs::waitUntilNone()
{
    QMutexLocker lock(&mutex_);
    while (count_ > 0)
        none_.wait(&mutex_);
}

namespace {

// Marks the job done on every way out of it.
class JobScope {
public:
    explicit JobScope(PendingJobs &pending) : pending_(pending) {}
    ~JobScope() { pending_.done(); }
    JobScope(const JobScope &) = delete;
    JobScope &operator=(const JobScope &) = delete;

private:
    PendingJobs &pending_;
};

QString quoted(const QString &name)
{
    return QStringLiteral("\"%1\"").arg(name);
}

} // namespace

void ScannerWorker::fail(SANE_Status status, const QString &action)
{
    emit failed(scannerFailure(sane_, status, action));
}

bool ScannerWorker::ensureStarted()
{
    if (started_)
        return true;
    SANE_Int version = 0;
    const SANE_Status status = sane_.init(&version, nullptr);
    if (status != SANE_STATUS_GOOD) {
        fail(status, QStringLiteral("start the scanner support (SANE)"));
        return false;
    }
    started_ = true;
    return true;
}

void ScannerWorker::listDevices()
{
    const JobScope job(pending_);
    if (!ensureStarted())
        return;
    const SANE_Device **list = nullptr;
    const SANE_Status status = sane_.getDevices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) {
        fail(status, QStringLiteral("look for scanners"));
        return;
    }
    QList<ScannerDevice> devices;
    for (const SANE_Device **device = list; device && *device; ++device)
        devices.append({QString::fromUtf8((*device)->name), QString::fromUtf8((*device)->vendor),
                        QString::fromUtf8((*device)->model), QString::fromUtf8((*device)->type)});
    emit devicesListed(devices);
}

bool ScannerWorker::ensureOpen(const QString &name)
{
    if (!ensureStarted())
        return false;
    if (handle_ && deviceName_ == name)
        return true;
    closeDevice();
    SANE_Handle handle = nullptr;
    const SANE_Status status = sane_.open(name.toUtf8().constData(), &handle);
    if (status != SANE_STATUS_GOOD) {
        fail(status, QStringLiteral("open the scanner %1").arg(quoted(name)));
        return false;
    }
    handle_ = handle;
    deviceName_ = name;
    return true;
}

void ScannerWorker::openDevice(const QString &name)
{
    const JobScope job(pending_);
    if (ensureOpen(name))
        emit deviceOpened(name, DeviceOptions(sane_, handle_).capabilities());
}

void ScannerWorker::scan(const QString &name, const ScanRequest &request, quint64 ticket)
{
    const JobScope job(pending_);
    if (!ensureOpen(name))
        return;
    SANE_Status status = DeviceOptions(sane_, handle_).apply(request);
    if (status != SANE_STATUS_GOOD) {
        fail(status, QStringLiteral("set up the scanner %1 for this scan").arg(quoted(deviceName_)));
        return;
    }
    QImage picture;
    status = FrameReader(
                 sane_, handle_, [this, ticket] { return ticket < cancelledBelow_; },
                 [this](int percent) { emit progressed(percent); })
                 .read(picture);
    if (status == SANE_STATUS_GOOD) {
        emit scanned(picture);
        return;
    }
    if (status == SANE_STATUS_CANCELLED) {
        emit scanCancelled();
        return;
    }
    // The device may be gone; the next scan opens it afresh.
    closeDevice();
    fail(status, QStringLiteral("scan with the scanner %1").arg(quoted(name)));
}

void ScannerWorker::closeDevice()
{
    if (handle_)
        sane_.close(handle_);
    handle_ = nullptr;
    deviceName_.clear();
}

void ScannerWorker::finish()
{
    closeDevice();
    if (started_)
        sane_.exit();
    started_ = false;
}

} // namespace numora::scanning
