#include "scanning/scanner_session.h"

#include "scanning/scanner_worker.h"

#include <QCoreApplication>

namespace numora::scanning {

ScannerSession::ScannerSession(const char *libraryFileName, QObject *parent)
    : QObject(parent), pending_(std::make_unique<PendingJobs>())
{
    LoadedSane loaded = loadSaneLibrary(libraryFileName);
    library_ = std::move(loaded.library);
    unavailableReason_ = loaded.failure;
    if (!library_)
        return;
    worker_ = std::make_unique<ScannerWorker>(*library_, *pending_);
    worker_->moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("scanner"));
    thread_.start();
}

ScannerSession::~ScannerSession()
{
    if (!worker_)
        return;
    worker_->requestCancel();
    QMetaObject::invokeMethod(worker_.get(), [worker = worker_.get()] { worker->finish(); }, Qt::QueuedConnection);
    thread_.quit();
    thread_.wait();
}

ScannerSession &ScannerSession::shared()
{
    static ScannerSession *session = new ScannerSession(kSaneLibraryName, QCoreApplication::instance());
    return *session;
}

template <typename Job>
void ScannerSession::post(Job job)
{
    pending_->add();
    QMetaObject::invokeMethod(worker_.get(), std::move(job), Qt::QueuedConnection);
}

void ScannerSession::listDevices()
{
    if (worker_)
        post([worker = worker_.get()] { worker->listDevices(); });
}

void ScannerSession::openDevice(const QString &name)
{
    if (worker_)
        post([worker = worker_.get(), name] { worker->openDevice(name); });
}

void ScannerSession::scan(const QString &device, const ScanRequest &request)
{
    if (!worker_)
        return;
    post([worker = worker_.get(), device, request, ticket = worker_->scanQueued()] {
        worker->scan(device, request, ticket);
    });
}

void ScannerSession::cancel()
{
    if (worker_)
        worker_->requestCancel();
}

void ScannerSession::waitUntilIdle()
{
    pending_->waitUntilNone();
}

} // namespace numora::scanning
