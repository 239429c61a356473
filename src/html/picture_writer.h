#pragma once
// Writes the pictures of picture fields as GIF or JPEG files while the pages are being
// written. Encoding is most of the work of a site with pictures, so it runs on up to two
// threads beside the walk over the records; each file depends only on its own picture,
// so the files are the same, byte for byte, however the work is shared.

#include "html/html_definition.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace numora::html {

class PictureWriter {
public:
    PictureWriter(QString folder, ImageFormat format);
    ~PictureWriter();
    PictureWriter(const PictureWriter &) = delete;
    PictureWriter &operator=(const PictureWriter &) = delete;

    // `stored` is the record's value (a bitmap); it is written as `name` in the folder.
    // Waits while enough pictures are queued, so memory stays bounded.
    void write(QByteArray stored, QString name);
    // Waits for every picture; returns how many could not be decoded or written.
    int finish();
    int written() const { return written_; }

private:
    struct Job {
        QByteArray stored;
        QString name;
    };
    void work();

    QString folder_;
    ImageFormat format_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    bool closing_ = false;
    int failures_ = 0;
    int written_ = 0;
    std::vector<std::thread> workers_;
};

} // namespace numora::html
