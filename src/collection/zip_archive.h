#pragma once
// Read-only access to a ZIP file through libzip, for readers of programs that keep a
// collection as a ZIP. Every entry is read in chunks against a cap, counting the bytes
// actually inflated as well as the size the entry claims, so that a ZIP bomb or a header
// that lies stops at the cap instead of filling memory.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

struct zip;
struct zip_file;

namespace numora::collection {

class ZipArchive;

// One entry, streamed: a QXmlStreamReader reads the collection through it without the
// whole entry in memory. A read beyond the cap fails like a damaged entry: failed(), and
// errorString() says why.
class ZipEntryDevice : public QIODevice {
public:
    ~ZipEntryDevice() override;
    bool failed() const { return failed_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    friend class ZipArchive;
    ZipEntryDevice(zip_file *file, qint64 cap);
    zip_file *file_;
    qint64 cap_;
    qint64 read_ = 0;
    bool failed_ = false;
};

class ZipArchive {
public:
    // Null with `error` set when the file is no ZIP or a damaged one.
    [[nodiscard]] static std::unique_ptr<ZipArchive> open(const QString &path, QString &error);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool contains(const QString &name) const;

    struct Entry {
        QByteArray bytes;
        QString error; // non-empty when nothing was read: missing, too large or damaged
    };
    // The whole entry, refused when it claims or inflates to more than `cap` bytes.
    [[nodiscard]] Entry read(const QString &name, qint64 cap) const;

    // The entry as a stream, or null with `error` set (missing, or claiming more than `cap`).
    [[nodiscard]] std::unique_ptr<ZipEntryDevice> stream(const QString &name, qint64 cap,
                                                         QString &error) const;

private:
    explicit ZipArchive(zip *archive) : archive_(archive) {}
    [[nodiscard]] zip_file *openEntry(const QString &name, qint64 cap, QString &error) const;
    zip *archive_;
};

// "2,048 MiB": sizes in messages, rounded up so a size just over a cap never reads as the cap.
QString mebibytes(qint64 bytes);

} // namespace numora::collection
