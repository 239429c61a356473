#pragma once
// A file the user keeps (an export, a picture, a chart, a PDF, a settings file) is
// written whole or not at all: the bytes go to a new file beside it, which is flushed to
// the disk and then renamed over the old one, so a full disk, a refused write or a
// killed process leaves the file the user had. Every write, the flush and the rename
// go through the store's fault seam (store/posix_io), where tests fail them one by one.
// A folder that lets us change its files but not add one fails: writing in place would
// break that promise.
//
// QSaveFile is not used: in the Qt we build against, commit() ignores a failed flush of
// its own buffer and puts a file cut short, or empty, in place of the old one.

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace numora {

// What a symbolic link of the target's name gets: the file it names (the user chose the
// name and meant that file), or the link itself replaced (a name taken from stored data,
// which must not write anywhere outside its folder).
enum class AtLink { WriteTheFileItNames, ReplaceTheLink };

// A device for writers that stream (QImageWriter, QPdfWriter, QSvgGenerator, an export
// written a piece at a time). Once a write has failed every later one fails too, and
// commit() reports that first failure; destroying an uncommitted writer removes what it
// wrote.
class WholeFileWriter : public QIODevice {
public:
    explicit WholeFileWriter(const QString &path, AtLink atLink = AtLink::WriteTheFileItNames);
    ~WholeFileWriter() override;
    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    // Starts the new file beside the target; false with failure() when it cannot.
    [[nodiscard]] bool start();
    // Puts the new file in place; false with failure() when a write, the flush or
    // the rename failed, and then the target is as it was.
    [[nodiscard]] bool commit();
    // Drops what was written; the target is as it was.
    void cancel();
    // The first failure so far, the system's reason included; empty while all is well.
    const QString &failure() const { return failure_; }

    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void fail(const QString &reason);
    // Writes what is held; false (with the failure kept) when that fails.
    bool writeHeld();

    QString path_;
    QString partPath_;
    int fd_ = -1;
    qint64 size_ = 0;
    // Small writes (a PDF or SVG writer's many short pieces) are gathered into one.
    QByteArray held_;
    qint64 heldAt_ = 0;
    QString failure_;
};

// The outcome of writing a whole file: empty `failure` is success.
struct [[nodiscard]] FileWritten {
    QString failure;
    explicit operator bool() const { return failure.isEmpty(); }
};

FileWritten writeWholeFile(const QString &path, QByteArrayView bytes);

} // namespace numora
