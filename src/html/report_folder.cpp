/*
 * Writes report files through a whole-file writer, holding text so many small pieces are turned
 * into UTF-8 together. Text and bytes both pass through writeHeldText, so they reach the writer in
 * call order. commit flushes what is held, finishes the writer and drops it.
 */
#include "html/report_folder.h"

#include "core/whole_file.h"

#include <QDir>

namespace numora::html {

namespace {
constexpr qsizetype kBufferBytes = 256 * 1024;
}

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
        && !name.contains(u'\\') && !name.contains(QChar(0));
}

ReportFile::ReportFile(const QString &path)
    : path_(path), file_(std::make_unique<WholeFileWriter>(path, AtLink::ReplaceTheLink))
{
    if (!file_->start())
        file_.reset();
}

ReportFile::~ReportFile() = default;

bool ReportFile::isOpen() const { return file_ != nullptr; }

void ReportFile::writeText(const QString &text)
{
    text_ += text;
    // size() counts UTF-16 units, not bytes, so held text is flushed once it reaches 262144
    // characters.
    if (text_.size() >= kBufferBytes)
        writeHeldText();
}

// A failed write is kept by the writer and reported by commit().
void ReportFile::write(const QByteArray &bytes)
{
    // Held text goes out first so these bytes land after it, keeping call order.
    writeHeldText();
    if (file_)
        file_->write(bytes);
}

void ReportFile::writeHeldText()
{
    if (file_ && !text_.isEmpty())
        file_->write(text_.toUtf8());
    text_.clear();
}

bool ReportFile::commit()
{
    if (!file_)
        return false;
    writeHeldText();
    const bool committed = file_->commit();
    // With the writer dropped, later writes do nothing and a second commit returns false.
    file_.reset();
    return committed;
}

bool writeFileInFolder(const QString &folder, const QString &name, const QByteArray &bytes)
{
    if (!isPlainFileName(name))
        return false;
    ReportFile file(QDir(folder).filePath(name));
    file.write(bytes);
    return file.commit();
}

} // namespace numora::html
