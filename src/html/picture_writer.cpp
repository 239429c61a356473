/*
 * Runs a small pool of threads that decode queued pictures, encode them and write each file into
 * the folder. write() adds a job under the mutex and blocks while the queue is full. Workers pop
 * jobs and count each outcome. finish() sets closing_, wakes every thread and joins them, and the
 * workers empty the queue before they stop.
 */
#include "html/picture_writer.h"

#include "editors/picture_files.h"
#include "html/page_graphics.h"
#include "html/report_folder.h"

namespace numora::html {

namespace {
constexpr size_t kMaxQueued = 32;
constexpr unsigned kMaxWorkers = 2;
} // namespace

PictureWriter::PictureWriter(QString folder, ImageFormat format) : folder_(std::move(folder)), format_(format)
{
    // hardware_concurrency() may report 0, which the clamp turns into one worker, and it never
    // gives more than two.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
    for (unsigned i = 0; i < workers; ++i)
        workers_.emplace_back([this] { work(); });
}

PictureWriter::~PictureWriter() { finish(); }

void PictureWriter::write(QByteArray stored, QString name)
{
    std::unique_lock lock(mutex_);
    // At 32 queued jobs the caller waits until a worker takes one; the worker's notify_all after
    // popping is what wakes it.
    changed_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
    queue_.push_back({std::move(stored), std::move(name)});
    changed_.notify_all();
}

int PictureWriter::finish()
{
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    for (std::thread &worker : workers_)
        worker.join();
    workers_.clear();
    // A second call, as from the destructor after an explicit finish(), finds no threads to join
    // and returns the same count.
    return failures_;
}

void PictureWriter::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
            // Reached only when closing_ is set and nothing is left, so finish() never drops
            // queued pictures.
            if (queue_.empty())
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        changed_.notify_all();
        const QByteArray encoded = encodePicture(editors::fromStoredBitmap(job.stored), format_);
        const bool ok = !encoded.isEmpty() && writeFileInFolder(folder_, job.name, encoded);
        const std::lock_guard lock(mutex_);
        ++(ok ? written_ : failures_);
    }
}

} // namespace numora::html
