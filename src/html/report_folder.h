#pragma once
// The folder a report is written into, and every file written there. A file is written
// whole or not at all (core/whole_file) and a symbolic link or special file of its name
// is replaced, never written through, so a page cut short by an error or a full disk
// never replaces a good one. Names come from
// stored definitions and records; only a plain name inside the folder is accepted.

#include <QByteArray>
#include <QString>

#include <memory>

namespace numora {
class WholeFileWriter;
}

namespace numora::html {

// A plain file name: not empty, not "." or "..", no "/" or "\", no NUL.
bool isPlainFileName(const QString &name);

// One file being written. Nothing is visible under its name before commit(); dropping
// it uncommitted removes the temporary file.
class ReportFile {
public:
    // `path` must name a file in an existing folder; check isOpen().
    explicit ReportFile(const QString &path);
    ~ReportFile();
    ReportFile(const ReportFile &) = delete;
    ReportFile &operator=(const ReportFile &) = delete;

    bool isOpen() const;
    const QString &path() const { return path_; }
    void write(const QByteArray &bytes);
    // As UTF-8; pages are written in many small pieces, converted together.
    void writeText(const QString &text);
    // Flushes, renames over the target; false when anything failed since opening.
    [[nodiscard]] bool commit();

private:
    void writeHeldText();

    QString path_;
    std::unique_ptr<WholeFileWriter> file_;
    QString text_;
};

// Writes a whole file in the folder `folder`; false on any failure or for a name that is
// not plain.
[[nodiscard]] bool writeFileInFolder(const QString &folder, const QString &name, const QByteArray &bytes);

} // namespace numora::html
